/*
 * Drives the editor window through its buttons, menus, keys and dialogs, and checks that edits
 * undo and redo with the document, the lists, the selection and the dirty mark ending in the
 * expected state. A table maps the name of a step to a function that performs that edit, and tests
 * look edits up there by the text the Undo action should show. Answers to dialogs are queued on
 * the editor's responder before the command that opens them, and pending() being 0 afterwards
 * shows they were used. Documents are compared through the text describe() makes of them.
 */
#include "DocumentTexts.h"
#include "editing/frmAuthor.h"
#include "editing/frmNew.h"
#include "editing/frmNewItem.h"
#include "editing/frmOrganize.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/RowList.h"
#include "support/Controls.h"
#include "support/Documents.h"
#include "support/Editor.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <map>

namespace {

// Entries after "(new)": Preflight, Takeoff, Landing; Preflight links to Takeoff.
std::unique_ptr<Checklists> document()
{
    auto doc = std::make_unique<Checklists>();
    doc->aircraft = QStringLiteral("Cessna 172");
    // Tests count on this shape and on the notes: row 0 has "Both tanks", the link in row 1 has
    // none and row 2 has "Full travel", so the notes shown tell which item a selected row really
    // holds.
    addChecklist(*doc, QStringLiteral("Preflight"),
                 {{CheckitemKind::CR, "Fuel", "ON", "Both tanks"},
                  {CheckitemKind::Link, "Takeoff", ""},
                  {CheckitemKind::CR, "Flaps", "UP", "Full travel"}});
    addChecklist(*doc, QStringLiteral("Takeoff"), {{CheckitemKind::CR, "Lights", "ON"}});
    // Landing has no items, which gives the tests a checklist where no row can be selected,
    // reported as row -1.
    addChecklist(*doc, QStringLiteral("Landing"));
    return doc;
}

// Turns a name into its chooser position: "(new)" is entry 0, so with document() Preflight is 1
// and Landing is 3. indexOf() takes the first match, so a checklist that is itself named "(new)"
// can't be reached this way.
void choose(Editor& editor, const QString& checklist)
{
    editor.form.view().selectChecklistEntry(ChooserEntry(editor.comboEntries().indexOf(checklist)));
}

using Act = std::function<void(Editor&)>;

// Each edit a user can undo, made through the window, by the name of its step.
const std::map<QString, Act>& edits()
{
    // The table is built on the first call and shared from then on. A key has to be exactly the
    // text that follows "&Undo " in the menu, because the tests compare the two. An entry added
    // here is run by everyEditUndoesAndRedoes without further changes; it must make one single
    // step from document() and use up the answers it queues.
    static const std::map<QString, Act> all{
        {"Add Check Item",
         [](Editor& e) {
             // The answer is queued ahead of the click because the dialog opens and finishes
             // within it.
             answerItem(e.responder, CheckitemKind::CR, QStringLiteral("Mixture"), QStringLiteral("RICH"));
             e.button("add")->click();
         }},
        {"Insert Check Item",
         [](Editor& e) {
             // Row 1 lies between two others, so this edit changes the middle of the list, where
             // undo must also put the row that follows back in its place.
             e.form.view().selectRow(DisplayRow(1));
             answerItem(e.responder, CheckitemKind::CR, QStringLiteral("Mixture"), QStringLiteral("RICH"));
             e.action("mnuInsertItem")->trigger();
         }},
        {"Edit Check Item",
         [](Editor& e) {
             // Row 2 is Flaps with the response UP; only the response becomes DOWN.
             e.form.view().selectRow(DisplayRow(2));
             answerItem(e.responder, CheckitemKind::CR, QStringLiteral("Flaps"), QStringLiteral("DOWN"));
             e.button("modify")->click();
         }},
        {"Remove Check Item",
         [](Editor& e) {
             e.form.view().selectRow(DisplayRow(1));
             e.button("remove")->click();
         }},
        {"Move Check Item Up",
         [](Editor& e) {
             e.form.view().selectRow(DisplayRow(2));
             e.button("moveUp")->click();
         }},
        {"Move Check Item Down",
         [](Editor& e) {
             e.form.view().selectRow(DisplayRow(0));
             e.button("moveDown")->click();
         }},
        {"Remove Check Items",
         [](Editor& e) {
             // Shift+Down extends the selection from row 1 to row 2, so the link and Flaps go
             // together. The plural in the step's name sets this apart from the removal of one
             // row.
             e.form.view().selectRow(DisplayRow(1));
             QTest::keyClick(e.form.view().Challenges(), Qt::Key_Down, Qt::ShiftModifier);
             e.button("remove")->click();
         }},
        {"Move Check Items Down",
         [](Editor& e) {
             // Here the selection is extended from the Responses list, not from Challenges. Rows 0
             // and 1 then move past row 2, and the order Fuel, Takeoff, Flaps becomes Flaps, Fuel,
             // Takeoff.
             e.form.view().selectRow(DisplayRow(0));
             QTest::keyClick(e.form.view().Responses(), Qt::Key_Down, Qt::ShiftModifier);
             e.button("moveDown")->click();
         }},
        {"Add Checklist",
         [](Editor& e) {
             answerName(e.responder, QStringLiteral("Shutdown"), QStringLiteral("shut.wav"), true);
             e.action("mnuAdd")->trigger();
         }},
        {"Edit Checklist",
         [](Editor& e) {
             // The rename is tried on a checklist that another one links to.
             choose(e, QStringLiteral("Takeoff"));
             answerName(e.responder, QStringLiteral("Departure"));
             e.action("mnuRenameChecklist")->trigger();
         }},
        {"Remove Checklist",
         [](Editor& e) {
             choose(e, QStringLiteral("Landing"));
             e.action("mnuRemove")->trigger();
         }},
        {"Organize Checklists",
         [](Editor& e) {
             // The third checklist goes up two places in one visit to the dialog: Preflight,
             // Takeoff, Landing becomes Landing, Preflight, Takeoff. Both moves have to end up in
             // one step.
             e.responder.expectDialog<frmOrganize>([](frmOrganize& dialog) {
                 control<QListWidget>(dialog, "boxChecklists")->setCurrentRow(2);
                 control<QPushButton>(dialog, "moveUp")->click();
                 control<QPushButton>(dialog, "moveUp")->click();
                 control<QPushButton>(dialog, "OK")->click();
             });
             e.action("mnuOrganize")->trigger();
         }},
        {"Rename Aircraft",
         [](Editor& e) {
             e.responder.expectDialog<frmNew>([](frmNew& dialog) {
                 control<QLineEdit>(dialog, "aircraft")->setText(QStringLiteral("Piper J-3"));
                 control<QPushButton>(dialog, "OK")->click();
             });
             e.action("mnuRenameAircraft")->trigger();
         }},
        {"Paste Check Item",
         [](Editor& e) {
             // Into a checklist that has no item collection yet: undo takes it away again.
             e.form.view().selectRow(DisplayRow(2));
             // Copy must come before the change of checklist: it takes Flaps from row 2 of
             // Preflight, and Landing has no row to copy.
             e.action("mnuCopy")->trigger();
             choose(e, QStringLiteral("Landing"));
             e.action("mnuPaste")->trigger();
         }},
        {"Paste Check Items",
         [](Editor& e) {
             // The text is put on the clipboard directly, so this paste doesn't depend on an
             // earlier Copy in the window. Whatever number of items it yields, one Undo has to
             // take them all back.
             QGuiApplication::clipboard()->setText(QStringLiteral("C: Mixture\r\nR: RICH\r\nB: Engine\r\n"));
             choose(e, QStringLiteral("Takeoff"));
             e.action("mnuPaste")->trigger();
         }},
        {"Duplicate Checklist",
         [](Editor& e) {
             choose(e, QStringLiteral("Preflight"));
             e.action("mnuDuplicate")->trigger();
         }},
        {"Edit Author Information",
         [](Editor& e) {
             // The name must differ from the one the editor starts with, "Ann" in
             // everyEditUndoesAndRedoes, or there would be no step.
             e.responder.expectDialog<frmAuthor>([](frmAuthor& dialog) {
                 control<QLineEdit>(dialog, "Author")->setText(QStringLiteral("Bob"));
                 control<QPushButton>(dialog, "OK")->click();
             });
             e.action("mnuAuthor")->trigger();
         }},
    };
    return all;
}

// What the window shows of the document: the chooser, the lists, the selection, the caption.
QStringList screen(const Editor& editor)
{
    // Everything is joined into one flat list so that a single comparison covers it. The row is
    // written as a number, -1 when nothing is selected. Notes are not part of it;
    // undoShowsWhatItRestores checks those itself.
    const ChecklistView& view = editor.form.view();
    return editor.comboEntries() + QStringList{view.currentChecklistName()} + editor.challenges() +
           editor.responses() +
           QStringList{QString::number(view.selectedRow().value()),
                       editor.form.findChild<QLabel*>(QStringLiteral("aircraftName"))->text()};
}

// The lists show the items of the checklist the chooser names, in display order.
void verifyListsFollowTheDocument(const Editor& editor)
{
    // Rebuilds the item texts from the two lists in the form itemsOf() gives, challenge and
    // response joined by a bar, such as "Fuel|ON". A QCOMPARE that fails here returns from this
    // helper only: the test is marked as failed, but the caller's next lines still run.
    QStringList shown;
    // A link is displayed as <link="Takeoff">. The pattern matches its opening at the start or its
    // closing at the end, and remove() drops both, which leaves Takeoff; other challenges pass
    // through as they are.
    for (qsizetype row = 0; row < editor.challenges().size(); ++row)
        shown.append(QString(editor.challenges()[row]).remove(QRegularExpression("^<link=\"|\">$")) +
                     QLatin1Char('|') + editor.responses()[row]);
    QCOMPARE(shown, editor.itemsOf(editor.form.view().currentChecklistName()));
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is no test of its own:
// it fills the table of the slot it is named after, which then runs once for each row. The tests
// build their own Editor, so no undo history carries over from one to the next.
class TestUndoRedo : public QObject
{
    Q_OBJECT
private slots:
    void editMenu()
    {
        // No document is handed to this editor, so the two checks at the end show that Undo and
        // Redo start out disabled.
        Editor editor;
        QStringList menus;
        for (QAction* action : editor.form.menuBar()->actions())
            menus.append(action->text());
        QCOMPARE(menus, QStringList({"&File", "&Edit", "&Project", "&Help"}));
        QMenu* edit = editor.form.findChild<QMenu*>(QStringLiteral("mnuEdit"));
        const QList<QAction*> items = edit->actions();
        // Eleven counts the separators: two actions, a separator, three actions, a separator, four
        // actions. The positions used below follow from this, so an entry added to the menu shifts
        // them.
        QCOMPARE(items.size(), 11);
        QCOMPARE(items.mid(0, 2), QList<QAction*>({editor.action("mnuUndo"), editor.action("mnuRedo")}));
        QVERIFY(items[2]->isSeparator());
        QCOMPARE(items.mid(3, 3), QList<QAction*>({editor.action("mnuCopy"), editor.action("mnuPaste"),
                                                   editor.action("mnuCopyChecklist")}));
        QVERIFY(items[6]->isSeparator());
        QCOMPARE(items.mid(7),
                 QList<QAction*>({editor.action("mnuFind"), editor.action("mnuFindNext"),
                                  editor.action("mnuFindPrevious"), editor.action("mnuReplace")}));
        QCOMPARE(editor.action("mnuCopy")->text(), QStringLiteral("&Copy"));
        QCOMPARE(editor.action("mnuPaste")->text(), QStringLiteral("&Paste"));
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo"));
        QCOMPARE(editor.action("mnuRedo")->text(), QStringLiteral("&Redo"));
        QCOMPARE(editor.action("mnuUndo")->shortcuts(),
                 QList<QKeySequence>({QKeySequence(Qt::CTRL | Qt::Key_Z)}));
        // The order of the list matters to the comparison: Ctrl+Y comes first, then Ctrl+Shift+Z.
        QCOMPARE(editor.action("mnuRedo")->shortcuts(),
                 QList<QKeySequence>(
                     {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::SHIFT | Qt::CTRL | Qt::Key_Z)}));
        QVERIFY(!editor.action("mnuUndo")->isEnabled());
        QVERIFY(!editor.action("mnuRedo")->isEnabled());
    }

    void everyEditUndoesAndRedoes_data()
    {
        QTest::addColumn<QString>("step");
        // The name serves twice, as the label of the row in the test report and as the value from
        // which the test finds its edit.
        for (const auto& [step, act] : edits())
            QTest::newRow(qPrintable(step)) << step;
    }
    // Takes one edit through a full cycle of do, undo and redo, and compares with the state
    // recorded on either side of it. Each run has a fresh document, so the edit is the only step
    // in the history.
    void everyEditUndoesAndRedoes()
    {
        QFETCH(QString, step);
        // The author is filled in so that changing it to "Bob" is a real edit.
        Editor editor(document(), {QStringLiteral("Ann"), QStringLiteral("ann@example.org"), QString()});
        const QString before = describe(editor.form.document());
        const QStringList shownBefore = editor.comboEntries();
        edits().at(step)(editor);
        QCOMPARE(editor.responder.pending(), 0);
        const QString after = describe(editor.form.document());
        // Without this check an edit that did nothing would pass the comparison after Undo.
        QVERIFY(after != before);
        const QStringList shownAfter = editor.comboEntries();
        QAction* undo = editor.action("mnuUndo");
        QAction* redo = editor.action("mnuRedo");
        QCOMPARE(undo->text(), QStringLiteral("&Undo ") + step);
        QVERIFY(!redo->isEnabled());

        // Going back to the starting point must also clear the dirty mark, since the document then
        // equals what was loaded. The lists are checked against the checklist now on show, which
        // needn't be the one that was on show before the edit.
        undo->trigger();
        QCOMPARE(describe(editor.form.document()), before);
        QCOMPARE(brokenRule(editor.form.document()), QString());
        QVERIFY(!editor.form.document().dirty());
        QCOMPARE(editor.comboEntries(), shownBefore);
        verifyListsFollowTheDocument(editor);
        // Undo being disabled after one use proves that the edit made one step, however many rows
        // it touched. The step's name moves from the Undo text to the Redo text.
        QVERIFY(!undo->isEnabled());
        QCOMPARE(undo->text(), QStringLiteral("&Undo"));
        QCOMPARE(redo->text(), QStringLiteral("&Redo ") + step);

        redo->trigger();
        QCOMPARE(describe(editor.form.document()), after);
        QVERIFY(editor.form.document().dirty());
        QCOMPARE(editor.comboEntries(), shownAfter);
        verifyListsFollowTheDocument(editor);
        QCOMPARE(undo->text(), QStringLiteral("&Undo ") + step);
        QVERIFY(!redo->isEnabled());
    }

    // Undo chooses the checklist it touches, wherever the user went since, and selects the
    // restored row.
    void undoShowsWhatItRestores_data()
    {
        // The step names an entry of edits(). The other columns say what is on show after Undo:
        // the checklist, the row selected in it, and that row's notes, which confirm that the row
        // holds the right item.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("notes");
        QTest::newRow("removed item comes back selected") << "Remove Check Item"
                                                          << "Preflight" << 1 << "";
        // Once the added item is gone three rows are left, so the last one is row 2, Flaps.
        QTest::newRow("added item goes, the last row is selected") << "Add Check Item"
                                                                   << "Preflight" << 2 << "Full travel";
        QTest::newRow("edited item") << "Edit Check Item"
                                     << "Preflight" << 2 << "Full travel";
        // Flaps went from row 2 to row 1; Undo selects it at row 2 again, not the row it had been
        // moved to.
        QTest::newRow("moved item goes back, selected") << "Move Check Item Up"
                                                        << "Preflight" << 2 << "Full travel";
        // Landing has no items, so the row is -1 and its notes are not compared.
        QTest::newRow("removed checklist comes back chosen") << "Remove Checklist"
                                                             << "Landing" << -1 << "";
        QTest::newRow("renamed checklist") << "Edit Checklist"
                                           << "Takeoff" << 0 << "";
        // The new checklist is on show after the edit, but the test chooses Landing before it
        // undoes. The removal then concerns a checklist that isn't on show, and Landing has to
        // stay.
        QTest::newRow("added checklist not on show goes, the one on show stays") << "Add Checklist"
                                                                                 << "Landing" << -1 << "";
        QTest::newRow("copy not on show goes, the one on show stays") << "Duplicate Checklist"
                                                                      << "Landing" << -1 << "";
    }
    void undoShowsWhatItRestores()
    {
        QFETCH(QString, step);
        QFETCH(QString, chosen);
        QFETCH(int, row);
        QFETCH(QString, notes);
        Editor editor(document());
        edits().at(step)(editor);
        // Stands for a user who looks elsewhere after the edit. After Remove Check Item, for
        // instance, Preflight is on show and Landing is chosen, so Undo has to bring Preflight
        // back by itself.
        choose(editor, editor.form.view().currentChecklistName() == QLatin1String("Landing")
                           ? QStringLiteral("Preflight")
                           : QStringLiteral("Landing"));
        editor.action("mnuUndo")->trigger();
        QCOMPARE(editor.form.view().currentChecklistName(), chosen);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(row));
        verifyListsFollowTheDocument(editor);
        if (row >= 0)
            QCOMPARE(editor.form.view().Notes()->text(), notes);
        // The remove button has to be enabled exactly when a row is selected, so -1 must leave it
        // disabled.
        QCOMPARE(editor.enabledButtons().contains(QStringLiteral("remove")), row >= 0);
    }

    // A removal that shortens the lists scrolled to their end clamps their scroll bars: that is
    // no scrolling by the user, and the row Redo selects stays selected.
    void redoOfARemovalAtTheEndOfTheListsSelectsItsRow()
    {
        auto doc = std::make_unique<Checklists>();
        std::vector<ItemSpec> items;
        // Challenge and response are both the number of the row, so a text tells where its item
        // stood before the removal.
        for (int i = 0; i < 20; ++i)
            items.push_back({CheckitemKind::CR, QString::number(i), QString::number(i)});
        addChecklist(*doc, QStringLiteral("Long"), items);
        Editor editor(std::move(doc));
        editor.form.view().selectRow(DisplayRow(2));
        editor.button("remove")->click();
        // The step is made and undone first, so that Redo later repeats the removal of row 2 while
        // the lists stand at their end.
        editor.action("mnuUndo")->trigger();
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(2));
        editor.form.view().Challenges()->setFocus();
        // End takes the selection to row 19 and the lists to their end, the position in which
        // losing a row makes the scroll range shorter.
        QTest::keyClick(editor.form.view().Challenges(), Qt::Key_End);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(19));
        editor.action("mnuRedo")->trigger();
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(2));
        // The row is checked again after pending events have run, because a late reaction to the
        // changed scroll range could still move the selection.
        QCoreApplication::processEvents();
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(2));
        // With item 2 gone, item 3 has moved up into row 2.
        QCOMPARE(editor.challenges().at(2), QStringLiteral("3"));
    }

    // Only the user's choice of the "(new)" entry adds a checklist; the window choosing a
    // checklist that is named so, after Organize, Undo, Redo or Open, shows it.
    void checklistNamedNewIsShownWhenTheWindowChoosesIt()
    {
        auto doc = std::make_unique<Checklists>();
        addChecklist(*doc, QStringLiteral("(new)"), {{CheckitemKind::CR, "Fuel", "ON"}});
        addChecklist(*doc, QStringLiteral("B"));
        Editor editor(std::move(doc));
        // Entry 0 is the chooser's own "(new)" and entry 1 is the checklist of that name. The test
        // compares entry numbers because the two names are equal.
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(1));
        QCOMPARE(editor.challenges(), QStringList({"Fuel"}));
        const QString before = describe(editor.form.document());
        editor.responder.expectDialog<frmOrganize>([](frmOrganize& dialog) {
            control<QPushButton>(dialog, "moveDown")->click();
            control<QPushButton>(dialog, "OK")->click();
        });
        editor.action("mnuOrganize")->trigger();
        // The checklist has moved below B and must still be the one on show, now as entry 2. Its
        // item Fuel proves that the window didn't take the equally named entry 0.
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "B", "(new)"}));
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(2));
        QCOMPARE(editor.challenges(), QStringList({"Fuel"}));
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo Organize Checklists"));

        editor.action("mnuUndo")->trigger();
        QCOMPARE(describe(editor.form.document()), before);
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "(new)", "B"}));
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(1));
        QCOMPARE(editor.challenges(), QStringList({"Fuel"}));
        editor.action("mnuRedo")->trigger();
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(2));
        QVERIFY(!editor.action("mnuRedo")->isEnabled());
        QCOMPARE(editor.responder.pending(), 0);
        // filter() keeps the names that contain the text, so this rules out each dialog whose name
        // includes frmNew during the whole test.
        QVERIFY(editor.responder.shown().filter(QStringLiteral("frmNew")).isEmpty());
    }

    void keysUndoAndRedo()
    {
        Editor editor(document());
        const QStringList shown = screen(editor);
        // The menu's shortcuts belong to the active window.
        editor.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.form));
        editor.form.view().Challenges()->setFocus();
        // Ctrl+X in the list removes the selected row. The keys are sent to the list that has the
        // focus, not to the window, as they would arrive from a user.
        QTest::keyClick(editor.form.view().Challenges(), Qt::Key_X, Qt::ControlModifier);
        const QStringList removed = screen(editor);
        QVERIFY(removed != shown);
        QTest::keyClick(editor.form.view().Challenges(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(screen(editor), shown);
        QTest::keyClick(editor.form.view().Challenges(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(screen(editor), removed);
        // This Undo gives Ctrl+Shift+Z something to redo, so that the second shortcut is tested as
        // well as Ctrl+Y.
        QTest::keyClick(editor.form.view().Challenges(), Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(editor.form.view().Challenges(), Qt::Key_Z, Qt::ShiftModifier | Qt::ControlModifier);
        QCOMPARE(screen(editor), removed);
    }

    // Undo walks back through every step, Redo forward again, in order.
    void stepsUndoInOrder()
    {
        Editor editor(document());
        // states[0] is the untouched document and states[i] is the document after the i-th edit,
        // so four edits give five entries.
        QStringList states{describe(editor.form.document())};
        for (const QString step :
             {"Remove Check Item", "Rename Aircraft", "Add Checklist", "Organize Checklists"}) {
            edits().at(step)(editor);
            states.append(describe(editor.form.document()));
        }
        // The document already is in the last state, so the walk starts at the one before it: 3,
        // 2, 1, 0. The index is signed, which lets the loop end by going below zero.
        for (qsizetype i = states.size() - 2; i >= 0; --i) {
            editor.action("mnuUndo")->trigger();
            QCOMPARE(describe(editor.form.document()), states[i]);
        }
        QVERIFY(!editor.action("mnuUndo")->isEnabled());
        // Starts at 1, because the first Redo leads from states[0] to states[1].
        for (qsizetype i = 1; i < states.size(); ++i) {
            editor.action("mnuRedo")->trigger();
            QCOMPARE(describe(editor.form.document()), states[i]);
        }
        QCOMPARE(editor.responder.pending(), 0);
    }

    void editThatChangesNothingIsNoStep_data()
    {
        // The command is the object name of a button or of a menu action; the test works out which
        // of the two it is.
        QTest::addColumn<QString>("command");
        QTest::newRow("Edit, OK unchanged") << "modify";
        QTest::newRow("Edit Checklist, OK unchanged") << "mnuRenameChecklist";
        QTest::newRow("Rename Aircraft to its name") << "mnuRenameAircraft";
        QTest::newRow("Author Information, OK unchanged") << "mnuAuthor";
    }
    void editThatChangesNothingIsNoStep()
    {
        QFETCH(QString, command);
        Editor editor(document(), {QStringLiteral("Ann"), QString(), QString()});
        // OK is clicked without touching a field, so the dialog hands back the values it was
        // opened with.
        editor.responder.expect(command,
                                [](QDialog& dialog) { control<QPushButton>(dialog, "OK")->click(); });
        // A null result from button() means that the command belongs to a menu action.
        if (QPushButton* button = editor.button(qPrintable(command)))
            button->click();
        else
            editor.action(qPrintable(command))->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(!editor.action("mnuUndo")->isEnabled());
        QVERIFY(!editor.form.document().dirty());
    }

    // Organize marks the document changed even when nothing moved, as it always did, yet
    // leaves nothing to undo.
    void organizeWithoutAMoveIsNoStep()
    {
        Editor editor(document());
        editor.responder.expectDialog<frmOrganize>(
            [](frmOrganize& dialog) { control<QPushButton>(dialog, "OK")->click(); });
        editor.action("mnuOrganize")->trigger();
        QVERIFY(editor.form.document().dirty());
        QVERIFY(!editor.action("mnuUndo")->isEnabled());
    }

    // That mark outlives Undo and Redo of the edits before it, so Close still asks; a save
    // clears it.
    void organizeWithoutAMoveStaysChanged()
    {
        Editor editor(document());
        // Puts one real step in the history before the Organize that moves nothing. Undoing that
        // step would otherwise take the document back to an unchanged state.
        edits().at(QStringLiteral("Rename Aircraft"))(editor);
        editor.responder.expectDialog<frmOrganize>(
            [](frmOrganize& dialog) { control<QPushButton>(dialog, "OK")->click(); });
        editor.action("mnuOrganize")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        editor.action("mnuUndo")->trigger();
        QVERIFY(editor.form.document().dirty());
        editor.action("mnuRedo")->trigger();
        editor.action("mnuUndo")->trigger();
        QVERIFY(editor.form.document().dirty());
        // The prompt appearing at all is what is tested, as it depends on the dirty mark. Cancel
        // keeps the document open for the rest of the test. The cast isn't checked at run time, so
        // the dialog answered here must be a message box.
        editor.responder.expect(QStringLiteral("save prompt"), [](QDialog& dialog) {
            static_cast<QMessageBox&>(dialog).button(QMessageBox::Cancel)->click();
        });
        editor.action("mnuClose")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(editor.form.document().isLoaded());

        // The saved point is set while the rename is undone. Redo and Undo then leave that point
        // and return to it, and the document must count as unchanged there.
        editor.context().history().markSaved();
        QVERIFY(!editor.form.document().dirty());
        editor.action("mnuRedo")->trigger();
        editor.action("mnuUndo")->trigger();
        QVERIFY(!editor.form.document().dirty());
    }

    // Undo of a step that added the checklist on show shows the one that was on show before the
    // step; one added while another is on show leaves that one on show.
    void undoOfAnAddedChecklistShowsTheOneBefore_data()
    {
        // An empty chosenSince means that the user stays on the added checklist. The rows are the
        // challenges expected after Undo, links in their displayed form.
        QTest::addColumn<QString>("shownBefore");
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("chosenSince");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("Add Checklist, on show") << "Takeoff"
                                                << "mnuAdd"
                                                << "" << QStringList{"Lights"};
        QTest::newRow("Duplicate Checklist, on show") << "Takeoff"
                                                      << "mnuDuplicate"
                                                      << "" << QStringList{"Lights"};
        // Landing was on show before the step and Preflight was chosen after it: Undo has to keep
        // Preflight and not go back to Landing.
        QTest::newRow("Add Checklist, another chosen since")
            << "Landing"
            << "mnuAdd"
            << "Preflight" << QStringList{"Fuel", "<link=\"Takeoff\">", "Flaps"};
        QTest::newRow("Duplicate Checklist, another chosen since") << "Preflight"
                                                                   << "mnuDuplicate"
                                                                   << "Takeoff" << QStringList{"Lights"};
    }
    void undoOfAnAddedChecklistShowsTheOneBefore()
    {
        QFETCH(QString, shownBefore);
        QFETCH(QString, command);
        QFETCH(QString, chosenSince);
        QFETCH(QStringList, rows);
        Editor editor(document());
        choose(editor, shownBefore);
        // Only Add Checklist asks for a name here. An answer queued for Duplicate would stay
        // pending and fail the check below.
        if (command == QLatin1String("mnuAdd"))
            answerName(editor.responder, QStringLiteral("Shutdown"));
        editor.action(qPrintable(command))->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        // Makes sure that the added checklist really is on show, as the rows of this test take for
        // granted.
        QVERIFY(editor.form.view().currentChecklistName() != shownBefore);
        if (!chosenSince.isEmpty())
            choose(editor, chosenSince);
        const QString shown = chosenSince.isEmpty() ? shownBefore : chosenSince;

        editor.action("mnuUndo")->trigger();
        QCOMPARE(editor.form.view().currentChecklistName(), shown);
        QCOMPARE(editor.challenges(), rows);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(0));
        verifyListsFollowTheDocument(editor);
        // Row 0 is selected, so moving up is not possible, and moving down is only when there is a
        // second row: Preflight with three rows enables it, Takeoff with one does not.
        QStringList enabled{"add", "remove", "modify"};
        if (rows.size() > 1)
            enabled.append(QStringLiteral("moveDown"));
        QCOMPARE(editor.enabledButtons(), enabled);
        QVERIFY(editor.action("mnuDuplicate")->isEnabled());
    }

    // A link to a missing checklist that the user creates on the spot: one step, named after the
    // line, that Undo takes back whole and Redo makes again.
    void linkThatCreatesItsChecklistIsOneStep_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("step");
        QTest::newRow("added line") << "add"
                                    << "Add Check Item";
        QTest::newRow("edited line") << "modify"
                                     << "Edit Check Item";
    }
    void linkThatCreatesItsChecklistIsOneStep()
    {
        QFETCH(QString, command);
        QFETCH(QString, step);
        Editor editor(document());
        // Row 2 is the last one, so the new link ends up last with either command, as an added row
        // or in place of Flaps, and one check on last() fits both.
        editor.form.view().selectRow(DisplayRow(2));
        const QString before = describe(editor.form.document());
        const QStringList shownBefore = screen(editor);
        // Three dialogs are answered in the order in which they come up: the line itself, the
        // question whether to create the checklist, and the name of that checklist.
        answerItem(editor.responder, CheckitemKind::Link, QStringLiteral("Climb"));
        editor.responder.expect(QStringLiteral("create the checklist?"), [](QDialog& dialog) {
            static_cast<QMessageBox&>(dialog).button(QMessageBox::Yes)->click();
        });
        answerName(editor.responder, QStringLiteral("Climb"));
        editor.button(qPrintable(command))->click();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.itemsOf(QStringLiteral("Preflight")).last(), QStringLiteral("Climb|COMPLETE"));
        QVERIFY(editor.comboEntries().contains(QStringLiteral("Climb")));
        const QString after = describe(editor.form.document());
        const QStringList shownAfter = screen(editor);
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo ") + step);

        editor.action("mnuUndo")->trigger();
        // One Undo must remove both the line's change and the checklist Climb. Undo being disabled
        // afterwards shows that the creation didn't leave a step of its own.
        QCOMPARE(describe(editor.form.document()), before);
        QVERIFY(!editor.action("mnuUndo")->isEnabled());
        QCOMPARE(editor.action("mnuRedo")->text(), QStringLiteral("&Redo ") + step);
        QCOMPARE(screen(editor), shownBefore);

        editor.action("mnuRedo")->trigger();
        QCOMPARE(describe(editor.form.document()), after);
        QCOMPARE(screen(editor), shownAfter);
    }

    // Edit confirmed unchanged on a link whose checklist a file left out: creating it is the
    // line's step, and the line stays on show.
    void unchangedLinkThatCreatesItsChecklist()
    {
        auto doc = std::make_unique<Checklists>();
        // The link names Climb, but no such checklist is added, so confirming the line leads to
        // the question whether to create it.
        addChecklist(*doc, QStringLiteral("Preflight"),
                     {{CheckitemKind::CR, "Fuel", "ON"}, {CheckitemKind::Link, "Climb", "COMPLETE"}});
        Editor editor(std::move(doc));
        editor.form.view().selectRow(DisplayRow(1));
        const QString before = describe(editor.form.document());
        editor.responder.expectDialog<frmNewItem>(
            [](frmNewItem& dialog) { control<QPushButton>(dialog, "OK")->click(); });
        editor.responder.expect(QStringLiteral("create the checklist?"), [](QDialog& dialog) {
            static_cast<QMessageBox&>(dialog).button(QMessageBox::Yes)->click();
        });
        answerName(editor.responder, QStringLiteral("Climb"));
        editor.button("modify")->click();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "Preflight", "Climb"}));
        // Creating Climb adds it to the chooser but must not switch the window to it: Preflight
        // and the edited row 1 stay on show.
        QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("Preflight"));
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(1));
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo Edit Check Item"));
        editor.action("mnuUndo")->trigger();
        QCOMPARE(describe(editor.form.document()), before);
        QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("Preflight"));
        QVERIFY(!editor.action("mnuUndo")->isEnabled());
    }

    void newAndCloseStartAnEmptyHistory_data()
    {
        QTest::addColumn<bool>("close");
        QTest::newRow("New") << false;
        QTest::newRow("Close") << true;
    }
    void newAndCloseStartAnEmptyHistory()
    {
        QFETCH(bool, close);
        Editor editor(document());
        // The history is filled first, and Redo is checked to be enabled, so that the empty
        // history at the end can only come from New or Close.
        edits().at(QStringLiteral("Remove Check Item"))(editor);
        editor.action("mnuUndo")->trigger();
        QVERIFY(editor.action("mnuRedo")->isEnabled());
        // Leaves the document changed and with a step to undo, so the save prompt comes up in both
        // cases. No lets the command go ahead without saving.
        edits().at(QStringLiteral("Rename Aircraft"))(editor);
        editor.responder.expect(QStringLiteral("save prompt"), [](QDialog& dialog) {
            static_cast<QMessageBox&>(dialog).button(QMessageBox::No)->click();
        });
        if (close)
            editor.action("mnuClose")->trigger();
        else
            editor.newDocument(QStringLiteral("Beech"));
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(!editor.action("mnuUndo")->isEnabled());
        QVERIFY(!editor.action("mnuRedo")->isEnabled());
        // A new document is dirty from the start, and stays so when its first edit is undone.
        if (!close) {
            edits().at(QStringLiteral("Add Checklist"))(editor);
            editor.action("mnuUndo")->trigger();
            QVERIFY(editor.form.document().dirty());
        }
    }
};

// Supplies main() with the application object that widgets need. The moc include after it is
// required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUndoRedo)
#include "tst_undoredo.moc"
