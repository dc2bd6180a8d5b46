/*
 * Tests the main window as a whole: what it shows at start, its menus, creating and closing
 * documents, the questions about unsaved changes and where dialogs are placed. A ScriptedResponder
 * handed to MainForm stands between the window and its dialogs: the test queues an answer per
 * dialog, triggers a menu action, and then checks pending() and the resulting state. Queued
 * answers must be in the order in which the dialogs open. Text tests make sure that labels and
 * message boxes treat markup as plain characters, and the last tests check placement and rounding
 * as pure arithmetic in twips.
 */
#include "about/frmAbout.h"
#include "editing/frmAuthor.h"
#include "editing/frmNew.h"
#include "editing/frmNewItem.h"
#include "editing/frmOrganize.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/frmKeyHelp.h"
#include "model/Measure.h"
#include "support/Controls.h"
#include "support/Documents.h"
#include "support/Editor.h"
#include "support/Lists.h"
#include "support/ScriptedResponder.h"
#include "ui/DialogPlacement.h"
#include "ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

namespace {

const QString savePromptTitle = QStringLiteral("Leaving Tallyrun Editor");
const QMessageBox::StandardButtons savePromptButtons =
    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;

// Looks an action up by object name. A name that does not exist ends the run with that name in the
// message, where a null pointer would only crash at the caller.
QAction* action(const MainForm& form, const char* name)
{
    auto* found = form.findChild<QAction*>(QLatin1String(name));
    if (!found)
        qFatal("no action %s", name);
    return found;
}

// Returns the chooser's entries in display order. With a document open "(new)" comes first, so the
// index of a checklist here equals its one-based number in the document.
QStringList comboEntries(const MainForm& form)
{
    QStringList entries;
    for (int i = 0; i < form.view().Checklists()->count(); ++i)
        entries.append(form.view().Checklists()->itemText(i));
    return entries;
}

// Queues the answer to one New dialog. The captures are copies because the dialog opens only after
// this function has returned.
void answerNewDocument(ScriptedResponder& responder, const QString& aircraft, bool useDefaults)
{
    responder.expectDialog<frmNew>([=](frmNew& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Checklist"));
        QVERIFY(control<QCheckBox>(dialog, "chkUseDefault")->isChecked());
        QTest::keyClicks(control<QLineEdit>(dialog, "aircraft"), aircraft);
        control<QCheckBox>(dialog, "chkUseDefault")->setChecked(useDefaults);
        // OK comes last, since it ends the dialog and the name and check box must be set by then.
        control<QPushButton>(dialog, "OK")->click();
    });
}

void expectSavePrompt(ScriptedResponder& responder, const QString& title, QMessageBox::StandardButton press)
{
    responder.expectMessage(title + QStringLiteral(" has been updated. Do you want to save your work?"),
                            savePromptTitle, QMessageBox::NoIcon, savePromptButtons, press);
}

// Yes in the save prompt always opens Save As, even for a document that has a file.
void cancelSaveAs(ScriptedResponder& responder)
{
    // Checking the accept mode makes sure that the dialog being rejected is one for saving and not
    // one for opening a file.
    responder.expectDialog<QFileDialog>([](QFileDialog& dialog) {
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
        dialog.reject();
    });
}

qsizetype threadCount()
{
    // Linux keeps one directory per thread of the process here, so counting the entries counts the
    // threads.
    return QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size();
}

} // namespace

class TestMainForm : public QObject
{
    Q_OBJECT
private slots:
    // Names and notes are shown exactly as stored; markup in them is text.
    void documentTextsShowAsText()
    {
        const QString aircraft = QStringLiteral("<i>Cub</i> &amp; <br>");
        // Tags, a CR LF and entities together: a rich text label would drop or translate each of
        // them, while plain text must show them as typed.
        const QString notes = QStringLiteral("<b>WARNING</b> keep <hands> clear\r\n&lt;gear&gt;");
        auto document = std::make_unique<Checklists>();
        document->aircraft = aircraft;
        addChecklist(*document, QStringLiteral("Preflight"), {{CheckitemKind::CR, "Prop", "CLEAR", notes}});
        // The document is handed over to the editor here, so the comparisons below use the two
        // strings kept in the test.
        Editor editor(std::move(document));
        // The notes label shows the note of the selected row, so a row has to be selected first.
        editor.form.view().selectRow(DisplayRow(0));

        auto* caption = editor.form.findChild<QLabel*>(QStringLiteral("aircraftName"));
        // text() returns the stored string whatever the format, so it would match even if the
        // label rendered the tags. The format check is the one that proves how it is displayed.
        QCOMPARE(caption->textFormat(), Qt::PlainText);
        QCOMPARE(caption->text(), QStringLiteral("Aircraft: ") + aircraft);
        QLabel* shown = editor.form.view().Notes();
        QCOMPARE(shown->textFormat(), Qt::PlainText);
        QCOMPARE(shown->text(), notes);
    }

    void messageBoxesShowTextAsIs()
    {
        const QString text = QStringLiteral("/tmp/<b>x/Cub.xml\n(Line = 1, Position = 2) &lt;");
        ScriptedResponder responder;
        // The answer is queued before message() is called, because that call returns only after
        // the box has been answered.
        responder.expect(QStringLiteral("message"), [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            QCOMPARE(box->textFormat(), Qt::PlainText);
            QCOMPARE(box->text(), text);
            box->button(QMessageBox::Ok)->click();
        });
        // Calls the responder directly, without a main window, to check the box that it builds and
        // the button it reports back.
        QCOMPARE(responder.message(nullptr, QMessageBox::Critical, QStringLiteral("Load Checklist"), text,
                                   QMessageBox::Ok),
                 QMessageBox::Ok);
        QCOMPARE(responder.pending(), 0);
    }

    void dialogLabelsShowTextAsIs_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const char* name :
             {"frmNewItem", "frmNew", "frmAuthor", "frmOrganize", "frmKeyHelp", "frmAbout"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void dialogLabelsShowTextAsIs()
    {
        QFETCH(QString, dialog);
        // Declared before the window so that it is destroyed after it; frmAbout is constructed
        // with a reference to it.
        ScriptedResponder responder;
        std::unique_ptr<QWidget> window;
        if (dialog == QLatin1String("frmNewItem"))
            window = std::make_unique<frmNewItem>();
        else if (dialog == QLatin1String("frmNew"))
            window = std::make_unique<frmNew>();
        else if (dialog == QLatin1String("frmAuthor"))
            window = std::make_unique<frmAuthor>();
        else if (dialog == QLatin1String("frmOrganize"))
            window = std::make_unique<frmOrganize>();
        else if (dialog == QLatin1String("frmKeyHelp"))
            window = std::make_unique<frmKeyHelp>();
        else
            window = std::make_unique<frmAbout>(responder);
        // The unique_ptr owns the window. One that deleted itself on closing would be destroyed a
        // second time when the pointer goes out of scope.
        window->setAttribute(Qt::WA_DeleteOnClose, false);
        const QList<QLabel*> labels = window->findChildren<QLabel*>();
        // A window in which no label was found would pass the loop below without a single check.
        QVERIFY(!labels.isEmpty());
        // Labels that hold a picture are passed over, as the text format has no bearing on them.
        for (const QLabel* label : labels)
            if (label->pixmap().isNull())
                QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
    }

    // The state with no document: a bare caption, empty lists, and only those commands enabled
    // that make sense without one.
    void startUp()
    {
        ScriptedResponder responder;
        MainForm form(&responder);
        QCOMPARE(form.windowTitle(), QStringLiteral("Tallyrun Editor v1.0"));
        QCOMPARE(form.findChild<QLabel*>("aircraftName")->text(), QStringLiteral("Aircraft:"));
        QCOMPARE(form.view().Checklists()->count(), 0);
        QCOMPARE(rowCount(form.view().Challenges()), 0);
        QCOMPARE(rowCount(form.view().Responses()), 0);
        // The form is not shown in this test, so isVisible() would be false for its children.
        // isVisibleTo asks whether they would appear once the form does.
        QVERIFY(form.view().Notes()->isVisibleTo(&form));
        QVERIFY(form.view().Label1()->isVisibleTo(&form));
        QCOMPARE(form.findChild<QPushButton*>("VHNotes")->text(), QStringLiteral("Hide Notes"));
        QCOMPARE(heightTwips(form), 8295);
        QCOMPARE(Twips::windowRect(&form).width(), 7965);
        QVERIFY(!(form.windowFlags() & Qt::WindowMaximizeButtonHint));

        for (const char* name :
             {"mnuClose", "mnuSave", "mnuSaveAs", "mnuPrint", "mnuPrintPreview", "mnuExportPdf"})
            QVERIFY2(!action(form, name)->isEnabled(), name);
        // The Project menu is disabled through its own action, so the whole title is out of reach
        // and not just single items.
        QVERIFY(!form.findChild<QMenu*>("mnuProject")->menuAction()->isEnabled());
        // mnuExport belongs to the enabled group although there is nothing to export; the command
        // itself answers that with a message.
        for (const char* name :
             {"mnuNew", "mnuOpen", "mnuImport", "mnuExport", "mnuExit", "mnuKeyHelp", "mnuAbout"})
            QVERIFY2(action(form, name)->isEnabled(), name);
        QVERIFY(!form.document().isLoaded());
        QVERIFY(!form.document().dirty());
        QCOMPARE(form.document().untitledCount(), 0);
    }

    // Painting the window must not start a pool of threads: for a window this size that costs
    // more than the painting, and the first paint of the scroll bars would start four.
    void firstPaintStartsAtMostOneThread()
    {
        QThreadPool::globalInstance()->waitForDone(); // the pool lets go of its idle threads
        // Counted once the pool is idle, so that threads left over from earlier tests do not blur
        // the difference.
        const qsizetype before = threadCount();
        ScriptedResponder responder;
        MainForm form(&responder);
        // grab() paints the form into a pixmap, which brings about the first paint without showing
        // a window.
        QVERIFY(!form.grab().isNull());
        QCOMPARE_LE(threadCount(), before + 1);
    }

    // The expected menus in order. An item is its caption with the access key mark, then a tab and
    // the shortcut if it has one; "-" stands for a separator.
    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("items");
        QTest::newRow("File") << "mnuFile"
                              << "&File"
                              << QStringList{"&New...\tCtrl+N",
                                             "&Open...\tCtrl+O",
                                             "&Close",
                                             "-",
                                             "&Save\tCtrl+S",
                                             "Save &As...",
                                             "-",
                                             "&Import LCR Format...",
                                             "&Export LCR Format...",
                                             "-",
                                             "&Print...\tCtrl+P",
                                             "Print Pre&view...",
                                             "Export P&DF...",
                                             "-",
                                             "E&xit"};
        QTest::newRow("Project") << "mnuProject"
                                 << "&Project"
                                 << QStringList{"&Add Checklist...",         "D&uplicate Checklist",
                                                "&Remove Checklist",         "-",
                                                "&Edit Checklist...",        "&Organize Checklists...",
                                                "&Check Checklists...",      "-",
                                                "Rename A&ircraft",          "-",
                                                "Author In&formation",       "-",
                                                "I&nsert Check Item...\tIns"};
        QTest::newRow("Edit") << "mnuEdit"
                              << "&Edit"
                              << QStringList{"&Undo\tCtrl+Z",
                                             "&Redo\tCtrl+Y",
                                             "-",
                                             "&Copy\tCtrl+C",
                                             "&Paste\tCtrl+V",
                                             "Copy C&hecklist",
                                             "-",
                                             "&Find...\tCtrl+F",
                                             "Find &Next\tF3",
                                             "Find Pre&vious\tShift+F3",
                                             "R&eplace...\tCtrl+H"};
        QTest::newRow("Help") << "mnuHelp"
                              << "&Help" << QStringList{"&Keyboard Reference...", "-", "&About"};
    }
    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QString, caption);
        QFETCH(QStringList, items);
        MainForm form;
        auto* found = form.findChild<QMenu*>(menu);
        QVERIFY(found);
        QCOMPARE(found->title(), caption);
        QStringList shown;
        for (QAction* item : found->actions()) {
            QString text = item->isSeparator() ? QStringLiteral("-") : item->text();
            // toString() gives the portable spelling, such as Ctrl+N, so the table does not depend
            // on the language of the system.
            if (!item->shortcut().isEmpty())
                text += QLatin1Char('\t') + item->shortcut().toString();
            shown.append(text);
        }
        QCOMPARE(shown, items);
    }

    // Alt and a letter runs one item of the open menu at once only while no other item of it
    // has that letter; the menu bar's titles likewise. Undo and Redo are named after an edit.
    void accessKeysAreUniqueInEveryMenu()
    {
        Editor editor;
        editor.newDocument(QStringLiteral("Cessna 172"));
        // Entry 1 is the first checklist, because 0 is "(new)", and the list closes up after a
        // removal, so the same index works twice. Two removals and one undo leave one edit to undo
        // and one to redo, which gives both items their longer captions.
        for (int removed = 0; removed < 2; ++removed) {
            editor.form.view().selectChecklistEntry(ChooserEntry(1));
            editor.action("mnuRemove")->trigger();
        }
        editor.action("mnuUndo")->trigger();
        QVERIFY(editor.action("mnuUndo")->text().startsWith(QStringLiteral("&Undo ")));
        QVERIFY(editor.action("mnuRedo")->text().startsWith(QStringLiteral("&Redo ")));
        // Checks one list of items on its own, since the same letter may serve in two different
        // menus. A failing QVERIFY2 returns from the lambda only, so the remaining menus are still
        // checked.
        const auto checkKeys = [](const QString& where, const QList<QAction*>& items) {
            QHash<QKeySequence, QString> taken;
            for (QAction* item : items) {
                if (item->isSeparator())
                    continue;
                // The result is Alt with the letter after the single ampersand, or empty when the
                // caption has none. For "&Undo" it is Alt+U.
                const QKeySequence key = QKeySequence::mnemonic(item->text());
                QVERIFY2(!key.isEmpty(),
                         qPrintable(where + QStringLiteral(": no access key in ") + item->text()));
                // The map holds the caption that took the key first, so the message can name both
                // items in conflict.
                QVERIFY2(!taken.contains(key), qPrintable(where + QStringLiteral(": ") + item->text() +
                                                          QStringLiteral(" and ") + taken.value(key)));
                taken.insert(key, item->text());
            }
        };
        const QList<QAction*> menus = editor.form.menuBar()->actions();
        QCOMPARE(menus.size(), 4);
        checkKeys(QStringLiteral("menu bar"), menus);
        for (QAction* menu : menus) {
            QVERIFY(menu->menu());
            checkKeys(menu->text(), menu->menu()->actions());
        }
    }

    void newDocument_data()
    {
        QTest::addColumn<bool>("useDefaults");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<int>("selected");
        // The nine default checklists follow "(new)", and the first of them, entry 1, is selected.
        // Without defaults only "(new)" is left and the selection is -1.
        QTest::newRow("default checklists")
            << true
            << QStringList{"(new)",   "Before Engine Start", "Starting Engine", "Run Up",        "Line Up",
                           "Takeoff", "Top of Climb",        "Top of Descent",  "After Landing", "Shutdown"}
            << 1;
        QTest::newRow("no checklists") << false << QStringList{"(new)"} << -1;
    }
    void newDocument()
    {
        QFETCH(bool, useDefaults);
        QFETCH(QStringList, entries);
        QFETCH(int, selected);
        ScriptedResponder responder;
        MainForm form(&responder);
        form.show();
        // The dialog is placed relative to the main window's rectangle, so the window has to be on
        // the screen before the dialog opens.
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QPoint dialogCorner;
        QPoint expectedCorner;
        // The corners are only recorded here and compared later: a failing comparison inside the
        // handler would return before OK is clicked.
        responder.expectDialog<frmNew>([&](frmNew& dialog) {
            dialogCorner = dialog.pos();
            // The expected corner is worked out from the window's actual rectangle and screen in
            // twips, and only the result is turned into pixels, as the position depends on where
            // the window system put the form.
            const QPoint twips =
                dialogPosition(Twips::windowRect(&form), QSize(5820, 2460), Twips::screenSize(&form), false);
            expectedCorner = QPoint(Twips::toPixelsX(twips.x()), Twips::toPixelsY(twips.y()));
            QTest::keyClicks(control<QLineEdit>(dialog, "aircraft"), QStringLiteral("Socata TBM-700"));
            control<QCheckBox>(dialog, "chkUseDefault")->setChecked(useDefaults);
            control<QPushButton>(dialog, "OK")->click();
        });
        action(form, "mnuNew")->trigger();
        QCOMPARE(responder.pending(), 0);

        QCOMPARE(dialogCorner, expectedCorner);

        QCOMPARE(comboEntries(form), entries);
        QCOMPARE(form.view().currentChecklistEntry(), ChooserEntry(selected));
        QCOMPARE(rowCount(form.view().Challenges()), 0);
        QCOMPARE(form.windowTitle(), QStringLiteral("Tallyrun Editor v1.0 - Aircraft 1"));
        QCOMPARE(form.findChild<QLabel*>("aircraftName")->text(), QStringLiteral("Aircraft: Socata TBM-700"));
        const ChecklistDocument& document = form.document();
        QVERIFY(document.dirty());
        QVERIFY(document.isLoaded());
        QCOMPARE(document.aircraft(), QStringLiteral("Socata TBM-700"));
        // "(new)" is an entry of the chooser but not a checklist, so ten entries mean nine
        // checklists and one entry means none.
        QCOMPARE(document.checklists().Count(), entries.size() - 1);
        for (int i = 1; i <= document.checklists().Count(); ++i) {
            // Item counts from 1 and zorder from 0. Checklist 1 therefore has zorder 0, and its
            // key matches entries.at(1) because "(new)" takes index 0.
            const Checklist& checklist = document.checklists().Item(i);
            QCOMPARE(checklist.key, entries.at(i));
            QCOMPARE(checklist.zorder, qint16(i - 1));
            // A default checklist has a name but no item list at all, so the pointer is null, not
            // a pointer to an empty list.
            QVERIFY(!checklist.items);
            QVERIFY(!checklist.separator && !checklist.hidden && checklist.sound.isEmpty());
        }
        QVERIFY(sameAuthor(document.prologue(), Prologue()));
        QVERIFY(document.filePath().isEmpty());

        QVERIFY(form.findChild<QMenu*>("mnuProject")->menuAction()->isEnabled());
        for (const char* name : {"mnuClose", "mnuSave", "mnuSaveAs", "mnuPrint", "mnuPrintPreview",
                                 "mnuExportPdf", "mnuAdd", "mnuRenameAircraft"})
            QVERIFY2(action(form, name)->isEnabled(), name);
        // These depend on a checklist being there, not just a document. The button "add" follows
        // them, whereas the menu item mnuAdd, which adds a checklist, is enabled in both cases.
        QCOMPARE(action(form, "mnuOrganize")->isEnabled(), useDefaults);
        QCOMPARE(form.findChild<QPushButton*>("add")->isEnabled(), useDefaults);
        QCOMPARE(action(form, "mnuRemove")->isEnabled(), useDefaults);
    }

    // The document must survive even though the user has already agreed to drop its changes: No at
    // the prompt only leads on to the name dialog, and cancelling that leaves everything as it
    // was.
    void cancelledNewChangesNothing()
    {
        ScriptedResponder responder;
        MainForm form(&responder);
        answerNewDocument(responder, QStringLiteral("Beech"), true);
        action(form, "mnuNew")->trigger();
        // Entry 5 is "Takeoff", counting "(new)" as 0. Moving away from the entry selected at the
        // start shows that the selection is left alone too.
        form.view().selectChecklistEntry(ChooserEntry(5));

        expectSavePrompt(responder, QStringLiteral("Aircraft 1"), QMessageBox::No);
        responder.expectDialog<frmNew>([](frmNew& dialog) {
            QTest::keyClicks(control<QLineEdit>(dialog, "aircraft"), QStringLiteral("Other"));
            control<QPushButton>(dialog, "Cancel")->click();
        });
        action(form, "mnuNew")->trigger();
        QCOMPARE(responder.pending(), 0);
        QCOMPARE(form.document().aircraft(), QStringLiteral("Beech"));
        // The cancelled attempt must not use up a number, or the next document would be called
        // Aircraft 3.
        QCOMPARE(form.document().untitledCount(), 1);
        QCOMPARE(form.windowTitle(), QStringLiteral("Tallyrun Editor v1.0 - Aircraft 1"));
        QCOMPARE(form.view().currentChecklistName(), QStringLiteral("Takeoff"));
        QVERIFY(form.document().dirty());
    }

    void ctrlNOpensTheNameDialog()
    {
        ScriptedResponder responder;
        MainForm form(&responder);
        form.show();
        // Shortcuts are delivered only to the active window, so the key press has to wait for
        // that.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        responder.expectDialog<frmNew>(
            [](frmNew& dialog) { control<QPushButton>(dialog, "Cancel")->click(); });
        QTest::keyClick(&form, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(responder.pending(), 0);
        // The dialog is cancelled, so the key is shown to open it without a document coming of it.
        QVERIFY(!form.document().isLoaded());
    }

    // Closing a document does not give its number back: the first is Aircraft 1, and the one
    // created after closing it is Aircraft 2, though no other is open.
    void numberingHoldsAcrossClose()
    {
        ScriptedResponder responder;
        MainForm form(&responder);
        answerNewDocument(responder, QStringLiteral("One"), false);
        action(form, "mnuNew")->trigger();
        expectSavePrompt(responder, QStringLiteral("Aircraft 1"), QMessageBox::No);
        action(form, "mnuClose")->trigger();
        QCOMPARE(form.windowTitle(), QStringLiteral("Tallyrun Editor v1.0"));
        answerNewDocument(responder, QStringLiteral("Two"), false);
        action(form, "mnuNew")->trigger();
        QCOMPARE(responder.pending(), 0);
        QCOMPARE(form.windowTitle(), QStringLiteral("Tallyrun Editor v1.0 - Aircraft 2"));
    }

    // Of the three answers only No lets the document go. Yes on its own does not close it either,
    // because the Save As that follows is cancelled.
    void closeAsksAboutChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("discarded");
        QTest::newRow("No discards") << int(QMessageBox::No) << true;
        QTest::newRow("Cancel keeps") << int(QMessageBox::Cancel) << false;
        QTest::newRow("Yes, Save As cancelled, keeps") << int(QMessageBox::Yes) << false;
    }
    void closeAsksAboutChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, discarded);
        ScriptedResponder responder;
        MainForm form(&responder);
        answerNewDocument(responder, QStringLiteral("Mooney"), true);
        action(form, "mnuNew")->trigger();

        expectSavePrompt(responder, QStringLiteral("Aircraft 1"), QMessageBox::StandardButton(answer));
        // The second answer is queued only for Yes; with No or Cancel no Save As opens, and the
        // answer would remain pending.
        if (answer == QMessageBox::Yes)
            cancelSaveAs(responder);
        action(form, "mnuClose")->trigger();
        QCOMPARE(responder.pending(), 0);
        QCOMPARE(form.document().isLoaded(), !discarded);
        QCOMPARE(form.document().dirty(), !discarded);
        // Ten entries are "(new)" and the nine defaults. After closing, the chooser is completely
        // empty and has lost "(new)" as well.
        QCOMPARE(comboEntries(form).size(), discarded ? 0 : 10);
        QCOMPARE(form.findChild<QLabel*>("aircraftName")->text(),
                 discarded ? QStringLiteral("Aircraft:") : QStringLiteral("Aircraft: Mooney"));
        QCOMPARE(action(form, "mnuClose")->isEnabled(), !discarded);
    }

    // The close box and the Exit command must both ask, and both must respect a refusal.
    void closingTheWindowAsksAboutChanges_data()
    {
        QTest::addColumn<bool>("viaExit");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::newRow("close box, No") << false << int(QMessageBox::No) << true;
        QTest::newRow("close box, Cancel") << false << int(QMessageBox::Cancel) << false;
        QTest::newRow("Exit, No") << true << int(QMessageBox::No) << true;
        QTest::newRow("Exit, Cancel") << true << int(QMessageBox::Cancel) << false;
        QTest::newRow("Exit, Yes, Save As cancelled") << true << int(QMessageBox::Yes) << false;
    }
    void closingTheWindowAsksAboutChanges()
    {
        QFETCH(bool, viaExit);
        QFETCH(int, answer);
        QFETCH(bool, closes);
        ScriptedResponder responder;
        MainForm form(&responder);
        // The result is judged by whether the form is still visible, so it has to be shown first.
        form.show();
        answerNewDocument(responder, QStringLiteral("Cirrus"), false);
        action(form, "mnuNew")->trigger();
        expectSavePrompt(responder, QStringLiteral("Aircraft 1"), QMessageBox::StandardButton(answer));
        if (answer == QMessageBox::Yes)
            cancelSaveAs(responder);
        if (viaExit)
            action(form, "mnuExit")->trigger();
        else
            form.close();
        QCOMPARE(responder.pending(), 0);
        QCOMPARE(form.isVisible(), !closes);
    }

    // With no document loaded there is nothing to lose, so the window closes at once and the
    // responder has not been asked for a single dialog.
    void cleanDocumentClosesWithoutAsking()
    {
        ScriptedResponder responder;
        MainForm form(&responder);
        form.show();
        QVERIFY(form.close());
        QVERIFY(responder.shown().isEmpty());
    }

    // The dialog's corner goes to the main window's centre, and moves by the dialog's own size if
    // it would run off the screen. The rows take one step of this at a time, with sizes in twips.
    void placement_data()
    {
        QTest::addColumn<QRect>("mainWindow");
        QTest::addColumn<QSize>("dialog");
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("centre");
        QTest::addColumn<QPoint>("corner");
        const QRect main(1000, 1000, 7965, 8295);
        // The centre 4982.5, 5147.5 rounds to the even neighbours 4982, 5148.
        QTest::newRow("beside the centre")
            << main << QSize(5820, 2910) << QSize(12000, 9000) << false << QPoint(4982, 5148);
        // 4982 + 5820 = 10802 exceeds the screen width of 9000, so the dialog goes to the other
        // side of the centre: 4982 - 5820 = -838. A negative left edge is left as it is.
        QTest::newRow("too wide: left of the centre")
            << main << QSize(5820, 2910) << QSize(9000, 9000) << false << QPoint(-838, 5148);
        // 5148 + 2910 = 8058 is below the screen's lower edge at 7000, so the dialog moves up by
        // its height to 2238.
        QTest::newRow("too low: above the centre")
            << main << QSize(5820, 2910) << QSize(12000, 7000) << false << QPoint(4982, 2238);
        // The centre is at -2000 + 4147.5 = 2147.5, rounded to 2148. As 2148 + 2910 passes 4000,
        // the dialog moves up to -762, which is above the screen, and then comes down by half its
        // height: -762 + 1455 = 693.
        QTest::newRow("above the screen: half back down") << QRect(0, -2000, 7965, 8295) << QSize(5820, 2910)
                                                          << QSize(12000, 4000) << false << QPoint(3982, 693);
        // Half the dialog is taken off the rounded centre: 4982 - 2910 = 2072 and 5148 - 1455 =
        // 3693.
        QTest::newRow("centred") << main << QSize(5820, 2910) << QSize(12000, 9000) << true
                                 << QPoint(2072, 3693);
        // The centre and the half size are rounded separately. Half of 4395 is 2197.5, rounded to
        // 2198, and 4982 - 2198 = 2784; rounding only at the end would give 2785. Downwards, half
        // of 3105 becomes 1552, and 5148 - 1552 = 3596.
        QTest::newRow("centred, halves to even")
            << main << QSize(4395, 3105) << QSize(12000, 9000) << true << QPoint(2784, 3596);
    }
    void placement()
    {
        QFETCH(QRect, mainWindow);
        QFETCH(QSize, dialog);
        QFETCH(QSize, screen);
        QFETCH(bool, centre);
        QFETCH(QPoint, corner);
        QCOMPARE(dialogPosition(mainWindow, dialog, screen, centre), corner);
    }

    // The function receives twice the value, so a half can be passed as an integer: 5 means 2.5
    // and gives 2, 7 means 3.5 and gives 4. The negative rows matter because plain integer
    // division cuts towards zero and would turn -3 into -1, where -2 is expected.
    void halvesRoundToEven_data()
    {
        QTest::addColumn<int>("twice");
        QTest::addColumn<int>("half");
        QTest::newRow("5/2") << 5 << 2;
        QTest::newRow("7/2") << 7 << 4;
        QTest::newRow("8/2") << 8 << 4;
        QTest::newRow("-1/2") << -1 << 0;
        QTest::newRow("-3/2") << -3 << -2;
        QTest::newRow("-5/2") << -5 << -2;
    }
    void halvesRoundToEven()
    {
        QFETCH(int, twice);
        QFETCH(int, half);
        QCOMPARE(halfRoundedToEven(twice), half);
    }
};

// Supplies main() with the application object that the widgets need. The moc output included after
// it belongs to the Q_OBJECT class defined above.
QTEST_MAIN(TestMainForm)
#include "tst_mainform.moc"
