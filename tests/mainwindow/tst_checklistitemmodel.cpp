/*
 * Checks a ChecklistItemModel by itself, with no window or list around it. The tests fill a
 * Checklists document through addChecklist, hand one of its checklists to setChecklist, and
 * compare the rows' texts, keys and logged signals with fixed expectations. The model refers to
 * the checklist and items where they lie in the document, so the document is declared first and
 * outlives the model. Edits are reported to the model row by row with insertItem, changeItem and
 * removeItem, and ModelChanges records what the model then signals.
 */
#include "mainwindow/ChecklistItemModel.h"
#include "support/Documents.h"
#include "support/Lists.h"

#include <QAbstractItemModelTester>
#include <QTest>

namespace {

// Reads through index() and data(), the same way a view gets its texts, so the result is in
// display order. A model without rows gives an empty list.
QStringList displayTexts(const ChecklistItemModel& model, int role = Qt::DisplayRole)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts.append(model.index(row).data(role).toString());
    return texts;
}

// Four items added in the reverse of their display order: keys CI0..CI3, rows CI3..CI0.
Checklist& reversedChecklist(Checklists& document)
{
    // The item added first, D, gets key CI0 and stands on row 3, while A, added last, gets CI3 and
    // stands on row 0. A test that mixed up collection order and row order would therefore fail on
    // this document.
    return addChecklist(document, QStringLiteral("Preflight"),
                        {{CheckitemKind::CR, "D", "4"},
                         {CheckitemKind::CR, "C", "3"},
                         {CheckitemKind::CR, "B", "2"},
                         {CheckitemKind::CR, "A", "1"}},
                        {3, 2, 1, 0});
}

} // namespace

// QTest carries the column's values through the meta-type system, which has to know the enum. The
// macro must stand outside any namespace and before the first use of the type in a column.
Q_DECLARE_METATYPE(CheckitemKind)

class TestChecklistItemModel : public QObject
{
    Q_OBJECT
private slots:
    void rowOfEachKind_data()
    {
        QTest::addColumn<CheckitemKind>("kind");
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("response");
        QTest::addColumn<QString>("shown");
        QTest::newRow("challenge and response") << CheckitemKind::CR << "Flaps"
                                                << "UP"
                                                << "Flaps";
        QTest::newRow("link") << CheckitemKind::Link << "Takeoff"
                              << "COMPLETE"
                              << "<link=\"Takeoff\">";
        // The quotes inside the name are passed on as they are, neither doubled nor escaped.
        QTest::newRow("link with a quote") << CheckitemKind::Link << "A \"B\""
                                           << "COMPLETE"
                                           << "<link=\"A \"B\"\">";
        QTest::newRow("pause") << CheckitemKind::Pause << "STOP UNTIL"
                               << "Transition Level/FL180"
                               << "STOP UNTIL";
        QTest::newRow("condition") << CheckitemKind::Query << "Aircraft Is Powered"
                                   << "Engine Failure"
                                   << "Aircraft Is Powered";
        QTest::newRow("line break") << CheckitemKind::Break << "Engine Failure"
                                    << ""
                                    << "Engine Failure";
        // Texts made of blanks alone are not trimmed or replaced: two blanks in, two blanks out.
        QTest::newRow("blank texts kept") << CheckitemKind::CR << "  "
                                          << " "
                                          << "  ";
    }
    void rowOfEachKind()
    {
        QFETCH(CheckitemKind, kind);
        QFETCH(QString, challenge);
        QFETCH(QString, response);
        QFETCH(QString, shown);
        Checklists document;
        const Checklist& checklist =
            addChecklist(document, QStringLiteral("Only"), {{kind, challenge, response, "n"}});
        ChecklistItemModel model;
        model.setChecklist(&checklist);
        QCOMPARE(model.rowCount(), 1);
        const QModelIndex row = model.index(0);
        QCOMPARE(row.data(Qt::DisplayRole).toString(), shown);
        QCOMPARE(row.data(ChecklistItemModel::ResponseRole).toString(), response);
        QCOMPARE(row.data(ChecklistItemModel::KeyRole).toString(), QStringLiteral("CI0"));
        QCOMPARE(keyAt(model, 0), QStringLiteral("CI0"));
        // Rows count from 0 but the collection's Item() counts from 1, so row 0 is Item(1) here.
        // Comparing addresses proves that the model hands out the document's own item and not a
        // copy.
        QCOMPARE(model.itemAt(0), &checklist.items->Item(1));
        // Without a value for the edit role and without the editable flag, a view has no text to
        // edit and opens no editor on a row.
        QVERIFY(!row.data(Qt::EditRole).isValid());
        QVERIFY(!(model.flags(row) & Qt::ItemIsEditable));
    }

    void rowsFollowZorder()
    {
        Checklists document;
        const Checklist& checklist = reversedChecklist(document);
        ChecklistItemModel model;
        // Attached before setChecklist so that the tester also watches the reset that fills the
        // model. A broken model contract is then reported as a failure of this test.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setChecklist(&checklist);
        QCOMPARE(displayTexts(model), QStringList({"A", "B", "C", "D"}));
        QCOMPARE(displayTexts(model, ChecklistItemModel::ResponseRole), QStringList({"1", "2", "3", "4"}));
        QCOMPARE(itemKeys(model), QStringList({"CI3", "CI2", "CI1", "CI0"}));
        // Four items give rows 0 to 3. A row just past the end or before the start yields an empty
        // key, and index() yields an invalid index.
        QCOMPARE(keyAt(model, 4), QString());
        QCOMPARE(keyAt(model, -1), QString());
        QVERIFY(!model.index(4).isValid());
    }

    void noItemsNoRows_data()
    {
        QTest::addColumn<bool>("checklist");
        QTest::newRow("no checklist") << false;
        QTest::newRow("a checklist without item collection") << true;
    }
    void noItemsNoRows()
    {
        QFETCH(bool, checklist);
        Checklists document;
        const Checklist& empty = addChecklist(document, QStringLiteral("Empty"));
        // Without item specs addChecklist leaves the item collection null, a state apart from an
        // empty collection, and the model has to cope with it.
        QVERIFY(!empty.items);
        ChecklistItemModel model;
        // Filling the model with four rows first makes the next call clear something; on a fresh
        // model a row count of 0 would prove nothing.
        model.setChecklist(&reversedChecklist(document));
        model.setChecklist(checklist ? &empty : nullptr);
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(itemKeys(model).isEmpty());
        QCOMPARE(model.checklist(), checklist ? &empty : nullptr);
    }

    void choosingAChecklistResetsOnce()
    {
        Checklists document;
        const Checklist& first = reversedChecklist(document);
        const Checklist& second =
            addChecklist(document, QStringLiteral("Other"), {{CheckitemKind::CR, "X", "Y"}});
        ChecklistItemModel model;
        model.setChecklist(&first);
        // The recorder is attached after the first checklist is set, so its log holds the second
        // setChecklist alone.
        ModelChanges changes(model);
        model.setChecklist(&second);
        QCOMPARE(changes.log, QStringList({"reset"}));
        QCOMPARE(displayTexts(model), QStringList({"X"}));
    }

    // Each change of the checklist is reported for its own rows, never as a reset, and a
    // persistent index (the selection's) stays on its item.
    void changesTouchOnlyTheirRows_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("log");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("followedTo"); // where the item on row 1 is afterwards, -1 gone
        // Row 4 is the row count and still a valid place to insert: the new item goes to the end.
        // Row 5 further down is refused.
        QTest::newRow("insert last") << "insert" << 4 << QStringList{"inserted 4-4"}
                                     << QStringList{"CI3", "CI2", "CI1", "CI0", "CI4"} << 1;
        // An insertion above the followed row pushes it down by one, from row 1 to row 2.
        QTest::newRow("insert first") << "insert" << 0 << QStringList{"inserted 0-0"}
                                      << QStringList{"CI4", "CI3", "CI2", "CI1", "CI0"} << 2;
        // A change may put another item on the row: CI1 on row 2 gives way to CI4, and the other
        // rows stay.
        QTest::newRow("change") << "change" << 2 << QStringList{"changed 2-2"}
                                << QStringList{"CI3", "CI2", "CI4", "CI0"} << 1;
        // The followed item itself goes, which makes the persistent index invalid, and the row()
        // of an invalid index is -1.
        QTest::newRow("remove") << "remove" << 1 << QStringList{"removed 1-1"}
                                << QStringList{"CI3", "CI1", "CI0"} << -1;
        QTest::newRow("remove last") << "remove" << 3 << QStringList{"removed 3-3"}
                                     << QStringList{"CI3", "CI2", "CI1"} << 1;
        QTest::newRow("insert past the end")
            << "insert" << 5 << QStringList{} << QStringList{"CI3", "CI2", "CI1", "CI0"} << 1;
        QTest::newRow("change past the end")
            << "change" << 4 << QStringList{} << QStringList{"CI3", "CI2", "CI1", "CI0"} << 1;
        QTest::newRow("remove before the first")
            << "remove" << -1 << QStringList{} << QStringList{"CI3", "CI2", "CI1", "CI0"} << 1;
    }
    void changesTouchOnlyTheirRows()
    {
        QFETCH(QString, change);
        QFETCH(int, row);
        QFETCH(QStringList, log);
        QFETCH(QStringList, keys);
        QFETCH(int, followedTo);
        Checklists document;
        Checklist& checklist = reversedChecklist(document);
        ChecklistItemModel model;
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setChecklist(&checklist);
        // CI2 stands on row 1 at the start. Qt moves a persistent index along only if the model
        // announces its insertions and removals properly.
        const QPersistentModelIndex followed = model.index(1);
        ModelChanges changes(model);
        // The collection appends the new item at its end, and the row passed along alone decides
        // where it is shown. With a row out of range the document gains CI4, yet the model neither
        // shows it nor signals anything.
        if (change == QLatin1String("insert"))
            model.insertItem(row, checklist.items->add(QStringLiteral("CI4"), QStringLiteral("E"),
                                                       QStringLiteral("5"), QString(), QString(),
                                                       CheckitemKind::CR));
        else if (change == QLatin1String("change"))
            model.changeItem(row, checklist.items->add(QStringLiteral("CI4"), QStringLiteral("E"),
                                                       QStringLiteral("5"), QString(), QString(),
                                                       CheckitemKind::CR));
        else
            model.removeItem(row);
        QCOMPARE(changes.log, log);
        QCOMPARE(itemKeys(model), keys);
        QCOMPARE(followed.row(), followedTo);
        if (followedTo >= 0)
            QCOMPARE(followed.data(ChecklistItemModel::KeyRole).toString(), QStringLiteral("CI2"));
    }

    // The rows show the items themselves: what the document holds now is what they show.
    void rowsReadTheItemsThemselves()
    {
        Checklists document;
        Checklist& checklist = reversedChecklist(document);
        ChecklistItemModel model;
        model.setChecklist(&checklist);
        // Item() counts from 1 in the order of adding: CI0 is Item(1), so CI2 is Item(3).
        Checkitem& item = checklist.items->Item(3); // CI2, row 1
        item.challenge = QStringLiteral("Takeoff");
        item.kind = CheckitemKind::Link;
        item.response = QStringLiteral("COMPLETE");
        ModelChanges changes(model);
        // The item was already changed in place above; this call passes the same object and makes
        // the model announce row 1 to its views.
        model.changeItem(1, item);
        QCOMPARE(displayTexts(model), QStringList({"A", "<link=\"Takeoff\">", "C", "D"}));
        QCOMPARE(model.index(1).data(ChecklistItemModel::ResponseRole).toString(),
                 QStringLiteral("COMPLETE"));
        QCOMPARE(changes.log, QStringList({"changed 1-1"}));
    }

    void typeAheadLooksAtTheRoleTheListShows_data()
    {
        QTest::addColumn<int>("searchRole");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("found");
        QTest::newRow("challenges") << int(Qt::DisplayRole) << "C" << 2;
        QTest::newRow("responses") << int(ChecklistItemModel::ResponseRole) << "3" << 2;
        // The challenge C exists on row 2, but with responses as the search role it must not be
        // found, hence -1.
        QTest::newRow("responses, a challenge typed") << int(ChecklistItemModel::ResponseRole) << "C" << -1;
    }
    void typeAheadLooksAtTheRoleTheListShows()
    {
        QFETCH(int, searchRole);
        QFETCH(QString, typed);
        QFETCH(int, found);
        Checklists document;
        ChecklistItemModel model;
        model.setChecklist(&reversedChecklist(document));
        model.setDisplaySearchRole(searchRole);
        // A list asks for a display-role match whatever column of texts it shows. The model swaps
        // in the search role for that request, so "3" finds row 2 among the responses 1, 2, 3, 4.
        const QModelIndexList hits = model.match(model.index(0), Qt::DisplayRole, typed);
        QCOMPARE(hits.isEmpty() ? -1 : hits.constFirst().row(), found);
        // Other roles are searched as asked.
        QCOMPARE(model.match(model.index(0), ChecklistItemModel::KeyRole, QStringLiteral("CI1"))
                     .constFirst()
                     .row(),
                 2);
    }
};

// The model needs no widgets, so a core application without a display is enough. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestChecklistItemModel)
#include "tst_checklistitemmodel.moc"
