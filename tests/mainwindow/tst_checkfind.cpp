#include "editing/frmNew.h"
#include "editing/frmOrganize.h"
#include "mainwindow/CheckWindow.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/FindWindow.h"
#include "mainwindow/RowList.h"
#include "mainwindow/frmKeyHelp.h"
#include "support/Controls.h"
#include "support/Documents.h"
#include "support/Editor.h"
#include "ui/Shortcuts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeView>

#include <algorithm>
#include <functional>
#include <string_view>

namespace {

// Shown in this order:
//   "Preflight": 1 Flaps/UP, 2 Lights/ON with notes "Two\r\nlines", 3 link to "Landing" (none)
//   "Takeoff":   1 Trim/SET
//   "Climb":     no lines
//   "Takeoff":   no lines
std::unique_ptr<Checklists> sample()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Cessna");
    addChecklist(*document, QStringLiteral("Preflight"),
                 {{CheckitemKind::CR, "Flaps", "UP"},
                  {CheckitemKind::CR, "Lights", "ON", "Two\r\nlines"},
                  {CheckitemKind::Link, "Landing", "COMPLETE"}});
    addChecklist(*document, QStringLiteral("Takeoff"), {{CheckitemKind::CR, "Trim", "SET"}});
    addChecklist(*document, QStringLiteral("Climb"));
    addChecklist(*document, QStringLiteral("Takeoff"));
    return document;
}

// The rows of the window as "checklist|line|problem".
QStringList rows(const ProblemModel& model)
{
    QStringList shown;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells.append(model.index(row, column).data().toString());
        shown.append(cells.join(QLatin1Char('|')));
    }
    return shown;
}

QStringList rows(const CheckWindow& window)
{
    return rows(*window.problems());
}

// What checking the whole document afresh lists.
QStringList checkedAfresh(const Editor& editor)
{
    ProblemModel model;
    model.check(editor.form.document());
    return rows(model);
}

CheckWindow& openCheckWindow(Editor& editor)
{
    editor.action("mnuCheck")->trigger();
    CheckWindow* window = editor.checkWindow();
    if (!window || !window->isVisible())
        qFatal("Check Checklists did not open");
    return *window;
}

void activate(QWidget& window)
{
    window.activateWindow();
    // A tool window passes for active while its main window is: wait for the very window.
    QTRY_COMPARE(QApplication::activeWindow(), &window);
}

// Ctrl+F in the main window, the text typed, then Enter.
FindWindow& findByKeys(Editor& editor, const QString& text)
{
    activate(editor.form);
    QTest::keyClick(editor.form.view().Challenges(), Qt::Key_F, Qt::ControlModifier);
    FindWindow* window = editor.findWindow();
    if (!window || !window->isVisible())
        qFatal("Ctrl+F did not open the find window");
    auto* box = control<QLineEdit>(*window, "findText");
    box->clear();
    QTest::keyClicks(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    return *window;
}

// "entry:row" of what the main window shows: the chooser's entry and the selected line.
QString place(const Editor& editor)
{
    return QStringLiteral("%1:%2")
        .arg(editor.form.view().currentChecklistEntry().value())
        .arg(editor.form.view().selectedRow().value());
}

QString status(const FindWindow& window)
{
    return control<QLabel>(window, "findStatus")->text();
}

} // namespace

class TestCheckFind : public QObject
{
    Q_OBJECT
private slots:
    void checkWindowListsTheProblems()
    {
        Editor editor(sample());
        CheckWindow& window = openCheckWindow(editor);
        QCOMPARE(window.windowTitle(), QStringLiteral("Check Checklists"));
        QCOMPARE(
            rows(window),
            QStringList({"Preflight|2|Export LCR Format would change the notes: its line breaks become "
                         "spaces.",
                         "Preflight|3|Links to \"Landing\", but no checklist has that name.",
                         "Climb||Holds no lines.",
                         "Takeoff||Another checklist has the same name: links and commands find only one "
                         "of them.",
                         "Takeoff||Holds no lines."}));
        QCOMPARE(control<QLabel>(window, "lblSummary")->text(),
                 QStringLiteral("5 problems. Double-click one to show its line."));
        // The window stays open beside the editor, which goes on taking edits.
        QVERIFY(!window.isModal());
        QVERIFY(editor.action("mnuCheck")->isEnabled());
        editor.action("mnuCheck")->trigger();
        QCOMPARE(editor.checkWindow(), &window);
    }

    void checkWindowFollowsEdits()
    {
        Editor editor(sample());
        CheckWindow& window = openCheckWindow(editor);
        QCOMPARE(rows(window).size(), 5);

        // The shown "Takeoff" is the first of its name; renaming it ends the duplicate.
        editor.form.view().selectChecklistEntry(ChooserEntry(2));
        answerName(editor.responder, QStringLiteral("Cruise"));
        editor.action("mnuRenameChecklist")->trigger();
        QCOMPARE(rows(window).filter(QStringLiteral("same name")), QStringList());
        QCOMPARE(rows(window).size(), 4);
        editor.action("mnuUndo")->trigger();
        QCOMPARE(rows(window).filter(QStringLiteral("same name")).size(), 1);
        editor.action("mnuRedo")->trigger();
        QCOMPARE(rows(window).size(), 4);

        // Removing the line whose notes hold a line break.
        editor.form.view().selectChecklistEntry(ChooserEntry(1));
        editor.form.view().selectRow(DisplayRow(1));
        editor.button("remove")->click();
        QCOMPARE(rows(window),
                 QStringList({"Preflight|2|Links to \"Landing\", but no checklist has that name.",
                              "Climb||Holds no lines.", "Takeoff||Holds no lines."}));
        QCOMPARE(control<QLabel>(window, "lblSummary")->text(),
                 QStringLiteral("3 problems. Double-click one to show its line."));

        // A line added to an empty checklist.
        editor.form.view().selectChecklistEntry(ChooserEntry(3));
        answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("Power"), QStringLiteral("SET"));
        editor.button("add")->click();
        QCOMPARE(rows(window).filter(QStringLiteral("Climb")), QStringList());

        // Closed, it is checked again when it opens.
        window.close();
        editor.action("mnuUndo")->trigger();
        openCheckWindow(editor);
        QCOMPARE(rows(window).filter(QStringLiteral("Climb")), QStringList({"Climb||Holds no lines."}));

        editor.form.document().close();
        QCOMPARE(rows(window), QStringList());
        QCOMPARE(control<QLabel>(window, "lblSummary")->text(), QStringLiteral("No document is open."));
        QCOMPARE(editor.responder.pending(), 0);
    }

    // An edit of lines checks only their checklist again; what the window lists after each edit,
    // Undo and Redo is what checking the whole document lists.
    void editsOfLinesListWhatTheWholeCheckLists()
    {
        Editor editor(sample());
        CheckWindow& window = openCheckWindow(editor);
        const auto step = [&](const char* what, const std::function<void()>& edit) {
            edit();
            QVERIFY2(rows(window) == checkedAfresh(editor), what);
        };
        step("a line added to an empty checklist", [&] {
            editor.form.view().selectChecklistEntry(ChooserEntry(3));
            answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("Power\u0001"),
                       QStringLiteral("SET"));
            editor.button("add")->click();
        });
        QCOMPARE(rows(window).filter(QStringLiteral("U+0001")).size(), 1);
        // A skip to a line break that is not there, until the line break below is renamed.
        step("a skip added", [&] {
            answerItem(editor.responder, CheckitemKind::Query, QStringLiteral("Icing"),
                       QStringLiteral("Descent"));
            editor.button("add")->click();
        });
        step("a line break added", [&] {
            answerItem(editor.responder, CheckitemKind::Break, QStringLiteral("Cruise"));
            editor.button("add")->click();
        });
        QCOMPARE(rows(window).filter(QStringLiteral("none of that name")).size(), 1);
        step("the line break renamed", [&] {
            answerItem(editor.responder, CheckitemKind::Break, QStringLiteral("Descent"));
            editor.button("modify")->click();
        });
        QCOMPARE(rows(window).filter(QStringLiteral("none of that name")), QStringList());
        step("the line break's name edited back", [&] { editor.action("mnuUndo")->trigger(); });
        step("the skip edited", [&] {
            editor.form.view().selectRow(DisplayRow(1));
            answerItem(editor.responder, CheckitemKind::Query, QStringLiteral("Icing"),
                       QStringLiteral("Cruise"));
            editor.button("modify")->click();
        });
        QCOMPARE(rows(window).filter(QStringLiteral("none of that name")), QStringList());
        step("the link fixed", [&] {
            editor.form.view().selectChecklistEntry(ChooserEntry(1));
            editor.form.view().selectRow(DisplayRow(2));
            answerItem(editor.responder, CheckitemKind::Link, QStringLiteral("Climb"), QString());
            editor.button("modify")->click();
        });
        QCOMPARE(rows(window).filter(QStringLiteral("Landing")), QStringList());
        step("a line moved", [&] { editor.button("moveUp")->click(); });
        step("a line removed", [&] {
            editor.form.view().selectRow(DisplayRow(0));
            editor.button("remove")->click();
        });
        step("a line added to the second Takeoff", [&] {
            editor.form.view().selectChecklistEntry(ChooserEntry(4));
            answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("Gear "), QStringLiteral("UP"));
            editor.button("add")->click();
        });
        for (int i = 0; i < 9; ++i)
            step("undo", [&] { editor.action("mnuUndo")->trigger(); });
        QCOMPARE(rows(window).size(), 5);
        for (int i = 0; i < 9; ++i)
            step("redo", [&] { editor.action("mnuRedo")->trigger(); });
        step("a checklist renamed", [&] {
            editor.form.view().selectChecklistEntry(ChooserEntry(3));
            answerName(editor.responder, QStringLiteral("Landing"));
            editor.action("mnuRenameChecklist")->trigger();
        });
        step("a line added after the rename", [&] {
            answerItem(editor.responder, CheckitemKind::Link, QStringLiteral("Takeoff"), QString());
            editor.button("add")->click();
        });
        QCOMPARE(editor.responder.pending(), 0);
    }

    void doubleClickShowsTheLine_data()
    {
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a line") << 1 << "1:2";
        QTest::newRow("another line") << 0 << "1:1";
        QTest::newRow("a checklist without lines") << 2 << "3:-1";
        // The chooser shows the first checklist of a name: the entry is chosen, no line of the other.
        QTest::newRow("a checklist another of its name hides") << 4 << "4:-1";
    }
    void doubleClickShowsTheLine()
    {
        QFETCH(int, problem);
        QFETCH(QString, shown);
        Editor editor(sample());
        editor.form.view().selectChecklistEntry(ChooserEntry(2));
        CheckWindow& window = openCheckWindow(editor);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTreeView* list = window.list();
        const QModelIndex index = window.problems()->index(problem, ProblemModel::ProblemColumn);
        const QPoint at = list->visualRect(index).center();
        // A click chooses the row; the second click of a double-click shows its line.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(place(editor), QStringLiteral("2:0"));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(place(editor), shown);
        QVERIFY(window.isVisible());
    }

    void findThroughTheKeys()
    {
        Editor editor(sample());
        FindWindow& window = findByKeys(editor, QStringLiteral("TRIM"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Find"));
        // Case does not matter unless asked for.
        QCOMPARE(place(editor), QStringLiteral("2:0"));
        QCOMPARE(status(window), QStringLiteral("Found in line 1 of \"Takeoff\"."));
        // F3 in the find window goes on from there, round to the start.
        activate(window);
        QTest::keyClick(control<QLineEdit>(window, "findText"), Qt::Key_F3);
        QCOMPARE(place(editor), QStringLiteral("2:0"));
        QCOMPARE(status(window),
                 QStringLiteral("Found in line 1 of \"Takeoff\". Started again from the first checklist."));

        control<QCheckBox>(window, "matchCase")->setChecked(true);
        control<QPushButton>(window, "findNext")->click();
        QCOMPARE(status(window), QStringLiteral("\"TRIM\" is not in the document."));
        QCOMPARE(place(editor), QStringLiteral("2:0"));
    }

    void findWalksEveryMatch()
    {
        Editor editor(sample());
        // "Lights" after the line on show, the name "Climb", then round to the name "Preflight",
        // which shows its first line, and on from the name again.
        findByKeys(editor, QStringLiteral("li"));
        QStringList visited{place(editor)};
        for (int i = 0; i < 3; ++i) {
            activate(editor.form);
            QTest::keyClick(editor.form.view().Challenges(), Qt::Key_F3);
            visited.append(place(editor));
        }
        QCOMPARE(visited, QStringList({"1:1", "3:-1", "1:0", "1:1"}));
    }

    void findInNamesAndNotes()
    {
        Editor editor(sample());
        FindWindow& window = findByKeys(editor, QStringLiteral("flight"));
        QCOMPARE(status(window), QStringLiteral("Found in the name of checklist \"Preflight\". Started again "
                                                "from the first checklist."));
        // After the name come its lines, the first of them included.
        control<QLineEdit>(window, "findText")->setText(QStringLiteral("f"));
        control<QPushButton>(window, "findNext")->click();
        QCOMPARE(place(editor), QStringLiteral("1:0"));
        QCOMPARE(status(window), QStringLiteral("Found in line 1 of \"Preflight\"."));

        editor.form.view().selectChecklistEntry(ChooserEntry(2));
        control<QLineEdit>(window, "findText")->setText(QStringLiteral("two"));
        control<QPushButton>(window, "findNext")->click();
        QCOMPARE(place(editor), QStringLiteral("1:1"));
    }

    // Shift+F3 and Previous walk the matches backwards, round from the first to the last.
    void findPreviousGoesBack()
    {
        Editor editor(sample());
        FindWindow& window = findByKeys(editor, QStringLiteral("li"));
        QStringList visited{place(editor)};
        activate(editor.form);
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(editor.form.view().Challenges(), Qt::Key_F3, Qt::ShiftModifier);
            visited.append(place(editor));
        }
        QCOMPARE(status(window), QStringLiteral("Found in the name of checklist \"Climb\". Started again "
                                                "from the last checklist."));
        control<QPushButton>(window, "findPrevious")->click();
        visited.append(place(editor));
        QCOMPARE(status(window), QStringLiteral("Found in line 2 of \"Preflight\"."));
        // "Lights", back to the name "Preflight", round to the name "Climb", and back to "Lights".
        QCOMPARE(visited, QStringList({"1:1", "1:0", "3:-1", "1:1"}));
    }

    // The aircraft's name and the sound files are looked at only when ticked.
    void findOptionsLookFurther()
    {
        auto document = sample();
        document->Item(3).sound = QStringLiteral("climb.wav");
        document->Item(2).items->Item(1).sound = QStringLiteral("trim.wav");
        Editor editor(std::move(document));
        FindWindow& window = findByKeys(editor, QStringLiteral("wav"));
        QCOMPARE(status(window), QStringLiteral("\"wav\" is not in the document."));
        auto* sounds = control<QCheckBox>(window, "searchSoundFiles");
        auto* aircraft = control<QCheckBox>(window, "searchAircraft");
        QVERIFY(!sounds->isChecked() && !aircraft->isChecked());
        auto* next = control<QPushButton>(window, "findNext");

        sounds->setChecked(true);
        next->click();
        QCOMPARE(status(window), QStringLiteral("Found in line 1 of \"Takeoff\"."));
        QCOMPARE(place(editor), QStringLiteral("2:0"));
        next->click();
        QCOMPARE(status(window), QStringLiteral("Found in the sound file of checklist \"Climb\"."));
        QCOMPARE(place(editor), QStringLiteral("3:-1"));

        control<QLineEdit>(window, "findText")->setText(QStringLiteral("cessna"));
        next->click();
        QCOMPARE(status(window), QStringLiteral("\"cessna\" is not in the document."));
        aircraft->setChecked(true);
        next->click();
        QCOMPARE(status(window), QStringLiteral("Found in the aircraft's name."));
        // Always on show, above the checklists: the window shows what it showed.
        QCOMPARE(place(editor), QStringLiteral("3:-1"));
        // From the aircraft's name on to the first checklist, with no going round.
        control<QLineEdit>(window, "findText")->setText(QStringLiteral("c"));
        next->click();
        QCOMPARE(status(window), QStringLiteral("Found in line 3 of \"Preflight\"."));
        QCOMPARE(place(editor), QStringLiteral("1:2"));
    }

    // Names may repeat: Find shows the very checklist that holds the match, and what the lists
    // show is what the commands and Undo then act on.
    void findShowsAChecklistAnEarlierOneOfItsNameHides()
    {
        auto document = std::make_unique<Checklists>();
        document->aircraft = QStringLiteral("Cessna");
        addChecklist(*document, QStringLiteral("Takeoff"), {{CheckitemKind::CR, "Trim", "SET"}});
        addChecklist(*document, QStringLiteral("Climb"));
        addChecklist(*document, QStringLiteral("Takeoff"), {{CheckitemKind::CR, "Second", "CHECK"}});
        Editor editor(std::move(document));
        FindWindow& window = findByKeys(editor, QStringLiteral("second"));
        QCOMPARE(status(window), QStringLiteral("Found in line 1 of \"Takeoff\"."));
        QCOMPARE(place(editor), QStringLiteral("3:0"));
        QCOMPARE(editor.challenges(), QStringList({"Second"}));

        const Checklists& checklists = editor.form.document().checklists();
        answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("Second"), QStringLiteral("DONE"));
        editor.button("modify")->click();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(checklists.Item(3).items->Item(1).response, QStringLiteral("DONE"));
        QCOMPARE(checklists.Item(1).items->Item(1).response, QStringLiteral("SET"));
        QCOMPARE(editor.responses(), QStringList({"DONE"}));

        // Chosen, the entry shows what its name finds.
        editor.form.view().selectChecklistEntry(ChooserEntry(1));
        QCOMPARE(editor.responses(), QStringList({"SET"}));
        editor.action("mnuUndo")->trigger();
        QCOMPARE(place(editor), QStringLiteral("3:0"));
        QCOMPARE(editor.responses(), QStringList({"CHECK"}));

        // Listed anew, the checklists show the one on show again.
        editor.responder.expectDialog<frmOrganize>(
            [](frmOrganize& dialog) { control<QPushButton>(dialog, "OK")->click(); });
        editor.action("mnuOrganize")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(place(editor), QStringLiteral("3:0"));
        QCOMPARE(editor.responses(), QStringList({"CHECK"}));

        // Undone, an added checklist gives way to the very one on show before it.
        answerName(editor.responder, QStringLiteral("Landing"));
        editor.action("mnuAdd")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(place(editor), QStringLiteral("4:-1"));
        editor.action("mnuUndo")->trigger();
        QCOMPARE(place(editor), QStringLiteral("3:0"));
        QCOMPARE(editor.responses(), QStringList({"CHECK"}));
    }

    // After an edit the next match is looked for after the line on show, not after the last
    // match: the edit may have moved what it found.
    void anEditStartsFromTheLineOnShow()
    {
        Editor editor(sample());
        FindWindow& window = findByKeys(editor, QStringLiteral("flight"));
        QCOMPARE(place(editor), QStringLiteral("1:0"));
        answerName(editor.responder, QStringLiteral("Preflight checks"));
        editor.action("mnuRenameChecklist")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(place(editor), QStringLiteral("1:0"));
        // From the name the next "f" would be the first line's; from that line it is "Takeoff".
        control<QLineEdit>(window, "findText")->setText(QStringLiteral("f"));
        control<QPushButton>(window, "findNext")->click();
        QCOMPARE(status(window), QStringLiteral("Found in the name of checklist \"Takeoff\"."));
        QCOMPARE(place(editor), QStringLiteral("2:0"));
    }

    void escapeClosesTheFindWindow()
    {
        Editor editor(sample());
        FindWindow& window = findByKeys(editor, QStringLiteral("Flaps"));
        activate(window);
        QTest::keyClick(control<QLineEdit>(window, "findText"), Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // The find window's text box is the user's: the main window's own keys stay out of it.
    void editingKeysStayInTheFindWindow()
    {
        Editor editor(sample());
        FindWindow& window = findByKeys(editor, QStringLiteral("Flaps"));
        auto* box = control<QLineEdit>(window, "findText");
        activate(window);
        box->selectAll();
        QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(box->text(), QString());
        QCOMPARE(editor.itemsOf(QStringLiteral("Preflight")).size(), 3);
        QVERIFY(editor.responder.shown().isEmpty());
    }

    // The menus' shortcuts work from the tool windows as from the main window; Ctrl+W there
    // closes the tool window, not the document. Copy and Paste are the main window's keys, as
    // its menu shows them: there they copy and paste check items, in a tool window never.
    void menuShortcutsReachTheToolWindows_data()
    {
        QTest::addColumn<QString>("window");
        QTest::newRow("the find window's text box") << "find";
        QTest::newRow("the check window's list") << "check";
        QTest::newRow("the keyboard reference") << "reference";
    }
    void menuShortcutsReachTheToolWindows()
    {
        QFETCH(QString, window);
        Editor editor(sample());
        // Two steps, one of them undone: Undo and Redo can both run.
        editor.form.view().selectRow(DisplayRow(0));
        editor.button("remove")->click();
        editor.button("remove")->click();
        editor.action("mnuUndo")->trigger();
        // A line on the clipboard: Paste can run.
        editor.action("mnuCopy")->trigger();
        QWidget* target = nullptr;
        if (window == QLatin1String("find"))
            target = control<QLineEdit>(findByKeys(editor, QStringLiteral("Flaps")), "findText");
        else if (window == QLatin1String("check"))
            target = openCheckWindow(editor).list();
        else {
            editor.action("mnuKeyHelp")->trigger();
            target = editor.keyHelpWindow();
        }
        QVERIFY(target);
        activate(*target->window());
        target->setFocus();

        QList<Shortcuts::Shortcut> keys;
        for (const Shortcuts::Shortcut& shortcut : Shortcuts::table)
            if (shortcut.route != Shortcuts::Route::Window)
                keys.append(shortcut);
        // Ctrl+W last: it closes the tool window, not the document.
        std::stable_partition(keys.begin(), keys.end(), [](const Shortcuts::Shortcut& shortcut) {
            return std::string_view(shortcut.command) != "mnuClose";
        });
        for (const Shortcuts::Shortcut& shortcut : keys) {
            QAction* item = editor.action(shortcut.command);
            QVERIFY2(item->isEnabled(), shortcut.command);
            // Only where the key goes is looked at here: the commands themselves stay unrun.
            QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
            QSignalSpy triggered(item, &QAction::triggered);
            QTest::keyClick(target, shortcut.keys.key(), shortcut.keys.keyboardModifiers());
            // The text box undoes and redoes its own typing.
            const std::string_view command(shortcut.command);
            const bool kept =
                command == "mnuClose" || Shortcuts::runByWindow(shortcut.route) ||
                (window == QLatin1String("find") && (command == "mnuUndo" || command == "mnuRedo"));
            QVERIFY2(triggered.count() == (kept ? 0 : 1),
                     qPrintable(Shortcuts::referenceText(shortcut.keys) + QStringLiteral(" in ") + window));
        }
        QVERIFY(editor.form.document().isLoaded());
    }

    // Run for real: Ctrl+Z in the check window undoes, F1 in the find window shows the reference.
    void toolWindowKeysRunTheirCommand()
    {
        Editor editor(sample());
        editor.form.view().selectRow(DisplayRow(0));
        editor.button("remove")->click();
        CheckWindow& check = openCheckWindow(editor);
        activate(check);
        QTest::keyClick(check.list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor.itemsOf(QStringLiteral("Preflight")).size(), 3);
        QVERIFY(!editor.form.document().dirty());

        FindWindow& find = findByKeys(editor, QStringLiteral("Flaps"));
        activate(find);
        QTest::keyClick(control<QLineEdit>(find, "findText"), Qt::Key_F1);
        QVERIFY(editor.keyHelpWindow() && editor.keyHelpWindow()->isVisible());
        QVERIFY(editor.responder.shown().isEmpty());
    }

    // In the find window's text box the editing keys are the box's, whatever the menus do with
    // them; Ctrl+W closes the window.
    void theFindBoxKeepsItsEditingKeys()
    {
        Editor editor(sample());
        editor.form.view().selectRow(DisplayRow(0));
        editor.button("remove")->click();
        editor.button("remove")->click();
        editor.action("mnuUndo")->trigger();
        const QStringList lines = editor.itemsOf(QStringLiteral("Preflight"));
        FindWindow& window = findByKeys(editor, QStringLiteral("Lights"));
        auto* box = control<QLineEdit>(window, "findText");
        activate(window);
        box->setFocus();
        box->setText(QStringLiteral("Lights"));
        QTest::keyClicks(box, QStringLiteral("xy"));
        QCOMPARE(box->text(), QStringLiteral("Lightsxy"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("Lights"));
        QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("Lightsxy"));
        QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("Lightsxy"));
        box->setSelection(0, 6);
        QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(box, Qt::Key_End);
        QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(box->text(), QStringLiteral("LightsxyLights"));
        QCOMPARE(editor.itemsOf(QStringLiteral("Preflight")), lines);
        QVERIFY(editor.responder.shown().isEmpty());

        QTest::keyClick(box, Qt::Key_W, Qt::ControlModifier);
        QVERIFY(!window.isVisible());
        QVERIFY(editor.form.document().isLoaded());
    }

    void findWithoutADocument()
    {
        Editor editor(sample());
        FindWindow& window = findByKeys(editor, QStringLiteral("Flaps"));
        editor.form.document().close();
        control<QPushButton>(window, "findNext")->click();
        QCOMPARE(status(window), QStringLiteral("No document is open."));
    }

    void findNextWithNothingToFindOpensFind_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("F3, Find Next") << int(Qt::NoModifier);
        QTest::newRow("Shift+F3, Find Previous") << int(Qt::ShiftModifier);
    }
    void findNextWithNothingToFindOpensFind()
    {
        QFETCH(int, modifiers);
        Editor editor(sample());
        activate(editor.form);
        QTest::keyClick(editor.form.view().Challenges(), Qt::Key_F3, Qt::KeyboardModifiers(modifiers));
        FindWindow* window = editor.findWindow();
        QVERIFY(window && window->isVisible());
        QCOMPARE(place(editor), QStringLiteral("1:0"));
    }

    void withoutADocumentFindAndCheckAreOff()
    {
        Editor editor;
        for (const char* name : {"mnuFind", "mnuFindNext", "mnuFindPrevious", "mnuCheck"})
            QVERIFY2(!editor.action(name)->isEnabled(), name);
        editor.newDocument(QStringLiteral("Piper"), false);
        for (const char* name : {"mnuFind", "mnuFindNext", "mnuFindPrevious", "mnuCheck"})
            QVERIFY2(editor.action(name)->isEnabled(), name);
    }

    // Find's keys are taken by nothing else the editor has: no two rows of the table share keys.
    void everyShortcutIsItsOwn()
    {
        QHash<int, QString> owners;
        for (const Shortcuts::Shortcut& shortcut : Shortcuts::table) {
            const QString owner = QLatin1String(shortcut.command);
            QVERIFY2(!owners.contains(shortcut.keys.toCombined()), qPrintable(owner));
            owners.insert(shortcut.keys.toCombined(), owner);
        }
        QCOMPARE(owners.value(QKeyCombination(Qt::CTRL | Qt::Key_F).toCombined()), QStringLiteral("mnuFind"));
        QCOMPARE(owners.value(QKeyCombination(Qt::Key_F3).toCombined()), QStringLiteral("mnuFindNext"));
    }
};

QTEST_MAIN(TestCheckFind)
#include "tst_checkfind.moc"
