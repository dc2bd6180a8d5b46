/*
 * Drives the editor's checklist, aircraft and author commands through a real form and checks what
 * they leave in the document, the chooser and the list of rows. Each test builds an Editor around
 * a small document, queues on its responder the reply to the dialog or message it expects, and
 * then triggers a menu action or chooses an entry. The reply has to be queued first, because the
 * dialog opens while the action runs. Chooser entry 0 is "(new)", entries from 1 on are checklists
 * and -1 means none is chosen, while rows and zorders count from 0.
 */
#include "editing/MultiLineTextBox.h"
#include "editing/WrapCheckBox.h"
#include "editing/frmAuthor.h"
#include "editing/frmNew.h"
#include "editing/frmOrganize.h"
#include "mainwindow/ChecklistItemModel.h"
#include "mainwindow/ChecklistView.h"
#include "model/Limits.h"
#include "model/Lookups.h"
#include "support/Controls.h"
#include "support/Documents.h"
#include "support/Editor.h"
#include "support/Lists.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

// A: links to C twice (lines 2 and 3); B: empty; C: links to itself on line 1.
std::unique_ptr<Checklists> linkedDocument()
{
    auto doc = std::make_unique<Checklists>();
    doc->aircraft = QStringLiteral("Test");
    addChecklist(*doc, QStringLiteral("A"),
                 {{CheckitemKind::CR, "Fuel", "ON"},
                  {CheckitemKind::Link, "C", "COMPLETE"},
                  {CheckitemKind::Link, "C", "COMPLETE"},
                  {CheckitemKind::Link, "c", "COMPLETE"}},
                 {0, 2, 1, 3});
    addChecklist(*doc, QStringLiteral("B"));
    addChecklist(*doc, QStringLiteral("C"), {{CheckitemKind::Link, "C", "COMPLETE"}});
    return doc;
}

// Queues a reply for the next frmNew dialog. It has to be called before the command that opens the
// dialog, and a later pending() of 0 shows that the dialog did open.
void cancelName(ScriptedResponder& responder)
{
    responder.expectDialog<frmNew>([](frmNew& dialog) { control<QPushButton>(dialog, "Cancel")->click(); });
}

// Walks the document in collection order, not in the order shown, so a test can see that a zorder
// changed while the checklist kept its place in the collection.
QStringList zordersOf(const Checklists& document)
{
    QStringList text;
    for (const auto& checklist : document)
        text.append(checklist->key + QLatin1Char('=') + QString::number(checklist->zorder));
    return text;
}

} // namespace

class TestChecklistCommands : public QObject
{
    Q_OBJECT
private slots:
    // Adds a second "B" to show that a name in use is accepted. The new checklist is the fourth,
    // so its zorder is 3 and its chooser entry 4.
    void addChecklistGoesLastAndIsChosen()
    {
        Editor editor(linkedDocument());
        answerName(editor.responder, QStringLiteral("B"), QStringLiteral("b.wav"), true);
        editor.action("mnuAdd")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "A", "B", "C", "B"}));
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(4));
        QVERIFY(editor.form.document().dirty());
        const Checklist& added = editor.form.document().checklists().Item(4);
        QCOMPARE(added.zorder, qint16(3));
        QCOMPARE(added.sound, QStringLiteral("b.wav"));
        QVERIFY(added.separator);
        // A new checklist has no item collection at all, not an empty one, so code that reads
        // items has to allow for null.
        QVERIFY(!added.items);
        // A second checklist of a name in use: lookups reach the first, which is empty too.
        QCOMPARE(editor.challenges(), QStringList());
    }

    void cancelledAddLeavesNoChecklistChosen_data()
    {
        QTest::addColumn<bool>("fromNewEntry");
        QTest::newRow("menu") << false;
        QTest::newRow("(new) entry") << true;
    }
    // Both ways to start an add end with nothing chosen after Cancel, although the form opens with
    // the first checklist on show. The menu action does not go back to that checklist either.
    void cancelledAddLeavesNoChecklistChosen()
    {
        QFETCH(bool, fromNewEntry);
        Editor editor(linkedDocument());
        cancelName(editor.responder);
        if (fromNewEntry)
            editor.form.view().selectChecklistEntry(ChooserEntry(0));
        else
            editor.action("mnuAdd")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(-1));
        QCOMPARE(editor.challenges(), QStringList());
        QCOMPARE(editor.enabledButtons(), QStringList());
        QVERIFY(!editor.form.document().dirty());
        // Remove needs a chosen checklist, so it goes off together with the buttons.
        QVERIFY(!editor.action("mnuRemove")->isEnabled());
    }

    // A checklist file holds at most 32767 checklists; a 32768th would be saved into a file that
    // no longer opens, with a zorder that wrapped.
    void addAtTheChecklistLimit_data()
    {
        QTest::addColumn<int>("checklists");
        QTest::addColumn<bool>("fromNewEntry");
        // The rows stand on both sides of the limit: 32766 checklists leave room for one more,
        // 32767 leave none. Both ways to add are tried, because a refusal leaves a different
        // choice behind in each.
        QTest::newRow("menu, the 32767th checklist") << maxElementCount - 1 << false;
        QTest::newRow("menu, a 32768th is refused") << maxElementCount << false;
        QTest::newRow("(new) entry, the 32767th checklist") << maxElementCount - 1 << true;
        QTest::newRow("(new) entry, a 32768th is refused") << maxElementCount << true;
    }
    void addAtTheChecklistLimit()
    {
        QFETCH(int, checklists);
        QFETCH(bool, fromNewEntry);
        auto doc = std::make_unique<Checklists>();
        doc->aircraft = QStringLiteral("Test");
        for (int i = 0; i < checklists; ++i)
            addChecklist(*doc, QStringLiteral("L%1").arg(i), {{CheckitemKind::CR, "Fuel", "ON"}});
        Editor editor(std::move(doc));
        // Starts from an unchanged document, so that the dirty flag checked below can only come
        // from the add.
        editor.form.document().setDirty(false);
        // Entry 2 is "L1", since entry 1 is "L0". A checklist other than the first shows whether a
        // refusal from the menu keeps the choice or falls back to the start.
        editor.form.view().selectChecklistEntry(ChooserEntry(2));
        // Decides which reply is queued: a name dialog when there is room, an error message when
        // there is not. The wrong one of the two would stay pending.
        const bool added = checklists < maxElementCount;
        if (added)
            answerName(editor.responder, QStringLiteral("Last"));
        else
            editor.responder.expectMessage(
                QStringLiteral("The aircraft already has 32767 checklists, the most that "
                               "a checklist file can hold. No checklist can be added."),
                QStringLiteral("Add Checklist"), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        if (fromNewEntry)
            editor.form.view().selectChecklistEntry(ChooserEntry(0));
        else
            editor.action("mnuAdd")->trigger();

        QCOMPARE(editor.responder.pending(), 0);
        const Checklists& document = editor.form.document().checklists();
        QCOMPARE(document.Count(), added ? checklists + 1 : checklists);
        // The chooser has one entry more than the document has checklists, for "(new)".
        QCOMPARE(editor.comboEntries().size(), document.Count() + 1);
        QCOMPARE(editor.form.document().dirty(), added);
        if (added) {
            // With 32766 checklists before the add, the new one is number 32767 and gets zorder
            // 32766, which still fits a qint16, whose highest value is 32767.
            QCOMPARE(document.Item(document.Count()).zorder, qint16(maxElementCount - 1));
            QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("Last"));
        } else if (fromNewEntry) {
            // Choosing "(new)" has already left "L1", so after the refusal no checklist is chosen
            // and no rows are shown.
            QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(-1));
            QCOMPARE(editor.challenges(), QStringList());
        } else {
            // The menu action never moved the chooser, so "L1" and its single row stay as they
            // were.
            QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("L1"));
            QCOMPARE(editor.challenges(), QStringList({"Fuel"}));
        }
    }

    void newEntryAddsAndShowsTheChecklist()
    {
        Editor editor(linkedDocument());
        answerName(editor.responder, QStringLiteral("D"));
        editor.form.view().selectChecklistEntry(ChooserEntry(0));
        QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("D"));
        // An empty checklist has no row to act on, which leaves "add" as the only button enabled.
        QCOMPARE(editor.enabledButtons(), QStringList({"add"}));
    }

    void referencedChecklistIsKept_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("message");
        // The scan takes checklists and items in collection order: A's second item (line 3)
        // comes before its third (line 2).
        QTest::newRow("linked from another checklist")
            << 3
            << "The checklist 'C' is referenced by another checklist and cannot be deleted.\r\n\r\n"
               "(Check Item 3 of Checklist 'A')";
    }
    // Removing a checklist that a link points to is refused before anything changes: the count,
    // the dirty flag and the choice all stay. The message counts lines as shown, from 1, so A's
    // second item with zorder 2 is reported as Check Item 3.
    void referencedChecklistIsKept()
    {
        QFETCH(int, entry);
        QFETCH(QString, message);
        Editor editor(linkedDocument());
        editor.form.view().selectChecklistEntry(ChooserEntry(entry));
        editor.responder.expectMessage(message, QStringLiteral("Remove Checklist"), QMessageBox::Critical,
                                       QMessageBox::Ok, QMessageBox::Ok);
        editor.action("mnuRemove")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.document().checklists().Count(), 3);
        QVERIFY(!editor.form.document().dirty());
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(entry));
    }

    // A link from a checklist to itself blocks its removal like any other link. The test chooses
    // nothing first, because the form opens on the first checklist, here "Loop".
    void selfReferenceNamesItself()
    {
        auto doc = std::make_unique<Checklists>();
        addChecklist(*doc, QStringLiteral("Loop"),
                     {{CheckitemKind::CR, "x", "y"}, {CheckitemKind::Link, "Loop", "COMPLETE"}});
        Editor editor(std::move(doc));
        editor.responder.expectMessage(
            QStringLiteral("The checklist 'Loop' is referenced by another checklist and "
                           "cannot be deleted.\r\n\r\n(Check Item 2 of Checklist 'Loop')"),
            QStringLiteral("Remove Checklist"), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        editor.action("mnuRemove")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
    }

    // Removes the checklist shown at the start, "First". The zorders of the others close up from 1
    // and 2 to 0 and 1, so they stay a run without gaps, and no neighbour is chosen in place of
    // the removed one.
    void removeRenumbersAndChoosesNothing()
    {
        auto doc = std::make_unique<Checklists>();
        for (const char* name : {"First", "Second", "Third"})
            addChecklist(*doc, QString::fromLatin1(name), {{CheckitemKind::CR, "x", "y"}});
        Editor editor(std::move(doc));
        editor.action("mnuRemove")->trigger();
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "Second", "Third"}));
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(-1));
        QCOMPARE(editor.challenges(), QStringList());
        QCOMPARE(zordersOf(editor.form.document().checklists()), QStringList({"Second=0", "Third=1"}));
        QVERIFY(editor.form.document().dirty());
        QVERIFY(!editor.action("mnuRemove")->isEnabled());
    }

    // Renames "C" to "c", a change of case only, which still counts as a rename. Links follow it
    // both in the checklist on show and in checklist A, which is not shown.
    void renameCarriesExactLinks()
    {
        Editor editor(linkedDocument());
        editor.form.view().selectChecklistEntry(ChooserEntry(3));
        // The same dialog class serves checklists and the aircraft, so the field for the name is
        // called "aircraft" here too. A failed QCOMPARE returns from this lambda only, before OK
        // is clicked.
        editor.responder.expectDialog<frmNew>([](frmNew& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Checklist"));
            QCOMPARE(control<QLineEdit>(dialog, "aircraft")->text(), QStringLiteral("C"));
            control<QLineEdit>(dialog, "aircraft")->setText(QStringLiteral("c"));
            control<QPushButton>(dialog, "OK")->click();
        });
        // Starts recording after C has been chosen, so the log holds just what the rename does to
        // the model and not the rows loaded by the choice.
        const ModelChanges changes(*editor.form.view().items());
        editor.action("mnuRenameChecklist")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "A", "B", "c"}));
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(3));
        // The checklist on show links to itself: its row follows at once, and is repainted.
        QCOMPARE(editor.challenges(), QStringList({"<link=\"c\">"}));
        // One change over rows 0 to 0 means that the row was updated in place. A reload of the
        // whole list would be logged differently.
        QCOMPARE(changes.log, QStringList({"changed 0-0"}));
        QCOMPARE(editor.itemsOf("A"), QStringList({"Fuel|ON", "c|COMPLETE", "c|COMPLETE", "c|COMPLETE"}));
        QVERIFY(editor.form.document().dirty());
    }

    void editChecklistDetails_data()
    {
        QTest::addColumn<QString>("sound");
        QTest::addColumn<bool>("separator");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("nothing changed") << "" << false << false;
        QTest::newRow("sound only") << "c.wav" << false << true;
        QTest::newRow("separator only") << "" << true << true;
    }
    // Confirms the dialog with the name left at "C" and varies the other two fields. OK alone does
    // not make the document dirty; a differing sound or separator does.
    void editChecklistDetails()
    {
        QFETCH(QString, sound);
        QFETCH(bool, separator);
        QFETCH(bool, dirty);
        Editor editor(linkedDocument());
        editor.form.view().selectChecklistEntry(ChooserEntry(3));
        answerName(editor.responder, QStringLiteral("C"), sound, separator);
        editor.action("mnuRenameChecklist")->trigger();
        QCOMPARE(editor.form.document().dirty(), dirty);
        const Checklist& checklist = *editor.form.selectedChecklist();
        QCOMPARE(checklist.sound, sound);
        QCOMPARE(checklist.separator, separator);
        // The name did not change, so the links in A must still read "C".
        QCOMPARE(editor.itemsOf("A").at(1), QStringLiteral("C|COMPLETE"));
    }

    void renameAircraft_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("same name") << "Test" << false;
        QTest::newRow("case differs") << "test" << true;
    }
    // Names are compared with case, so "Test" to "test" is a change, while confirming the same
    // name leaves the document clean of changes.
    void renameAircraft()
    {
        QFETCH(QString, name);
        QFETCH(bool, dirty);
        Editor editor(linkedDocument());
        const QString title = editor.form.windowTitle();
        editor.responder.expectDialog<frmNew>([=](frmNew& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Aircraft"));
            QCOMPARE(control<QLineEdit>(dialog, "aircraft")->text(), QStringLiteral("Test"));
            control<QLineEdit>(dialog, "aircraft")->setText(name);
            control<QPushButton>(dialog, "OK")->click();
        });
        editor.action("mnuRenameAircraft")->trigger();
        QCOMPARE(editor.form.document().dirty(), dirty);
        QCOMPARE(editor.form.document().aircraft(), name);
        // The aircraft name can be read from the document and from its checklists, and a rename
        // has to keep the two equal.
        QCOMPARE(editor.form.document().checklists().aircraft, name);
        QCOMPARE(editor.form.findChild<QLabel*>("aircraftName")->text(), QStringLiteral("Aircraft: ") + name);
        QCOMPARE(editor.form.windowTitle(), title);
    }

    // Moves checklists twice in the dialog, to show that the choice follows the checklist and not
    // its position. Each item carries its checklist's name, so the rows tell which one is on show.
    void organizeReordersAndKeepsTheChosenChecklist()
    {
        auto doc = std::make_unique<Checklists>();
        for (const char* name : {"A", "B", "C"})
            addChecklist(*doc, QString::fromLatin1(name), {{CheckitemKind::CR, name, "x"}});
        Editor editor(std::move(doc));
        editor.form.view().selectChecklistEntry(ChooserEntry(2));

        editor.responder.expectDialog<frmOrganize>([](frmOrganize& dialog) {
            // Row 2 is C. Two moves take the order from A, B, C through A, C, B to C, A, B; at the
            // top, moveUp has to go off.
            control<QListWidget>(dialog, "boxChecklists")->setCurrentRow(2);
            control<QPushButton>(dialog, "moveUp")->click();
            control<QPushButton>(dialog, "moveUp")->click();
            QVERIFY(!control<QPushButton>(dialog, "moveUp")->isEnabled());
            control<QPushButton>(dialog, "OK")->click();
        });
        editor.action("mnuOrganize")->trigger();
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "C", "A", "B"}));
        // B was entry 2 and is entry 3 now. Keeping the old entry number would show A.
        QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("B"));
        QCOMPARE(editor.challenges(), QStringList({"B"}));
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(0));
        QVERIFY(editor.form.document().dirty());

        editor.responder.expectDialog<frmOrganize>([](frmOrganize& dialog) {
            // The dialog now lists C, A, B, so row 2 is B and one move gives C, B, A.
            control<QListWidget>(dialog, "boxChecklists")->setCurrentRow(2);
            control<QPushButton>(dialog, "moveUp")->click();
            control<QPushButton>(dialog, "OK")->click();
        });
        editor.action("mnuOrganize")->trigger();
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "C", "B", "A"}));
        // The collection still runs A, B, C: organizing rewrites the zorders and does not move the
        // checklists, so collection positions stay valid.
        QCOMPARE(zordersOf(editor.form.document().checklists()), QStringList({"A=2", "B=1", "C=0"}));
    }

    // OK marks the document dirty even when no checklist was moved; the dialog's result is not
    // compared with the order before. With nothing chosen, nothing becomes chosen.
    void organizeWithoutMovesStillChanges()
    {
        Editor editor(linkedDocument());
        editor.form.view().selectChecklistEntry(ChooserEntry(-1));
        editor.responder.expectDialog<frmOrganize>(
            [](frmOrganize& dialog) { control<QPushButton>(dialog, "OK")->click(); });
        editor.action("mnuOrganize")->trigger();
        QVERIFY(editor.form.document().dirty());
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(-1));
    }

    void authorInformation_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("eMail");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QString>("stored");
        QTest::newRow("unchanged") << "Ann"
                                   << "ann@example.org"
                                   << "" << true << false << "Ann|ann@example.org|";
        QTest::newRow("case of a letter") << "ann"
                                          << "ann@example.org"
                                          << "" << true << true << "ann|ann@example.org|";
        QTest::newRow("lines in the description") << "Ann"
                                                  << ""
                                                  << "one\r\ntwo" << true << true << "Ann||one\r\ntwo";
        QTest::newRow("cancelled") << "Bob"
                                   << ""
                                   << "" << false << false << "Ann|ann@example.org|";
    }
    // Opens the dialog on a filled author block and then confirms or cancels. Confirming equal
    // values is no change, a change of case is one, and Cancel drops whatever was typed.
    void authorInformation()
    {
        QFETCH(QString, author);
        QFETCH(QString, eMail);
        QFETCH(QString, description);
        QFETCH(bool, confirm);
        QFETCH(bool, dirty);
        QFETCH(QString, stored);
        Editor editor(linkedDocument(),
                      {QStringLiteral("Ann"), QStringLiteral("ann@example.org"), QString()});
        editor.responder.expectDialog<frmAuthor>([=](frmAuthor& dialog) {
            QCOMPARE(control<QLineEdit>(dialog, "Author")->text(), QStringLiteral("Ann"));
            QCOMPARE(control<QLineEdit>(dialog, "eMail")->text(), QStringLiteral("ann@example.org"));
            QVERIFY(control<QPushButton>(dialog, "OK")->isEnabled());
            control<QLineEdit>(dialog, "Author")->setText(author);
            control<QLineEdit>(dialog, "eMail")->setText(eMail);
            control<MultiLineTextBox>(dialog, "Description")->setText(description);
            (confirm ? control<QPushButton>(dialog, "OK") : control<QPushButton>(dialog, "Cancel"))->click();
        });
        editor.action("mnuAuthor")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.document().dirty(), dirty);
        const Prologue& prologue = editor.form.document().prologue();
        // Comparing the stored text as one string also catches a value that ended up in the wrong
        // field, and the description keeps its line break as CR LF.
        QCOMPARE(prologue.Author + QLatin1Char('|') + prologue.eMail + QLatin1Char('|') +
                     prologue.Description,
                 stored);
    }

    // Without an author the dialog cannot be confirmed: an e-mail address alone leaves OK
    // disabled. Cancelling then leaves the block equal to a default Prologue.
    void cancelledAuthorBlockStaysEmpty()
    {
        Editor editor(linkedDocument());
        editor.responder.expectDialog<frmAuthor>([](frmAuthor& dialog) {
            QVERIFY(!control<QPushButton>(dialog, "OK")->isEnabled());
            control<QLineEdit>(dialog, "eMail")->setText(QStringLiteral("only@example.org"));
            QVERIFY(!control<QPushButton>(dialog, "OK")->isEnabled());
            control<QPushButton>(dialog, "Cancel")->click();
        });
        editor.action("mnuAuthor")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(sameAuthor(editor.form.document().prologue(), Prologue()));
        QVERIFY(!editor.form.document().dirty());
    }
};

// Supplies main(), which creates the application object that the widgets need. The moc include
// below is needed because the class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestChecklistCommands)
#include "tst_checklistcommands.moc"
