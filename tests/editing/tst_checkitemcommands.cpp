/*
 * Drives the commands on check items in the main window: add, insert, edit, remove, move, drag,
 * copy and paste. A test builds an Editor on a document, queues on its responder the dialogs and
 * messages it expects, and then sets off the command by button, menu, key or mouse. The queue has
 * to be filled first, because the answers are used while the command runs; pending() at 0
 * afterwards shows that they all were. Results are checked in the rows shown and in the document's
 * items, where zorder gives an item's place on screen and the collection keeps its own order. Undo
 * and redo are followed in the insert, block and drag tests.
 */
#include "editing/MultiLineTextBox.h"
#include "editing/frmNew.h"
#include "editing/frmNewItem.h"
#include "mainwindow/ChecklistItemModel.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/RowList.h"
#include "model/Limits.h"
#include "model/Lookups.h"
#include "support/Controls.h"
#include "support/Documents.h"
#include "support/Editor.h"
#include "support/Lists.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// Ends the question about a missing link target while an item is being added; editNote does the
// same for an edit. The whole message is compared, so the wording has to match that of the command
// to the letter.
const QString addNote =
    QStringLiteral("Note: Clicking 'No' will cause the check item you are trying to add to be "
                   "discarded. Clicking 'Cancel' will return you to the Add Check Item form.");
const QString editNote =
    QStringLiteral("Note: Clicking 'No' will cause any changes to the check item you are trying "
                   "to edit to be discarded. Clicking 'Cancel' will return you to the Edit Check "
                   "Item form.");

// The blank before the line breaks and the two CR LF pairs belong to the expected message; leaving
// one out makes the comparison fail.
QString linkQuestion(const QString& target, const QString& note)
{
    return QStringLiteral("Checklist '") + target +
           QStringLiteral(
               "' does not exist. You cannot create a link to a checklist that does not exist. Do you "
               "want to create the checklist now? \r\n\r\n") +
           note;
}

// Queues an answer that checks which item the dialog shows and then cancels it. The lambda
// captures by value because it runs later, when the command opens the dialog and this function has
// long returned.
void cancelItem(ScriptedResponder& responder, const QString& expectedChallenge)
{
    responder.expectDialog<frmNewItem>([=](frmNewItem& dialog) {
        QCOMPARE(control<QLineEdit>(dialog, "challenge")->text(), expectedChallenge);
        control<QPushButton>(dialog, "Cancel")->click();
    });
}

// Gives the tests four lines, shown as rows 0 to 3, of which the first alone has notes. The link's
// target exists, so editing that line raises no question unless its target is changed. Takeoff
// itself stays without items.
std::unique_ptr<Checklists> document()
{
    auto doc = std::make_unique<Checklists>();
    doc->aircraft = QStringLiteral("Test");
    addChecklist(*doc, QStringLiteral("Preflight"),
                 {{CheckitemKind::CR, "Fuel", "ON", "fuel notes"},
                  {CheckitemKind::CR, "Flaps", "UP"},
                  {CheckitemKind::Break, "Engine Start", ""},
                  {CheckitemKind::Link, "Takeoff", "COMPLETE"}});
    addChecklist(*doc, QStringLiteral("Takeoff"));
    return doc;
}

// A right click, as the window's widget sees it.
void openContextMenu(QWidget* widget, QPoint at)
{
    // The event carries the position both within the widget and on the screen. sendEvent delivers
    // it at once, so the menu has to be open by the time this returns, without a loop of its own
    // holding up the test.
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, widget->mapToGlobal(at));
    QApplication::sendEvent(widget, &event);
}

// Lists the keys in the order shown on screen. Item(n) follows the order of the collection
// instead, and the two differ after a move or an insert.
QStringList keysOf(const Checklist& checklist)
{
    QStringList keys;
    for (const Checkitem* item : checklist.items->inZorder())
        keys.append(item->key);
    return keys;
}

} // namespace

class TestCheckItemCommands : public QObject
{
    Q_OBJECT
private slots:
    void addToAChecklistWithoutItems()
    {
        Editor editor;
        editor.newDocument(QStringLiteral("Piper"));
        // The new document may count as changed already. Clearing the flag makes sure that the
        // check at the end passes because of the add.
        editor.form.document().setDirty(false);
        answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("Mixture"), QStringLiteral("RICH"),
                   QStringLiteral("a\r\nb"));
        editor.button("add")->click();
        QCOMPARE(editor.responder.pending(), 0);

        const Checklist& checklist = *editor.form.selectedChecklist();
        // A checklist without items may have no collection at all, so the pointer is checked
        // before it is used below.
        QVERIFY(checklist.items);
        QCOMPARE(checklist.items->Count(), 1);
        const Checkitem& item = checklist.items->Item(1);
        // Keys and zorder count differently: the first key is the count of 0 plus one, CI1, while
        // the first zorder is 0.
        QCOMPARE(item.key, QStringLiteral("CI1"));
        QCOMPARE(item.zorder, qint16(0));
        QCOMPARE(item.notes, QStringLiteral("a\r\nb"));
        QCOMPARE(editor.challenges(), QStringList({"Mixture"}));
        QCOMPARE(editor.responses(), QStringList({"RICH"}));
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(0));
        QVERIFY(editor.form.document().dirty());
        // With a single line there is nowhere to move it, so both move buttons stay off.
        QCOMPARE(editor.enabledButtons(), QStringList({"add", "remove", "modify"}));
    }

    void addGoesLastWhateverIsSelected()
    {
        Editor editor(document());
        editor.form.view().selectRow(DisplayRow(1));
        // A pause has no challenge of its own: the dialog gets an empty one, the list shows STOP
        // UNTIL in its place, and the text entered goes into the response.
        answerItem(editor.responder, CheckitemKind::Pause, QString(),
                   QStringLiteral("Transition Level/FL180"));
        editor.button("add")->click();
        QCOMPARE(editor.challenges(),
                 QStringList({"Fuel", "Flaps", "Engine Start", "<link=\"Takeoff\">", "STOP UNTIL"}));
        QCOMPARE(editor.responses().last(), QStringLiteral("Transition Level/FL180"));
        // Row 1 was selected, yet the new line goes behind row 3 and takes over the selection as
        // row 4. As it is the last line, it can be moved up but not down.
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(4));
        QCOMPARE(editor.itemsOf("Preflight").last(), QStringLiteral("STOP UNTIL|Transition Level/FL180"));
        QCOMPARE(editor.enabledButtons(), QStringList({"add", "remove", "modify", "moveUp"}));
    }

    // Through the Project menu, the Insert key and the rows' context menu alike.
    void insertGoesBeforeTheSelectedLine_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QStringList>("challenges");
        QTest::addColumn<int>("selected");
        // The list shows a link in this form, while the item itself stores just the name Takeoff.
        const QString link = QStringLiteral("<link=\"Takeoff\">");
        QTest::newRow("before the first, menu")
            << 0 << "menu" << QStringList{"Mixture", "Fuel", "Flaps", "Engine Start", link} << 0;
        QTest::newRow("before a middle line, key")
            << 2 << "key" << QStringList{"Fuel", "Flaps", "Mixture", "Engine Start", link} << 2;
        QTest::newRow("before the last, context menu")
            << 3 << "context" << QStringList{"Fuel", "Flaps", "Engine Start", "Mixture", link} << 3;
        // Row -1 stands for no selection. The new line then goes behind the four present, to row
        // 4, just as with add.
        QTest::newRow("none selected: last, menu")
            << -1 << "menu" << QStringList{"Fuel", "Flaps", "Engine Start", link, "Mixture"} << 4;
    }
    void insertGoesBeforeTheSelectedLine()
    {
        QFETCH(int, row);
        QFETCH(QString, how);
        QFETCH(QStringList, challenges);
        QFETCH(int, selected);
        Editor editor(document());
        editor.form.view().selectRow(DisplayRow(row));
        answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("Mixture"), QStringLiteral("RICH"));
        RowList* list = editor.form.view().Challenges();
        if (how == "menu") {
            editor.action("mnuInsertItem")->trigger();
        } else if (how == "key") {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Insert);
        } else {
            // An item view receives mouse and menu events on its viewport, and visualRect gives
            // the row in that widget's coordinates.
            openContextMenu(list->viewport(), list->visualRect(list->model()->index(row, 0)).center());
            auto* menu = editor.form.findChild<QMenu*>(QStringLiteral("rowMenu"));
            QVERIFY(menu && menu->isVisible());
            // Triggering an action from code does not close the popup it is in, so the menu is
            // closed by hand afterwards.
            editor.action("mnuInsertItem")->trigger();
            menu->close();
        }
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.challenges(), challenges);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(selected));
        // The new line takes the next key, wherever it is shown.
        const Checklist& checklist = editor.form.document().checklists().Item(1);
        // The collection takes the new item at its end, as the fifth, whatever row it is shown in;
        // zorder alone puts it in place. Inserted before row 2, it is Item(5) with key CI5 and
        // zorder 2, and the lines from Engine Start on move down by one.
        QCOMPARE(checklist.items->Item(5).key, QStringLiteral("CI5"));
        QCOMPARE(checklist.items->Item(5).zorder, qint16(selected));
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo Insert Check Item"));
        editor.action("mnuUndo")->trigger();
        QCOMPARE(editor.challenges(), QStringList({"Fuel", "Flaps", "Engine Start", "<link=\"Takeoff\">"}));
        // The reference was taken before the undo and is used after it, so undo has to change this
        // checklist in place and not put another object there.
        QCOMPARE(checklist.items->Count(), 4);
        editor.action("mnuRedo")->trigger();
        QCOMPARE(editor.challenges(), challenges);
    }

    // Double-click or Enter on a row opens Edit Check Item for its line.
    void activatingARowEditsIt_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("challenge");
        QTest::newRow("double-click the first") << 0 << false << "Fuel";
        QTest::newRow("double-click the second") << 1 << false << "Flaps";
        QTest::newRow("Enter on the second") << 1 << true << "Flaps";
        QTest::newRow("Enter on the third") << 2 << true << "Engine Start";
    }
    void activatingARowEditsIt()
    {
        QFETCH(int, row);
        QFETCH(bool, enter);
        QFETCH(QString, challenge);
        Editor editor(document());
        editor.form.show();
        // Rows have their final place on screen once the window is shown, and the double-click
        // below is aimed by that place.
        QVERIFY(QTest::qWaitForWindowExposed(&editor.form));
        RowList* list = editor.form.view().Responses();
        editor.form.view().selectRow(DisplayRow(row));
        // The dialog is cancelled, as the test is about which line it opens for: its challenge
        // must be that of the row activated.
        cancelItem(editor.responder, challenge);
        if (enter) {
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Return);
        } else {
            // The centre of the row in viewport coordinates, so the click must go to the viewport
            // and not to the list.
            const QPoint at = list->visualRect(list->model()->index(row, 0)).center();
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(row));
    }

    // The rows' menu offers the line's commands as the buttons allow them; the chooser's, the
    // checklist's.
    void contextMenusOfferTheCommands()
    {
        Editor editor(document());
        editor.form.view().selectRow(DisplayRow(0));
        RowList* list = editor.form.view().Challenges();
        openContextMenu(list->viewport(), list->visualRect(list->model()->index(0, 0)).center());
        auto* rows = editor.form.findChild<QMenu*>(QStringLiteral("rowMenu"));
        QVERIFY(rows && rows->isVisible());
        // An entry reads as text, shortcut and, if disabled, "off", joined by bars. With row 0
        // selected, Move Up has to be off and Move Down on.
        QStringList offered;
        for (QAction* action : rows->actions())
            if (!action->isSeparator())
                offered.append(action->text() + QLatin1Char('|') + action->shortcut().toString() +
                               (action->isEnabled() ? "" : "|off"));
        QCOMPARE(offered,
                 QStringList({"I&nsert Check Item...|Ins", "&Edit|Ctrl+E", "&Remove|Ctrl+X", "&Copy|Ctrl+C",
                              "&Paste|Ctrl+V|off", "Move &Up|Ctrl+U|off", "Move &Down|Ctrl+D"}));
        // Its Move Down is the button's.
        for (QAction* action : rows->actions())
            if (action->objectName() == QStringLiteral("rowmoveDown"))
                action->trigger();
        rows->close();
        QCOMPARE(editor.challenges().first(), QStringLiteral("Flaps"));

        // The comparison is by pointer: the chooser's menu has to hold the very actions of the
        // main window, so that their enabled state and effect cannot differ between the two
        // places.
        QComboBox* chooser = editor.form.view().Checklists();
        openContextMenu(chooser, chooser->rect().center());
        auto* checklists = editor.form.findChild<QMenu*>(QStringLiteral("chooserMenu"));
        QVERIFY(checklists && checklists->isVisible());
        QCOMPARE(checklists->actions(),
                 QList<QAction*>({editor.action("mnuRenameChecklist"), editor.action("mnuDuplicate"),
                                  editor.action("mnuRemove")}));
        checklists->close();
    }

    // A block made with Shift in either list, then one command on it: one step, undone to the
    // lines as they were. "shift+down" and the like extend from the row selected first.
    void blockCommands_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("extend");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("challenges");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QStringList>("enabled");
        const QString link = QStringLiteral("<link=\"Takeoff\">");
        // After a removal the line that followed the block is selected. Here rows 0 and 1 go,
        // Engine Start moves up to row 0, and the selection stays there.
        QTest::newRow("remove the first two, button")
            << 0 << "shift+down"
            << "remove" << QStringList{"Engine Start", link} << QList<int>{0} << "Remove Check Items"
            << QStringList{"add", "remove", "modify", "moveDown"};
        // No line follows rows 2 and 3, so the selection falls back to the last one left, row 1.
        QTest::newRow("remove the last two, Delete")
            << 2 << "shift+down"
            << "delete" << QStringList{"Fuel", "Flaps"} << QList<int>{1} << "Remove Check Items"
            << QStringList{"add", "remove", "modify", "moveUp"};
        QTest::newRow("remove a block clicked with Shift, Ctrl+X")
            << 1 << "shift+click 3"
            << "ctrl+x" << QStringList{"Fuel"} << QList<int>{0} << "Remove Check Items"
            << QStringList{"add", "remove", "modify"};
        // The block trades places with the one line below it: Engine Start goes to row 0 and the
        // block moves from rows 0 and 1 to rows 1 and 2, still selected. Edit stays off since two
        // lines are selected.
        QTest::newRow("move the top block down")
            << 0 << "shift+down"
            << "moveDown" << QStringList{"Engine Start", "Fuel", "Flaps", link} << QList<int>{1, 2}
            << "Move Check Items Down" << QStringList{"add", "remove", "moveUp", "moveDown"};
        // The block is made upwards from row 3, so its focus is on its first line. The command
        // must work on rows 2 and 3 all the same and put Flaps, the line above them, below both.
        QTest::newRow("move the bottom block up, Ctrl+U")
            << 3 << "shift+up"
            << "ctrl+u" << QStringList{"Fuel", "Engine Start", link, "Flaps"} << QList<int>{1, 2}
            << "Move Check Items Up" << QStringList{"add", "remove", "moveUp", "moveDown"};
        // With no line left there is no selection, and add is the one button that still has
        // something to do.
        QTest::newRow("remove every line, Shift+Home")
            << 3 << "shift+home"
            << "remove" << QStringList{} << QList<int>{} << "Remove Check Items" << QStringList{"add"};
    }
    void blockCommands()
    {
        QFETCH(int, start);
        QFETCH(QString, extend);
        QFETCH(QString, command);
        QFETCH(QStringList, challenges);
        QFETCH(QList<int>, selected);
        QFETCH(QString, step);
        QFETCH(QStringList, enabled);
        Editor editor(document());
        editor.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor.form));
        // Taken from the document's items and not from the lists, so the comparison after undo
        // shows that the stored responses and order are back as well.
        const QString before = editor.itemsOf("Preflight").join(u'/');
        RowList* challengesList = editor.form.view().Challenges();
        RowList* responsesList = editor.form.view().Responses();
        editor.form.view().selectRow(DisplayRow(start));
        responsesList->setFocus();
        // "shift+click 3" names the row after the blank; the other values stand for a key. From
        // row 1 a click on row 3 selects rows 1 to 3.
        if (extend.startsWith("shift+click")) {
            const int row = extend.section(u' ', 1).toInt();
            QTest::mouseClick(responsesList->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              rowRect(responsesList, row).center());
        } else {
            // Shift with Down or Up makes a block of two rows, and Shift+Home from row 3 one of
            // four. The sum in the check below starts from 2 and adds 1 for the click or 2 for
            // Home.
            const Qt::Key key = extend == "shift+down" ? Qt::Key_Down
                                : extend == "shift+up" ? Qt::Key_Up
                                                       : Qt::Key_Home;
            QTest::keyClick(responsesList, key, Qt::ShiftModifier);
        }
        // Both lists show the one block; Edit waits for one line.
        QCOMPARE(selectedRows(challengesList).size(),
                 2 + (extend == "shift+click 3") + 2 * (extend == "shift+home"));
        QCOMPARE(selectedRows(challengesList), selectedRows(responsesList));
        QVERIFY(!editor.button("modify")->isEnabled());

        // The block was made in the responses list, but these keys go to the challenges list, so
        // both have to act on the same block. A command that is not a key is the name of a button.
        if (command == "delete")
            QTest::keyClick(challengesList, Qt::Key_Delete);
        else if (command == "ctrl+x")
            QTest::keyClick(challengesList, Qt::Key_X, Qt::ControlModifier);
        else if (command == "ctrl+u")
            QTest::keyClick(challengesList, Qt::Key_U, Qt::ControlModifier);
        else
            editor.button(command.toLatin1().constData())->click();
        QCOMPARE(editor.challenges(), challenges);
        QCOMPARE(selectedRows(challengesList), selected);
        QCOMPARE(selectedRows(responsesList), selected);
        QCOMPARE(editor.enabledButtons(), enabled);
        // The text names the step in the plural. The one undo that follows must bring back the
        // whole block.
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo ") + step);
        editor.action("mnuUndo")->trigger();
        QCOMPARE(editor.itemsOf("Preflight").join(u'/'), before);
        QCOMPARE(editor.form.document().checklists().Item(1).items->Count(), 4);
        editor.action("mnuRedo")->trigger();
        QCOMPARE(editor.challenges(), challenges);
    }

    // Rows dragged within the lists and dropped between two rows (before row `target`; none:
    // below the last), moved there as one step, or copied with Ctrl held.
    void dragRows_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("rows");
        // The row before which the drop goes, counted before anything moves; -1 means below the
        // last row.
        QTest::addColumn<int>("target");
        QTest::addColumn<bool>("ctrl");
        QTest::addColumn<QStringList>("challenges");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QString>("step"); // empty: nothing changes
        const QString link = QStringLiteral("<link=\"Takeoff\">");
        const QStringList lines{"Fuel", "Flaps", "Engine Start", link};
        // Dropped before row 3, Fuel ends up in row 2, since taking it out of row 0 moves the
        // lines below it up by one.
        QTest::newRow("down") << 0 << 1 << 3 << false << QStringList{"Flaps", "Engine Start", "Fuel", link}
                              << QList<int>{2} << "Move Check Item";
        QTest::newRow("up to the top")
            << 3 << 1 << 0 << false << QStringList{link, "Fuel", "Flaps", "Engine Start"} << QList<int>{0}
            << "Move Check Item";
        QTest::newRow("onto itself") << 1 << 1 << 1 << false << lines << QList<int>{1} << "";
        // Before row 1 and before row 2 are both where row 1 already stands, so neither drop
        // changes anything or makes a step.
        QTest::newRow("just below itself") << 1 << 1 << 2 << false << lines << QList<int>{1} << "";
        // Behind the last row, the two lines fill rows 2 and 3, because the remaining two close up
        // to rows 0 and 1.
        QTest::newRow("a block to the end")
            << 0 << 2 << -1 << false << QStringList{"Engine Start", link, "Fuel", "Flaps"} << QList<int>{2, 3}
            << "Move Check Items";
        // A target within the block names a row that is being dragged itself; the lines stay, and
        // so does the selection.
        QTest::newRow("a block into itself") << 0 << 2 << 1 << false << lines << QList<int>{0, 1} << "";
        // With a copy nothing is taken out, so no row shifts: dropped before row 2, the copy
        // stands in row 2 and the original stays in row 0.
        QTest::newRow("copied with Ctrl")
            << 0 << 1 << 2 << true << QStringList{"Fuel", "Flaps", "Fuel", "Engine Start", link}
            << QList<int>{2} << "Copy Check Item";
        QTest::newRow("a block copied to the end with Ctrl")
            << 1 << 2 << -1 << true
            << QStringList{"Fuel", "Flaps", "Engine Start", link, "Flaps", "Engine Start"} << QList<int>{4, 5}
            << "Copy Check Items";
    }
    void dragRows()
    {
        QFETCH(int, start);
        QFETCH(int, rows);
        QFETCH(int, target);
        QFETCH(bool, ctrl);
        QFETCH(QStringList, challenges);
        QFETCH(QList<int>, selected);
        QFETCH(QString, step);
        Editor editor(document());
        editor.form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&editor.form));
        const QString before = editor.itemsOf("Preflight").join(u'/');
        RowList* list = editor.form.view().Responses();
        // The first row of the block. Pressing Shift+Down one time fewer than there are rows
        // extends it to the full count.
        editor.form.view().selectRow(DisplayRow(start));
        for (int i = 1; i < rows; ++i)
            QTest::keyClick(list, Qt::Key_Down, Qt::ShiftModifier);
        // What the list's drag carries; a drop in the top half of a row goes before it.
        const std::unique_ptr<QMimeData> data(
            list->model()->mimeData(list->selectionModel()->selectedIndexes()));
        // The point lies 2 pixels below the top edge of the target row, well within its top half.
        // For -1 it lies 8 pixels below the last row, in the empty part of the list.
        const QPoint at = target >= 0 ? rowRect(list, target).topLeft() + QPoint(4, 2)
                                      : rowRect(list, rowCount(list) - 1).bottomLeft() + QPoint(4, 8);
        const Qt::KeyboardModifiers keys = ctrl ? Qt::ControlModifier : Qt::NoModifier;
        const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
        // The events are made by hand and sent in the order of a real drag: enter, move, drop.
        // Each has to be accepted, as a list that refuses the first two would not be offered the
        // drop.
        QDragEnterEvent enter(at, actions, data.get(), Qt::LeftButton, keys);
        QApplication::sendEvent(list->viewport(), &enter);
        QVERIFY(enter.isAccepted());
        QDragMoveEvent move(at, actions, data.get(), Qt::LeftButton, keys);
        QApplication::sendEvent(list->viewport(), &move);
        QVERIFY(move.isAccepted());
        QDropEvent drop(QPointF(at), actions, data.get(), Qt::LeftButton, keys);
        QApplication::sendEvent(list->viewport(), &drop);
        QVERIFY(drop.isAccepted());
        // Never a move to the drag: the rows are the document's to move.
        QCOMPARE(drop.dropAction(), Qt::CopyAction);
        // Lets anything that the drop has queued run before the rows are looked at.
        QCoreApplication::processEvents();
        QCOMPARE(editor.challenges(), challenges);
        QCOMPARE(selectedRows(list), selected);
        QCOMPARE(selectedRows(editor.form.view().Challenges()), selected);
        // A drop that changes nothing must not leave a step to undo. The document was just opened,
        // so the Undo action is still disabled.
        if (step.isEmpty()) {
            QVERIFY(!editor.action("mnuUndo")->isEnabled());
            return;
        }
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo ") + step);
        editor.action("mnuUndo")->trigger();
        QCOMPARE(editor.itemsOf("Preflight").join(u'/'), before);
        QCOMPARE(editor.form.document().checklists().Item(1).items->Count(), 4);
        editor.action("mnuRedo")->trigger();
        QCOMPARE(editor.challenges(), challenges);
    }

    // Data of another list's drag, or of any other program's, is not this list's to drop.
    void foreignRowsAreNotDropped()
    {
        Editor editor(document());
        // Holds an equal document, so nothing but the list that the data comes from can tell the
        // two drags apart.
        Editor other(document());
        RowList* list = editor.form.view().Challenges();
        RowList* otherList = other.form.view().Challenges();
        // No rows are needed: the data is to be refused because of the model that made it, not
        // because of its contents.
        const std::unique_ptr<QMimeData> data(otherList->model()->mimeData({}));
        QDragEnterEvent enter(rowRect(list, 1).center(), Qt::MoveAction | Qt::CopyAction, data.get(),
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        QVERIFY(!enter.isAccepted());
        // An earlier drag of this list is over.
        const std::unique_ptr<QMimeData> old(list->model()->mimeData({}));
        // Asking the model for new drag data makes the earlier data out of date, although it comes
        // from the same list.
        const std::unique_ptr<QMimeData> latest(list->model()->mimeData({}));
        QDragEnterEvent stale(rowRect(list, 1).center(), Qt::MoveAction, old.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &stale);
        QVERIFY(!stale.isAccepted());
    }

    // The block's lines go to the clipboard in the order shown; pasted, they follow the selected
    // line, and are selected.
    void copyAndPasteABlockKeepOrder()
    {
        Editor editor(document());
        // The clipboard is shared with the whole desktop; once it is empty, the text found later
        // must come from this copy.
        QGuiApplication::clipboard()->clear();
        RowList* list = editor.form.view().Challenges();
        // The block is made upwards from row 1, so Flaps is selected before Fuel. The copy has to
        // follow the order shown and not that of selecting.
        editor.form.view().selectRow(DisplayRow(1));
        list->setFocus();
        QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
        // An item is written as lines marked C, R and N for its challenge, response and notes,
        // each ended by CR LF. Flaps has no notes and so gets no N line.
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("C:Fuel\r\nR:ON\r\nN:fuel notes\r\nC:Flaps\r\nR:UP\r\n"));
        // The two pasted lines go behind row 2 to rows 3 and 4, and the link moves from row 3 to
        // row 5.
        editor.form.view().selectRow(DisplayRow(2));
        QTest::keyClick(list, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(editor.challenges(),
                 QStringList({"Fuel", "Flaps", "Engine Start", "Fuel", "Flaps", "<link=\"Takeoff\">"}));
        QCOMPARE(selectedRows(list), QList<int>({3, 4}));
        // The pasted block has the focus on its last line, Flaps, which has no notes. Shift+Up
        // below then draws the block back to its first line, and the notes of Fuel appear.
        QCOMPARE(editor.form.view().Notes()->text(), QString());
        // The notes pane shows the line that has the focus.
        QTest::keyClick(list, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(selectedRows(list), QList<int>({3}));
        QCOMPARE(editor.form.view().Notes()->text(), QStringLiteral("fuel notes"));
    }

    void aBreakIsStoredWithoutResponse()
    {
        Editor editor(document());
        answerItem(editor.responder, CheckitemKind::Break, QStringLiteral("Shutdown"));
        editor.button("add")->click();
        // Nothing stands after the bar: the response that is stored for a break is empty, not a
        // placeholder.
        QCOMPARE(editor.itemsOf("Preflight").last(), QStringLiteral("Shutdown|"));
        QCOMPARE(editor.responses().last(), QString());
    }

    // "CI" and the count plus one, or the next number no item of the checklist has as its key.
    void newKeyOfTheKeysInUse_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("key");
        // Three keys make CI4 the first one tried. It is free, although CI3 is free as well.
        QTest::newRow("keys of a file, from CI0") << QStringList{"CI0", "CI1", "CI2"} << "CI4";
        QTest::newRow("count + 1 free") << QStringList{"CI5", "CI9"} << "CI3";
        // The search starts at CI4 for three items, finds it taken and stops at CI5. Being below
        // CI6, the highest key, does not rule it out.
        QTest::newRow("counts on past taken keys") << QStringList{"CI3", "CI4", "CI6"} << "CI5";
        QTest::newRow("every number up to twice the count taken")
            << QStringList{"CI3", "CI2", "CI4"} << "CI5";
        // The two items count as two even though they share a key: the search starts at CI3, which
        // is taken, and goes on to CI4.
        QTest::newRow("the same key twice") << QStringList{"CI3", "CI3"} << "CI4";
        // Five items make CI6 the first one tried. None of these keys is that exact text, though
        // some would convert to the number 6, so CI6 is free.
        QTest::newRow("other spellings of the number")
            << QStringList{"CI06", "CI6 ", "ci6", "CI+6", "CI٦"} << "CI6";
        // CI3 is taken, and CI4x does not take up CI4: the whole key counts, not the digits it
        // begins with.
        QTest::newRow("digits and more") << QStringList{"CI3", "CI4x"} << "CI4";
        // A number that fits no integer type must neither disturb the search nor count as taken
        // through overflow. Two items start it at CI3, which is in use, so the result is CI4.
        QTest::newRow("a number too long for any count")
            << QStringList{"CI99999999999999999999", "CI3"} << "CI4";
    }
    void newKeyOfTheKeysInUse()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, key);
        auto shown = std::make_unique<Checklists>();
        std::vector<ItemSpec> items;
        for (const QString& used : keys)
            items.push_back({CheckitemKind::CR, used, QStringLiteral("x")});
        // addChecklist gives the items keys of its own, so the ones under test are written over
        // them afterwards. Item counts from 1, hence i + 1.
        Checklist& checklist = addChecklist(*shown, QStringLiteral("Keys"), items);
        for (int i = 0; i < keys.size(); ++i)
            checklist.items->Item(i + 1).key = keys.at(i);
        Editor editor(std::move(shown));
        answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("new"), QStringLiteral("x"));
        editor.button("add")->click();
        // The existing keys must come through unchanged, even the repeated and odd ones, with the
        // new one behind them.
        QCOMPARE(keysOf(*editor.form.selectedChecklist()), keys + QStringList{key});
    }

    void newKeysAreNeverInUse()
    {
        Editor editor;
        editor.newDocument(QStringLiteral("Piper"));
        for (const char* text : {"one", "two", "three"}) {
            answerItem(editor.responder, CheckitemKind::CR, QString::fromLatin1(text), QStringLiteral("x"));
            editor.button("add")->click();
        }
        QCOMPARE(keysOf(*editor.form.selectedChecklist()), QStringList({"CI1", "CI2", "CI3"}));
        editor.form.view().selectRow(DisplayRow(0));
        editor.button("remove")->click();
        answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("four"), QStringLiteral("x"));
        editor.button("add")->click();
        // Two items remain after the removal, which makes CI3 the first one tried. It is in use,
        // so the new item gets CI4; the freed CI1 is not taken up again.
        QCOMPARE(keysOf(*editor.form.selectedChecklist()), QStringList({"CI2", "CI3", "CI4"}));
        QCOMPARE(itemKeys(editor.form.view()), QStringList({"CI2", "CI3", "CI4"}));
    }

    void linksThatPass_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("another checklist") << "Takeoff";
        QTest::newRow("the checklist itself") << "Preflight";
    }
    void linksThatPass()
    {
        QFETCH(QString, target);
        Editor editor(document());
        answerItem(editor.responder, CheckitemKind::Link, target);
        editor.button("add")->click();
        // No question was queued, so both targets, the checklist itself included, have to pass the
        // link check without one.
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.challenges().last(), QStringLiteral("<link=\"") + target + QStringLiteral("\">"));
        // The answer gave no response; COMPLETE is what a link gets by itself.
        QCOMPARE(editor.itemsOf("Preflight").last(), target + QStringLiteral("|COMPLETE"));
    }

    void linkToAMissingChecklist_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("answers");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("combo");
        // The chooser begins with an entry for a new checklist, so the names follow from its
        // second place on.
        const QStringList unchanged{"(new)", "Preflight", "Takeoff"};
        // The answers: to the question, then to the name dialog where Yes opens it.
        QTest::newRow("No discards") << "Landing"
                                     << "No" << false << unchanged;
        // Names are compared with regard to case: Takeoff exists, but a link to takeoff is treated
        // as missing.
        QTest::newRow("case differs, No discards") << "takeoff"
                                                   << "No" << false << unchanged;
        QTest::newRow("Cancel returns to the dialog") << "Landing"
                                                      << "Cancel" << false << unchanged;
        QTest::newRow("Yes, name dialog cancelled") << "Landing"
                                                    << "Yes Cancel" << false << unchanged;
        QTest::newRow("Yes creates the checklist")
            << "Landing"
            << "Yes OK" << true << QStringList{"(new)", "Preflight", "Takeoff", "Landing"};
    }
    void linkToAMissingChecklist()
    {
        QFETCH(QString, target);
        QFETCH(QString, answers);
        QFETCH(bool, stored);
        QFETCH(QStringList, combo);
        Editor editor(document());
        editor.form.document().setDirty(false);
        answerItem(editor.responder, CheckitemKind::Link, target);
        // "Yes Cancel" answers the question with Yes and the name dialog with Cancel. A single
        // word means that the name dialog is not expected at all.
        const QStringList steps = answers.split(QLatin1Char(' '));
        const auto press = steps.at(0) == QLatin1String("Yes")  ? QMessageBox::Yes
                           : steps.at(0) == QLatin1String("No") ? QMessageBox::No
                                                                : QMessageBox::Cancel;
        // The answers are queued in the order the windows appear: the item dialog, this question,
        // the name dialog after Yes, and the item dialog again if the user went back.
        editor.responder.expectMessage(linkQuestion(target, addNote), QStringLiteral("Add Check Item Error"),
                                       QMessageBox::NoIcon,
                                       QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, press);
        if (steps.size() > 1) {
            const bool confirm = steps.at(1) == QLatin1String("OK");
            editor.responder.expectDialog<frmNew>([=](frmNew& dialog) {
                QCOMPARE(dialog.windowTitle(), QStringLiteral("New Checklist"));
                QCOMPARE(control<QLineEdit>(dialog, "aircraft")->text(), target);
                // The name is filled in and locked, because a checklist created under another name
                // would leave the link without its target.
                QVERIFY(!control<QLineEdit>(dialog, "aircraft")->isEnabled());
                (confirm ? control<QPushButton>(dialog, "OK") : control<QPushButton>(dialog, "Cancel"))
                    ->click();
            });
        }
        if (press == QMessageBox::Cancel || answers == QLatin1String("Yes Cancel"))
            cancelItem(editor.responder, target); // shown again with what was entered
        editor.button("add")->click();

        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.comboEntries(), combo);
        // Even when the new checklist is created, the view stays on the one that holds the link.
        QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("Preflight"));
        QCOMPARE(editor.challenges().size(), stored ? 5 : 4);
        QCOMPARE(editor.form.document().dirty(), stored);
        if (stored) {
            QCOMPARE(editor.challenges().last(), QStringLiteral("<link=\"Landing\">"));
            // The third checklist has zorder 2, since zorder starts from 0: Preflight and Takeoff
            // come before it.
            QCOMPARE(editor.form.document().checklists().Item(3).zorder, qint16(2));
        }
    }

    // A checklist file holds at most 32767 items in a checklist; a 32768th would be saved into a
    // file that no longer opens, with a zorder that wrapped.
    void addAtTheItemLimit_data()
    {
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("added");
        // The column holds how many items are there before the add: 32766 leave room for one more,
        // and 32767 are the limit.
        QTest::newRow("the 32767th item") << maxElementCount - 1 << true;
        QTest::newRow("a 32768th item is refused") << maxElementCount << false;
    }
    void addAtTheItemLimit()
    {
        QFETCH(int, items);
        QFETCH(bool, added);
        auto doc = std::make_unique<Checklists>();
        doc->aircraft = QStringLiteral("Test");
        addChecklist(*doc, QStringLiteral("Long"),
                     std::vector<ItemSpec>(std::size_t(items), {CheckitemKind::CR, "Fuel", "ON"}));
        Editor editor(std::move(doc));
        editor.form.document().setDirty(false);
        // A row other than the last, so that a refused add can be told by the selection staying at
        // 1.
        editor.form.view().selectRow(DisplayRow(1));
        // At the limit just the message is queued. The refusal has to come before the item dialog
        // opens, so that the user types nothing in vain.
        if (added)
            answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("Last"), QStringLiteral("ON"));
        else
            editor.responder.expectMessage(
                QStringLiteral("The checklist 'Long' already holds 32767 check items, the "
                               "most that a checklist can hold. No check item can be added "
                               "to it."),
                QStringLiteral("Add Check Item"), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        editor.button("add")->click();

        QCOMPARE(editor.responder.pending(), 0);
        const Checklist& checklist = *editor.form.selectedChecklist();
        QCOMPARE(checklist.items->Count(), added ? items + 1 : items);
        QCOMPARE(editor.challenges().size(), checklist.items->Count());
        QCOMPARE(editor.form.document().dirty(), added);
        // Rows count from 0, so with 32766 items before the add, the new line is row 32766.
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(added ? items : 1));
        if (added) {
            QCOMPARE(editor.challenges().last(), QStringLiteral("Last"));
            // The highest zorder is one less than the highest count, 32766, which still fits a
            // qint16.
            QCOMPARE(checklist.items->Item(items + 1).zorder, qint16(maxElementCount - 1));
        }
    }

    // The link check offers to create the missing checklist; with no room for it the user is
    // told, and the item dialog comes back with what was typed.
    void linkToAMissingChecklistWhenNoneCanBeAdded()
    {
        auto doc = std::make_unique<Checklists>();
        doc->aircraft = QStringLiteral("Test");
        // Fills the aircraft up to the limit, with the names L0 to L32766, none of which is the
        // target of the link.
        for (int i = 0; i < maxElementCount; ++i)
            addChecklist(*doc, QStringLiteral("L%1").arg(i));
        Editor editor(std::move(doc));
        editor.form.document().setDirty(false);
        const QStringList combo = editor.comboEntries();
        answerItem(editor.responder, CheckitemKind::Link, QStringLiteral("Landing"));
        editor.responder.expectMessage(
            linkQuestion(QStringLiteral("Landing"), addNote), QStringLiteral("Add Check Item Error"),
            QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        editor.responder.expectMessage(
            QStringLiteral("The aircraft already has 32767 checklists, the most that a "
                           "checklist file can hold. No checklist can be added."),
            QStringLiteral("Add Checklist"), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        // The last of four queued answers: after the item dialog, Yes to the question and the
        // refusal, the item dialog returns, still holding Landing.
        cancelItem(editor.responder, QStringLiteral("Landing"));
        editor.button("add")->click();

        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.document().checklists().Count(), maxElementCount);
        QCOMPARE(editor.comboEntries(), combo);
        QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("L0"));
        // The attempt leaves nothing behind, neither a checklist nor an item, so the document must
        // not count as changed.
        QVERIFY(!editor.form.document().dirty());
    }

    void editingALinkAsksWithTheEditWording()
    {
        Editor editor(document());
        // Row 3 is the link line; it is changed below to a target that does not exist.
        editor.form.view().selectRow(DisplayRow(3));
        editor.responder.expectDialog<frmNewItem>([](frmNewItem& dialog) {
            QCOMPARE(dialog.kind(), CheckitemKind::Link);
            QCOMPARE(control<QLineEdit>(dialog, "challenge")->text(), QStringLiteral("Takeoff"));
            control<QLineEdit>(dialog, "challenge")->setText(QStringLiteral("Nowhere"));
            control<QPushButton>(dialog, "OK")->click();
        });
        editor.responder.expectMessage(
            linkQuestion(QStringLiteral("Nowhere"), editNote), QStringLiteral("Edit Check Item Error"),
            QMessageBox::NoIcon, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        editor.button("modify")->click();
        QCOMPARE(editor.responder.pending(), 0);
        // No throws the edit away as a whole, so the item still points to Takeoff.
        QCOMPARE(editor.itemsOf("Preflight").at(3), QStringLiteral("Takeoff|COMPLETE"));
    }

    void editChangesOnlyWhatDiffers_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QString>("challengeRow");
        QTest::addColumn<QString>("responseRow");
        QTest::addColumn<QString>("stored");
        // Pressing OK without a change must leave the document unmarked, or the user would be
        // asked to save for nothing.
        QTest::newRow("nothing") << 0 << "" << false << "Fuel"
                                 << "ON"
                                 << "Fuel|ON";
        // Notes are not part of either row, so the texts stay the same while the document still
        // has to be marked as changed.
        QTest::newRow("notes only") << 0 << "notes" << true << "Fuel"
                                    << "ON"
                                    << "Fuel|ON";
        // The item keeps its text and its response; just the way its challenge is shown changes,
        // from the link form to the plain name.
        QTest::newRow("link to CR keeps COMPLETE") << 3 << "CR" << true << "Takeoff"
                                                   << "COMPLETE"
                                                   << "Takeoff|COMPLETE";
        // Confirming a break as it is must neither give it a response nor mark the document as
        // changed.
        QTest::newRow("break stays without response") << 2 << "" << false << "Engine Start"
                                                      << ""
                                                      << "Engine Start|";
    }
    void editChangesOnlyWhatDiffers()
    {
        QFETCH(int, row);
        QFETCH(QString, change);
        QFETCH(bool, dirty);
        QFETCH(QString, challengeRow);
        QFETCH(QString, responseRow);
        QFETCH(QString, stored);
        Editor editor(document());
        editor.form.view().selectRow(DisplayRow(row));
        editor.responder.expectDialog<frmNewItem>([=](frmNewItem& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Check Item"));
            if (change == QLatin1String("notes"))
                control<MultiLineTextBox>(dialog, "notes")->setText(QStringLiteral("new notes"));
            else if (change == QLatin1String("CR"))
                control<QRadioButton>(dialog, "chkCR")->click();
            control<QPushButton>(dialog, "OK")->click();
        });
        editor.button("modify")->click();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.document().dirty(), dirty);
        QCOMPARE(editor.challenges().at(row), challengeRow);
        QCOMPARE(editor.responses().at(row), responseRow);
        QCOMPARE(editor.itemsOf("Preflight").at(row), stored);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(row));
        // The notes pane has to show the new text at once, without the row being selected anew.
        if (change == QLatin1String("notes"))
            QCOMPARE(editor.form.view().Notes()->text(), QStringLiteral("new notes"));
    }

    void cancelledEditChangesNothing()
    {
        Editor editor(document());
        editor.responder.expectDialog<frmNewItem>([](frmNewItem& dialog) {
            // The text is changed before Cancel, so a dialog that wrote straight into the item
            // would be caught by the check below.
            control<QLineEdit>(dialog, "challenge")->setText(QStringLiteral("Other"));
            control<QPushButton>(dialog, "Cancel")->click();
        });
        editor.button("modify")->click();
        QVERIFY(!editor.form.document().dirty());
        QCOMPARE(editor.itemsOf("Preflight").first(), QStringLiteral("Fuel|ON"));
    }

    void removeSelectsTheNextLine_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QStringList>("remaining");
        QTest::newRow("first") << 0 << 0 << QStringList{"Flaps", "Engine Start", "<link=\"Takeoff\">"};
        QTest::newRow("middle") << 1 << 1 << QStringList{"Fuel", "Engine Start", "<link=\"Takeoff\">"};
        // No line follows row 3, so the selection goes to row 2, the new last line. In the other
        // rows the number stays and the next line moves up into it.
        QTest::newRow("last") << 3 << 2 << QStringList{"Fuel", "Flaps", "Engine Start"};
    }
    void removeSelectsTheNextLine()
    {
        QFETCH(int, row);
        QFETCH(int, selected);
        QFETCH(QStringList, remaining);
        Editor editor(document());
        editor.form.view().selectRow(DisplayRow(row));
        editor.button("remove")->click();
        QCOMPARE(editor.challenges(), remaining);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(selected));
        // The selection has to be taken over by the responses list too, as the two lists show one
        // table between them.
        QCOMPARE(currentRow(editor.form.view().Responses()), selected);
        QVERIFY(editor.form.document().dirty());
        // Takes the challenge, the part before the bar, from the stored items, to show that the
        // document agrees with the lists.
        QStringList stored;
        for (const QString& item : editor.itemsOf("Preflight"))
            stored.append(item.section(QLatin1Char('|'), 0, 0));
        // The list shows the link in its own form while the item stores the bare name, so the
        // expected texts are adapted before comparing.
        remaining.replaceInStrings(QStringLiteral("<link=\"Takeoff\">"), QStringLiteral("Takeoff"));
        QCOMPARE(stored, remaining);
    }

    void removingTheOnlyLineLeavesNoSelection()
    {
        auto doc = std::make_unique<Checklists>();
        addChecklist(*doc, QStringLiteral("Only"), {{CheckitemKind::CR, "A", "B"}});
        Editor editor(std::move(doc));
        editor.button("remove")->click();
        QCOMPARE(editor.challenges(), QStringList());
        // -1 stands for no selection; the commands that need a line are then disabled, and add
        // alone is left.
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(-1));
        QCOMPARE(editor.enabledButtons(), QStringList({"add"}));
    }

    void movesSwapNeighbours_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QStringList>("order");
        QTest::addColumn<QStringList>("enabled");
        // Moved from row 1 to row 0, the line can go no further up, so moveUp is switched off and
        // moveDown stays on.
        QTest::newRow("second up") << 1 << true
                                   << QStringList{"Flaps", "Fuel", "Engine Start", "<link=\"Takeoff\">"}
                                   << QStringList{"add", "remove", "modify", "moveDown"};
        QTest::newRow("third down") << 2 << false
                                    << QStringList{"Fuel", "Flaps", "<link=\"Takeoff\">", "Engine Start"}
                                    << QStringList{"add", "remove", "modify", "moveUp"};
    }
    void movesSwapNeighbours()
    {
        QFETCH(int, row);
        QFETCH(bool, up);
        QFETCH(QStringList, order);
        QFETCH(QStringList, enabled);
        Editor editor(document());
        editor.form.view().selectRow(DisplayRow(row));
        // Taken before the move and compared after it, to show that the selection goes with the
        // item and does not stay on the row.
        const QString key = selectedKey(editor.form.view());
        editor.button(up ? "moveUp" : "moveDown")->click();
        QCOMPARE(editor.challenges(), order);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(row + (up ? -1 : 1)));
        QCOMPARE(selectedKey(editor.form.view()), key);
        QCOMPARE(editor.enabledButtons(), enabled);
        QVERIFY(editor.form.document().dirty());
        // The collection keeps its order; only zorder changed.
        const Checklist& checklist = *editor.form.selectedChecklist();
        // Flaps or the link may have changed places on screen, but the first item of the
        // collection is still the one with key CI0.
        QCOMPARE(checklist.items->Item(1).key, QStringLiteral("CI0"));
        QCOMPARE(keysOf(checklist), itemKeys(editor.form.view()));
    }

    void movedItemShowsItsOwnNotes()
    {
        Editor editor(document());
        editor.form.view().selectRow(DisplayRow(1));
        editor.button("moveUp")->click();
        // Moving Flaps up has put Fuel in row 1. Its notes must be found through the item and not
        // through the row it had before.
        editor.form.view().selectRow(DisplayRow(1));
        QCOMPARE(editor.form.view().Notes()->text(), QStringLiteral("fuel notes"));
    }

    void movesRefuseWhenViewAndModelDisagree()
    {
        Editor editor(document());
        editor.form.view().selectRow(DisplayRow(1));
        // Something outside the commands renumbered the items without refilling the lists.
        Checkitems& items = *editor.form.selectedChecklist()->items;
        // Fuel now has the place of Engine Start in the document and the other way round, while
        // the lists still show the former order. A move based on the rows would swap the wrong
        // neighbours, so it has to do nothing.
        std::swap(items.Item(1).zorder, items.Item(3).zorder);
        editor.button("moveUp")->click();
        QVERIFY(!editor.form.document().dirty());
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(1));
    }

    // Each command tells the lists about its own rows only: the lists are never refilled.
    void commandsChangeOnlyTheirRows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("row");
        // The entries read as the kind of change and its first and last row, and their order
        // counts in the comparison.
        QTest::addColumn<QStringList>("log");
        // Row 1 is selected, but the new line is reported at row 4, where add puts it.
        QTest::newRow("add") << "add" << 1 << QStringList{"inserted 4-4"};
        QTest::newRow("edit") << "modify" << 1 << QStringList{"changed 1-1"};
        QTest::newRow("remove") << "remove" << 1 << QStringList{"removed 1-1"};
        // A move is reported as two changes of one row, first the row the line leaves and then the
        // one it goes to. Nothing is removed or inserted.
        QTest::newRow("move up") << "moveUp" << 2 << QStringList{"changed 2-2", "changed 1-1"};
        QTest::newRow("move down") << "moveDown" << 0 << QStringList{"changed 0-0", "changed 1-1"};
    }
    void commandsChangeOnlyTheirRows()
    {
        QFETCH(QString, command);
        QFETCH(int, row);
        QFETCH(QStringList, log);
        Editor editor(document());
        editor.form.view().selectRow(DisplayRow(row));
        // The edit gives Flaps the response DOWN in place of UP, because an edit without a
        // difference would have no change to report.
        if (command == QLatin1String("add"))
            answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("Mixture"),
                       QStringLiteral("RICH"));
        else if (command == QLatin1String("modify"))
            answerItem(editor.responder, CheckitemKind::CR, QStringLiteral("Flaps"), QStringLiteral("DOWN"));
        // Starts to record after the row is selected and the answers are queued, so the log holds
        // what the command itself reports.
        ModelChanges changes(*editor.form.view().items());
        editor.button(qPrintable(command))->click();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(changes.log, log);
    }
};

QTEST_MAIN(TestCheckItemCommands)
#include "tst_checkitemcommands.moc"
