/*
 * Sends simulated key presses to the checklist editor and checks which command, dialog or window
 * results. A slot ending in _data fills a table, and Qt Test runs the slot of the same base name
 * once per row of it. The tests that need a window build a fresh Editor, usually send keys to the
 * Challenges control through press, and then read back rows, dialogs or visibility. KeySpy tells
 * whether a letter was consumed on the way or arrived at the control. An expected dialog is
 * announced to the responder before the key that opens it.
 */
#include "editing/frmNew.h"
#include "editing/frmNewItem.h"
#include "mainwindow/CheckWindow.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/FindAction.h"
#include "mainwindow/FindWindow.h"
#include "mainwindow/RowList.h"
#include "mainwindow/frmKeyHelp.h"
#include "support/Controls.h"
#include "support/Documents.h"
#include "support/Editor.h"
#include "ui/Shortcuts.h"
#include "ui/Twips.h"

#include <QComboBox>
#include <QFileDialog>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Counts the presses of letter keys that reach a control (modifier keys are not counted).
class KeySpy : public QObject
{
public:
    // The watched object must exist, as it is used at once. Tests declare the spy after the
    // Editor, so it is destroyed first and Qt drops the filter with it.
    explicit KeySpy(QObject* watched) { watched->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // Qt may send a ShortcutOverride event ahead of a press; testing for KeyPress alone keeps
        // one keystroke from counting twice.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // QTest sends Ctrl, Shift and Alt as presses of their own. Their codes lie outside the
            // contiguous range from Key_A to Key_Z, so Ctrl+Alt+A counts as 1, not 3.
            if (key >= Qt::Key_A && key <= Qt::Key_Z)
                ++presses;
        }
        // Returning false passes the event on, so watching does not change what the control does
        // with the key.
        return false;
    }
};

// Builds a document with two checklists: Preflight with items A, B and C, and Takeoff with none.
// The caller owns it and hands it to an Editor. The expected rows and chooser entries in the tests
// depend on these names and their order.
std::unique_ptr<Checklists> threeItems()
{
    auto doc = std::make_unique<Checklists>();
    doc->aircraft = QStringLiteral("Test");
    addChecklist(
        *doc, QStringLiteral("Preflight"),
        {{CheckitemKind::CR, "A", "1"}, {CheckitemKind::CR, "B", "2"}, {CheckitemKind::CR, "C", "3"}});
    addChecklist(*doc, QStringLiteral("Takeoff"));
    return doc;
}

// Returns the focus to the Challenges control before sending the key, because an earlier dialog
// may have moved it. The key then starts from the same place in the tests that use this helper.
void press(Editor& editor, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focus = editor.form.view().Challenges();
    focus->setFocus();
    QTest::keyClick(focus, key, modifiers);
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    // Columns are the key, the row selected beforehand, the challenges expected afterwards and the
    // row then selected. QFETCH needs the exact column type, so keys are stored as int and cast
    // back when used.
    void itemShortcutsRunTheirButton_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("challenges");
        QTest::addColumn<int>("selected");
        // A moved item keeps the selection: B goes from row 1 to row 0, giving B, A, C with row 0
        // selected.
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << 1 << QStringList{"B", "A", "C"} << 0;
        QTest::newRow("Ctrl+D") << int(Qt::Key_D) << 1 << QStringList{"A", "C", "B"} << 2;
        // After B is removed from row 1, the selection stays at index 1, which now holds C.
        QTest::newRow("Ctrl+X") << int(Qt::Key_X) << 1 << QStringList{"A", "C"} << 1;
        // At either end of the list there is nowhere to move, so order and selection stay as they
        // were.
        QTest::newRow("Ctrl+U on the first row") << int(Qt::Key_U) << 0 << QStringList{"A", "B", "C"} << 0;
        QTest::newRow("Ctrl+D on the last row") << int(Qt::Key_D) << 2 << QStringList{"A", "B", "C"} << 2;
    }
    void itemShortcutsRunTheirButton()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        QFETCH(QStringList, challenges);
        QFETCH(int, selected);
        Editor editor(threeItems());
        editor.form.view().selectRow(DisplayRow(row));
        KeySpy spy(editor.form.view().Challenges());
        press(editor, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(editor.challenges(), challenges);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(selected));
        // The command must also consume the letter; otherwise the list would receive it as
        // ordinary typing.
        QCOMPARE(spy.presses, 0);
    }

    // New and Edit share one dialog class, as do the three aircraft and checklist dialogs, so the
    // window title is what proves the right command ran. Cancel closes each dialog so the next key
    // can be tried on the same Editor.
    void dialogShortcutsOpenTheirDialog()
    {
        Editor editor(threeItems());
        editor.responder.expectDialog<frmNewItem>([](frmNewItem& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("New Check Item"));
            control<QPushButton>(dialog, "Cancel")->click();
        });
        press(editor, Qt::Key_A, Qt::ControlModifier);
        editor.responder.expectDialog<frmNewItem>([](frmNewItem& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Check Item"));
            control<QPushButton>(dialog, "Cancel")->click();
        });
        press(editor, Qt::Key_E, Qt::ControlModifier);
        for (auto [key, title] :
             {std::pair{Qt::Key_R, "Edit Aircraft"}, std::pair{Qt::Key_E, "Edit Checklist"},
              std::pair{Qt::Key_A, "New Checklist"}}) {
            // The lambda takes its own QString copy of the title, built in the capture, so it does
            // not depend on the loop's variables.
            editor.responder.expectDialog<frmNew>([title = QString::fromLatin1(title)](frmNew& dialog) {
                QCOMPARE(dialog.windowTitle(), title);
                control<QPushButton>(dialog, "Cancel")->click();
            });
            // The bitwise or binds tighter than the conditional: Key_R is sent with Ctrl alone,
            // the other two with Shift and Ctrl together.
            press(editor, key,
                  key == Qt::Key_R ? Qt::ControlModifier : Qt::ShiftModifier | Qt::ControlModifier);
        }
        // Nothing left pending means that each announced dialog did open; without this, a key that
        // did nothing would go unnoticed.
        QCOMPARE(editor.responder.pending(), 0);
    }

    void shiftCtrlXRemovesTheChecklist()
    {
        Editor editor(threeItems());
        // The chooser starts with "(new)" at 0, then Preflight at 1 and Takeoff at 2, so entry 2
        // is Takeoff and Preflight must remain.
        editor.form.view().selectChecklistEntry(ChooserEntry(2));
        press(editor, Qt::Key_X, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "Preflight"}));
    }

    // Each row names the missing condition. The loaded column decides whether an empty document is
    // created first or the editor stays without one.
    void shortcutsWithoutTheirConditionDoNothing_data()
    {
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        const int ctrl = int(Qt::ControlModifier);
        const int shiftCtrl = int(Qt::ShiftModifier | Qt::ControlModifier);
        QTest::newRow("Ctrl+X, no row") << true << int(Qt::Key_X) << ctrl;
        QTest::newRow("Ctrl+E, no row") << true << int(Qt::Key_E) << ctrl;
        QTest::newRow("Ctrl+R, no document") << false << int(Qt::Key_R) << ctrl;
        QTest::newRow("Shift+Ctrl+A, no document") << false << int(Qt::Key_A) << shiftCtrl;
        QTest::newRow("Shift+Ctrl+O, no checklist") << true << int(Qt::Key_O) << shiftCtrl;
        QTest::newRow("Shift+Ctrl+E, none chosen") << true << int(Qt::Key_E) << shiftCtrl;
        QTest::newRow("Ctrl+C, no row") << true << int(Qt::Key_C) << ctrl;
        QTest::newRow("Ctrl+V, no checklist") << true << int(Qt::Key_V) << ctrl;
    }
    void shortcutsWithoutTheirConditionDoNothing()
    {
        QFETCH(bool, loaded);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Editor editor;
        if (loaded)
            editor.newDocument(QStringLiteral("Piper"), false);
        KeySpy spy(editor.form.view().Challenges());
        press(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // Creating the document accounts for the single dialog allowed when loaded is true; the
        // key itself must add none.
        QCOMPARE(editor.responder.shown().size(), loaded ? 1 : 0);
        // A shortcut whose condition fails is still consumed, so its letter does not reach the
        // list.
        QCOMPARE(spy.presses, 0);
        // A newly created document already counts as dirty, while an editor without a document
        // must stay clean after the key.
        QCOMPARE(editor.form.document().dirty(), loaded);
    }

    // One key, one command: no shortcut shadows another.
    void noTwoShortcutsShareKeys()
    {
        // Both loops take references, so comparing addresses skips an entry only against itself.
        // Two separate entries with equal keys fail even if they name the same command.
        for (const Shortcuts::Shortcut& a : Shortcuts::table)
            for (const Shortcuts::Shortcut& b : Shortcuts::table)
                if (&a != &b)
                    QVERIFY2(a.keys != b.keys, qPrintable(Shortcuts::referenceText(a.keys)));
    }

    // Modifiers have to match exactly: Ctrl+A opens a dialog, but A with Ctrl+Alt, with Shift or
    // alone must arrive at the control once and open nothing.
    void otherCombinationsReachTheControl_data()
    {
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+Alt+A") << int(Qt::ControlModifier | Qt::AltModifier);
        QTest::newRow("Shift+A") << int(Qt::ShiftModifier);
        QTest::newRow("A") << int(Qt::NoModifier);
    }
    void otherCombinationsReachTheControl()
    {
        QFETCH(int, modifiers);
        Editor editor(threeItems());
        KeySpy spy(editor.form.view().Challenges());
        press(editor, Qt::Key_A, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(spy.presses, 1);
        QVERIFY(editor.responder.shown().isEmpty());
    }

    // Each further key runs its menu item; the menus keep showing the shortcuts they were drawn with.
    void standardShortcutsRunTheirMenuItem_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::newRow("Ctrl+W") << "mnuClose" << int(Qt::Key_W) << int(Qt::ControlModifier);
        QTest::newRow("Shift+Ctrl+S")
            << "mnuSaveAs" << int(Qt::Key_S) << int(Qt::ShiftModifier | Qt::ControlModifier);
        QTest::newRow("Ctrl+Q") << "mnuExit" << int(Qt::Key_Q) << int(Qt::ControlModifier);
        QTest::newRow("F1") << "mnuKeyHelp" << int(Qt::Key_F1) << int(Qt::NoModifier);
    }
    void standardShortcutsRunTheirMenuItem()
    {
        QFETCH(QString, item);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        Editor editor(threeItems());
        // Qt matches window shortcuts only in the active window, so a key sent before activation
        // could be lost.
        QVERIFY(QTest::qWaitForWindowActive(&editor.form));
        QAction* action = editor.action(qPrintable(item));
        QSignalSpy triggered(action, &QAction::triggered);
        // Save As opens a file dialog, which is rejected so that the test writes no file.
        if (item == QLatin1String("mnuSaveAs"))
            editor.responder.expectDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        press(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(editor.responder.pending(), 0);
        // The action's own shortcut stays empty even though the key triggers it, so the key must
        // not be assigned to the action itself.
        QCOMPARE(action->shortcut(), QKeySequence());
        if (item == QLatin1String("mnuClose"))
            QVERIFY(!editor.form.document().isLoaded());
        if (item == QLatin1String("mnuExit"))
            QVERIFY(!editor.form.isVisible());
        if (item == QLatin1String("mnuKeyHelp"))
            QVERIFY(editor.keyHelpWindow() && editor.keyHelpWindow()->isVisible());
    }

    // Copy and Paste show their keys in the menu, and the keys still run through the window once:
    // the list never copies its row's text itself.
    void copyAndPasteShowTheirKeys_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<int>("key");
        QTest::newRow("Copy") << "mnuCopy" << int(Qt::Key_C);
        QTest::newRow("Paste") << "mnuPaste" << int(Qt::Key_V);
    }
    void copyAndPasteShowTheirKeys()
    {
        QFETCH(QString, item);
        QFETCH(int, key);
        Editor editor(threeItems());
        QVERIFY(QTest::qWaitForWindowActive(&editor.form));
        editor.form.view().selectRow(DisplayRow(1));
        QAction* action = editor.action(qPrintable(item));
        QCOMPARE(action->shortcut(), QKeySequence(Qt::CTRL | Qt::Key(key)));
        // Paste needs something copied first. Copy is triggered before the spies are set up, so
        // only the key press under test is counted.
        if (item == QLatin1String("mnuPaste")) {
            editor.action("mnuCopy")->trigger();
            QVERIFY(action->isEnabled());
        }
        QSignalSpy triggered(action, &QAction::triggered);
        KeySpy spy(editor.form.view().Challenges());
        press(editor, Qt::Key(key), Qt::ControlModifier);
        QCOMPARE(triggered.count(), 1);
        QCOMPARE(spy.presses, 0);
        // Pasting adds one item to the three, giving 4; copying leaves 3.
        QCOMPARE(editor.challenges().size(), item == QLatin1String("mnuPaste") ? 4 : 3);
    }

    // A key that ran two commands would run whichever Qt found first.
    void noTwoCommandsShareAKey()
    {
        QHash<QKeyCombination, QString> commands;
        for (const Shortcuts::Shortcut& shortcut : Shortcuts::table) {
            const QString command = QLatin1String(shortcut.command);
            // The lookup falls back to the entry's own command, so a key seen for the first time
            // passes. A key met again passes only if it names the same command.
            QVERIFY2(commands.value(shortcut.keys, command) == command,
                     qPrintable(QKeySequence(shortcut.keys).toString()));
            commands.insert(shortcut.keys, command);
        }
    }

    // The windows beside the editor close as Find does, and a key pressed in one of them is its
    // own: Ctrl+W there never closes the document.
    void escapeAndCtrlWCloseToolWindows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QKeyCombination>("keys");
        for (const char* item : {"mnuKeyHelp", "mnuFind", "mnuCheck"}) {
            QTest::addRow("%s, Escape", item) << QString::fromLatin1(item) << QKeyCombination(Qt::Key_Escape);
            // The parentheses are needed because << binds tighter than |.
            QTest::addRow("%s, Ctrl+W", item) << QString::fromLatin1(item) << (Qt::CTRL | Qt::Key_W);
        }
    }
    void escapeAndCtrlWCloseToolWindows()
    {
        QFETCH(QString, item);
        QFETCH(QKeyCombination, keys);
        Editor editor(threeItems());
        editor.action(qPrintable(item))->trigger();
        // The check window is the default for mnuCheck; the branches below replace it for the
        // other two items.
        QWidget* window = editor.checkWindow();
        if (item == QLatin1String("mnuKeyHelp"))
            window = editor.keyHelpWindow();
        else if (item == QLatin1String("mnuFind"))
            window = editor.findWindow();
        QVERIFY(window && window->isVisible());
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window));
        // A window with no focused child gets the key itself.
        QWidget* focus = window->focusWidget() ? window->focusWidget() : window;
        QTest::keyClick(focus, keys.key(), keys.keyboardModifiers());
        QVERIFY(!window->isVisible());
        // Only the tool window may close: the editor stays visible and its document loaded.
        QVERIFY(editor.form.isVisible());
        QVERIFY(editor.form.document().isLoaded());
    }

    void keyboardReferenceStandsBesideTheWindow()
    {
        Editor editor(threeItems());
        // Triggered twice on purpose: a second request must leave the reference showing, not
        // toggle it away.
        editor.action("mnuKeyHelp")->trigger();
        editor.action("mnuKeyHelp")->trigger();
        frmKeyHelp* help = editor.keyHelpWindow();
        // The sections add up to 29 + 13 + 7 + 5 + 6 = 60 rows. Breaks stand only between rows,
        // hence 59. Both labels must have the same count, or keys would no longer line up with
        // their functions.
        QVERIFY(help && help->isVisible());
        // The 29 rows of the window's own keys, then the Edit section's 13, the File section's 7,
        // the Help section's 5, and the further Check Item section's 6.
        QCOMPARE(control<QLabel>(*help, "lblFunction")->text().count(QStringLiteral("\r\n")), 59);
        QCOMPARE(control<QLabel>(*help, "lblShortcut")->text().count(QStringLiteral("\r\n")), 59);
        QVERIFY(control<QLabel>(*help, "lblFunction")
                    ->text()
                    .startsWith(QStringLiteral("------------------------------\r\nProject")));
        // Five breaks in a row leave four empty rows beside a section's heading. The Edit section
        // thus has 4 empty rows and 9 keys, which makes its 13. A shortcut added to the reference
        // changes both this text and the counts above.
        QVERIFY(control<QLabel>(*help, "lblShortcut")
                    ->text()
                    .endsWith(QStringLiteral("CTRL+X\r\n\r\n\r\n\r\n\r\nCTRL+Z\r\nCTRL+Y\r\nSHIFT+CTRL+Z"
                                             "\r\nCTRL+C\r\nCTRL+V\r\nCTRL+F\r\nF3\r\nSHIFT+F3\r\nCTRL+H"
                                             "\r\n\r\n\r\n\r\n\r\nCTRL+W\r\nSHIFT+CTRL+S\r\nCTRL+Q"
                                             "\r\n\r\n\r\n\r\n\r\nF1"
                                             "\r\n\r\n\r\n\r\n\r\nINS\r\nDEL")));

        // Taller than the screen, the reference scrolls, wider by its scroll bar.
        const int referenceWidth = Twips::windowRect(help).width();
        QVERIFY(referenceWidth >= 3510);
        // Positions are worked out in twips from the reference's actual width, then converted to
        // pixels, the unit of pos().
        const SideBySide places =
            sideBySide(Twips::screenSize(&editor.form), QSize(7965, 8295), referenceWidth);
        QCOMPARE(editor.form.pos(),
                 QPoint(Twips::toPixelsX(places.mainWindow.x()), Twips::toPixelsY(places.mainWindow.y())));
        QCOMPARE(help->pos(),
                 QPoint(Twips::toPixelsX(places.reference.x()), Twips::toPixelsY(places.reference.y())));
        QCOMPARE(help->pos().y(), editor.form.pos().y());

        // Closing the editor must take the reference window with it.
        editor.form.close();
        QVERIFY(!help->isVisible());
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
