/*
 * Drives the organize dialog through its own list box and buttons and checks the order it hands
 * back. A test builds a small document with document() or abc(), passes it in with show(), clicks
 * or types, reads the list with entries() and then writes the result into the document with
 * takeOrder(). The dialog deals in one-based collection positions listed by zorder, so show() and
 * takeOrder() translate between a document's zorder fields and the dialog. The dialog is given
 * names and positions and not the document itself, which therefore keeps its order until
 * takeOrder() runs.
 */
#include "editing/frmOrganize.h"
#include "model/Checklists.h"
#include "support/Controls.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <memory>

namespace {

// Checklists added in the order of names, with the given zorder each.
std::unique_ptr<Checklists> document(const QStringList& names, const QList<int>& zorders)
{
    // zorders needs at least one entry per name, since it is indexed alongside names; entries
    // beyond that are not read. buttonsFollowTheSelection() leans on this when it passes three
    // zorders with a single name.
    auto result = std::make_unique<Checklists>();
    for (qsizetype i = 0; i < names.size(); ++i)
        result->add(names[i], QString(), false, false).zorder = static_cast<qint16>(zorders[i]);
    return result;
}

std::unique_ptr<Checklists> abc()
{
    return document({"A", "B", "C"}, {0, 1, 2});
}

QListWidget* boxChecklists(const frmOrganize& dialog)
{
    return control<QListWidget>(dialog, "boxChecklists");
}

QPushButton* moveUp(const frmOrganize& dialog)
{
    return control<QPushButton>(dialog, "moveUp");
}

QPushButton* moveDown(const frmOrganize& dialog)
{
    return control<QPushButton>(dialog, "moveDown");
}

QStringList entries(const frmOrganize& dialog)
{
    QListWidget* box = boxChecklists(dialog);
    QStringList texts;
    for (int row = 0; row < box->count(); ++row)
        texts.append(box->item(row)->text());
    return texts;
}

QStringList namesInZorder(const Checklists& checklists)
{
    QStringList names;
    for (const Checklist* checklist : checklists.inZorder())
        names.append(checklist->key);
    return names;
}

QStringList namesInCollectionOrder(const Checklists& checklists)
{
    QStringList names;
    for (const auto& checklist : checklists)
        names.append(checklist->key);
    return names;
}

QList<int> zordersOf(const Checklists& checklists)
{
    QList<int> zorders;
    for (const auto& checklist : checklists)
        zorders.append(checklist->zorder);
    return zorders;
}

// Shows the checklists in the dialog as the document hands them over.
void show(frmOrganize& dialog, const Checklists& checklists)
{
    // The list is indexed by zorder and filled with one-based positions, so the zorders must be
    // exactly 0 to Count() - 1, each used once; a gap would leave a 0 in the list and a larger
    // value would write outside it. For C, A, B with zorders 2, 0, 1 the loop writes order[2] = 1,
    // order[0] = 2 and order[1] = 3, which gives {2, 3, 1}.
    QList<int> order(checklists.Count());
    for (int position = 1; position <= checklists.Count(); ++position)
        order[checklists.Item(position).zorder] = position;
    dialog.setChecklists(namesInCollectionOrder(checklists), order);
}

// Gives the checklists the order the dialog hands back, as the document takes it.
void takeOrder(const frmOrganize& dialog, Checklists& checklists)
{
    const QList<int> order = dialog.order();
    // The reverse of show(): the index in the list becomes the zorder, and the entry is the
    // position it goes to. {2, 3, 1} gives item 2 zorder 0, item 3 zorder 1 and item 1 zorder 2.
    // The items themselves stay where they are in the collection.
    for (qsizetype z = 0; z < order.size(); ++z)
        checklists.Item(order[z]).zorder = static_cast<qint16>(z);
}

int selectedRow(const frmOrganize& dialog)
{
    QListWidget* box = boxChecklists(dialog);
    // Asks for the selection and not for the current row, because a QListWidget can keep a current
    // row after its selection has been cleared.
    const QList<QListWidgetItem*> selected = box->selectedItems();
    return selected.isEmpty() ? -1 : box->row(selected.front());
}

} // namespace

class TestOrganize : public QObject
{
    Q_OBJECT
private slots:
    void window()
    {
        frmOrganize dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Organize Checklists"));
        QCOMPARE(control<QLabel>(dialog, "lblChecklists")->text(), QStringLiteral("Checklists"));
        QVERIFY(control<QLabel>(dialog, "lblChecklists")->font().bold());
        QCOMPARE(control<QLabel>(dialog, "lblChecklists")->font().pointSizeF(), 9.75);
        QCOMPARE(control<QPushButton>(dialog, "OK")->text(), QStringLiteral("OK"));
        QVERIFY(control<QPushButton>(dialog, "OK")->isDefault());
        QCOMPARE(moveUp(dialog)->text(), QStringLiteral("Move Up"));
        QCOMPARE(moveDown(dialog)->text(), QStringLiteral("Move Down"));
        // OK and the two move buttons are all there is, so a Cancel button added to the dialog
        // would fail here.
        QCOMPARE(dialog.findChildren<QPushButton*>().size(), 3);
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(boxChecklists(dialog)->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(Twips::windowRect(&dialog).size(), QSize(5070, 4350));
        // A sizable border.
        QVERIFY(dialog.minimumSize() != dialog.maximumSize());
    }

    void controlsCarryTheirNames_data()
    {
        addControlRows({{"lblChecklists", "QLabel"},
                        {"boxChecklists", "QListWidget"},
                        {"OK", "QPushButton"},
                        {"moveUp", "QPushButton"},
                        {"moveDown", "QPushButton"}});
    }
    void controlsCarryTheirNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        frmOrganize dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("frmOrganize"));
        QCOMPARE(controlProblem(dialog, name, kind), QString());
    }

    void listsInDisplayOrderAndSelectsTheFirst()
    {
        // Added as C, A, B; shown by zorder.
        auto checklists = document({"C", "A", "B"}, {2, 0, 1});
        frmOrganize dialog;
        show(dialog, *checklists);
        QCOMPARE(dialog.order(), QList<int>({2, 3, 1}));
        QCOMPARE(entries(dialog), QStringList({"A", "B", "C"}));
        QCOMPARE(selectedRow(dialog), 0);
        QVERIFY(!moveUp(dialog)->isEnabled());
        QVERIFY(moveDown(dialog)->isEnabled());
    }

    void buttonsFollowTheSelection_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("selected"); // -1: none
        QTest::addColumn<bool>("up");
        QTest::addColumn<bool>("down");
        QTest::newRow("single checklist") << 1 << 0 << false << false;
        QTest::newRow("first of three") << 3 << 0 << false << true;
        QTest::newRow("middle") << 3 << 1 << true << true;
        QTest::newRow("last") << 3 << 2 << true << false;
        QTest::newRow("nothing selected") << 3 << -1 << false << false;
    }
    void buttonsFollowTheSelection()
    {
        QFETCH(int, count);
        QFETCH(int, selected);
        QFETCH(bool, up);
        QFETCH(bool, down);
        auto checklists = document(QStringList({"A", "B", "C"}).mid(0, count), {0, 1, 2});
        frmOrganize dialog;
        show(dialog, *checklists);
        // The dialog selects its first row on its own, so the case without a selection has to
        // clear it explicitly.
        if (selected < 0)
            boxChecklists(dialog)->clearSelection();
        else
            boxChecklists(dialog)->setCurrentRow(selected);
        QCOMPARE(moveUp(dialog)->isEnabled(), up);
        QCOMPARE(moveDown(dialog)->isEnabled(), down);
    }

    void arrowKeysUpdateTheButtons()
    {
        auto checklists = abc();
        frmOrganize dialog;
        show(dialog, *checklists);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(boxChecklists(dialog), Qt::Key_End);
        QCOMPARE(selectedRow(dialog), 2);
        QVERIFY(moveUp(dialog)->isEnabled());
        QVERIFY(!moveDown(dialog)->isEnabled());
    }

    void movingUpTwiceBringsTheLastToTheTop()
    {
        auto checklists = abc();
        frmOrganize dialog;
        show(dialog, *checklists);
        boxChecklists(dialog)->setCurrentRow(2);
        // C starts in row 2. The first click swaps it with B and the second with A, and the
        // selection goes along with it, so the second click needs no new choice of row.
        moveUp(dialog)->click();
        QCOMPARE(entries(dialog), QStringList({"A", "C", "B"}));
        QCOMPARE(selectedRow(dialog), 1);
        moveUp(dialog)->click();

        QCOMPARE(entries(dialog), QStringList({"C", "A", "B"}));
        QCOMPARE(selectedRow(dialog), 0);
        QVERIFY(!moveUp(dialog)->isEnabled());
        QVERIFY(moveDown(dialog)->isEnabled());
        // The order handed back; the collection keeps the order of addition.
        takeOrder(dialog, *checklists);
        QCOMPARE(namesInZorder(*checklists), QStringList({"C", "A", "B"}));
        QCOMPARE(namesInCollectionOrder(*checklists), QStringList({"A", "B", "C"}));

        // A second dialog on the same document starts from the new order.
        frmOrganize again;
        show(again, *checklists);
        QCOMPARE(entries(again), QStringList({"C", "A", "B"}));
        boxChecklists(again)->setCurrentRow(2);
        moveUp(again)->click();
        QCOMPARE(entries(again), QStringList({"C", "B", "A"}));
        takeOrder(again, *checklists);
        QCOMPARE(namesInZorder(*checklists), QStringList({"C", "B", "A"}));
    }

    void movingDownIsTheMirrorImage()
    {
        auto checklists = abc();
        frmOrganize dialog;
        show(dialog, *checklists);
        // Nothing is selected by hand here: show() leaves the first row, A, selected, and A is
        // what both clicks move.
        moveDown(dialog)->click();
        QCOMPARE(entries(dialog), QStringList({"B", "A", "C"}));
        QCOMPARE(selectedRow(dialog), 1);
        moveDown(dialog)->click();
        QCOMPARE(entries(dialog), QStringList({"B", "C", "A"}));
        QCOMPARE(selectedRow(dialog), 2);
        QVERIFY(!moveDown(dialog)->isEnabled());
        takeOrder(dialog, *checklists);
        QCOMPARE(namesInZorder(*checklists), QStringList({"B", "C", "A"}));
        // zordersOf() reads in collection order: A ended last with 2, B first with 0 and C between
        // them with 1.
        QCOMPARE(zordersOf(*checklists), QList<int>({2, 0, 1}));
    }

    void repeatedNamesMoveTheFirstOnly_data()
    {
        // The collection is always X, Y, X; the zorders decide what is shown.
        QTest::addColumn<QList<int>>("zorders");
        QTest::addColumn<int>("selected");
        QTest::addColumn<bool>("down");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QList<int>>("zordersAfter");
        QTest::addColumn<int>("selectedAfter");
        // Shown as X, Y, X. The first X trades zorder 0 for Y's 1, so the collection's zorders
        // become 1, 0, 2 and the selection follows to row 1.
        QTest::newRow("first X down")
            << QList<int>{0, 1, 2} << 0 << true << QStringList({"Y", "X", "X"}) << QList<int>{1, 0, 2} << 1;
        QTest::newRow("lower X up acts on the first X, which is at the top")
            << QList<int>{0, 1, 2} << 2 << false << QStringList({"X", "Y", "X"}) << QList<int>{0, 1, 2} << 2;
        QTest::newRow("Y down passes the second X")
            << QList<int>{0, 1, 2} << 1 << true << QStringList({"X", "X", "Y"}) << QList<int>{0, 2, 1} << 2;
        // Shown as Y, third X, first X. Row 1 is the third item, but its name leads to the first
        // one, whose zorder is 2 and whose neighbour above has zorder 1 and is an X as well. The
        // row above the selection shows Y, the names disagree, and nothing moves.
        QTest::newRow("first X's neighbour is not the entry shown above")
            << QList<int>{2, 0, 1} << 1 << false << QStringList({"Y", "X", "X"}) << QList<int>{2, 0, 1} << 1;
    }
    void repeatedNamesMoveTheFirstOnly()
    {
        QFETCH(QList<int>, zorders);
        QFETCH(int, selected);
        QFETCH(bool, down);
        QFETCH(QStringList, shown);
        QFETCH(QList<int>, zordersAfter);
        QFETCH(int, selectedAfter);
        auto checklists = document({"X", "Y", "X"}, zorders);
        frmOrganize dialog;
        show(dialog, *checklists);
        boxChecklists(dialog)->setCurrentRow(selected);
        (down ? moveDown(dialog) : moveUp(dialog))->click();
        QCOMPARE(entries(dialog), shown);
        takeOrder(dialog, *checklists);
        QCOMPARE(namesInZorder(*checklists), shown);
        QCOMPARE(zordersOf(*checklists), zordersAfter);
        QCOMPARE(selectedRow(dialog), selectedAfter);
    }

    void onlyOkCloses()
    {
        auto checklists = abc();
        frmOrganize dialog;
        show(dialog, *checklists);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Escape, reject() and close() are three separate ways out of a QDialog, and each is tried
        // on its own; close() also has to report that it was refused.
        QTest::keyClick(boxChecklists(dialog), Qt::Key_Escape);
        QVERIFY(dialog.isVisible());
        dialog.reject();
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.close());
        QVERIFY(dialog.isVisible());

        // Return in the list reaches OK as the dialog's default button, and the result must then
        // be Accepted.
        QTest::keyClick(boxChecklists(dialog), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestOrganize)
#include "tst_organize.moc"
