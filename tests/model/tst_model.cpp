/*
 * Checks the in-memory checklist model through its public calls. An item has two orders, its
 * 1-based position in the collection and its zorder, and most tests here turn on keeping the two
 * apart. The helpers build a collection and flatten it to a list of challenges in either order, so
 * that a test can compare both after a move or a removal. Other tests cover lookups, the choice of
 * new item keys and rounding. Tests with a _data partner run once for each row it adds.
 */
#include "document/ChecklistDocument.h"
#include "model/Checklists.h"
#include "model/Lookups.h"
#include "model/Measure.h"
#include "support/Documents.h"

#include <QTest>

#include <algorithm>
#include <numeric>

namespace {

// Items added in order, each last in zorder, as the commands add them.
Checkitems itemsNamed(const QStringList& challenges)
{
    Checkitems items;
    for (const QString& challenge : challenges) {
        // Count is read before the item goes in, so the keys begin at CI0 and run one behind the
        // positions: the item at position 1 has the key CI0.
        Checkitem& item = items.add(QStringLiteral("CI%1").arg(items.Count()), challenge, QString(),
                                    QString(), QString(), CheckitemKind::CR);
        // Here Count already includes the new item, so the first gets zorder 0 and the third 2.
        item.zorder = static_cast<qint16>(items.Count() - 1);
    }
    return items;
}

// Follows inZorder, the same walk the display order tests check, so a wrong zorder shows up here
// as a wrong sequence of challenges.
QStringList inDisplayOrder(const Checkitems& items)
{
    QStringList challenges;
    for (const Checkitem* item : items.inZorder())
        challenges.append(item->challenge);
    return challenges;
}

QStringList inCollectionOrder(const Checkitems& items)
{
    QStringList challenges;
    // Positions run from 1 to Count, not from 0.
    for (int i = 1; i <= items.Count(); ++i)
        challenges.append(items.Item(i).challenge);
    return challenges;
}

// What a move does: swap the zorder of the item with the one just before it in display order.
void moveUp(Checkitems& items, const QString& challenge)
{
    Checkitem* moving = nullptr;
    // When a challenge occurs twice the later item wins, so callers use distinct challenges.
    for (auto& item : items)
        if (item->challenge == challenge)
            moving = item.get();
    // The item with zorder 0 has nothing above it to swap with. A failed check leaves this helper
    // alone; the failure is recorded, but the calling test runs on.
    QVERIFY(moving && moving->zorder > 0);
    // Relies on zorder values without gaps: the lookup gives a position, and 0, which is no
    // position, when no item has the value.
    Checkitem& above = items.Item(itemIndexByZorder(&items, moving->zorder - 1));
    std::swap(above.zorder, moving->zorder);
}

} // namespace

class TestModel : public QObject
{
    Q_OBJECT
private slots:
    void addKeepsValuesAndAppends()
    {
        Checkitems items;
        Checkitem& link =
            items.add(QStringLiteral("CI7"), QStringLiteral("Takeoff"), QStringLiteral("COMPLETE"),
                      QStringLiteral("t.wav"), QStringLiteral("n\r\nm"), CheckitemKind::Link);
        QCOMPARE(items.Count(), 1);
        // Compares addresses: add must hand back the stored element itself, since callers go on to
        // set its zorder through that reference.
        QCOMPARE(&items.Item(1), &link);
        QCOMPARE(link.key, QStringLiteral("CI7"));
        QCOMPARE(link.response, QStringLiteral("COMPLETE"));
        QCOMPARE(link.sound, QStringLiteral("t.wav"));
        QCOMPARE(link.notes, QStringLiteral("n\r\nm"));
        QCOMPARE(link.kind, CheckitemKind::Link);
        // add leaves zorder at 0 whatever the position; placing the item in display order is up to
        // the caller.
        QCOMPARE(link.zorder, qint16(0));

        Checklists document;
        Checklist& checklist = document.add(QStringLiteral("Run Up"), QStringLiteral("r.wav"), false, true);
        QCOMPARE(document.Count(), 1);
        // A new checklist has no item collection at all, which is different from an empty one.
        // itemCount gives 0 in both states, and ensureItems turns the first into the second.
        QVERIFY(!checklist.items);
        QCOMPARE(checklist.itemCount(), 0);
        QVERIFY(checklist.separator);
        QCOMPARE(checklist.sound, QStringLiteral("r.wav"));
        checklist.ensureItems();
        QVERIFY(checklist.items);
        QCOMPARE(checklist.itemCount(), 0);
    }

    void movesChangeOnlyZorder()
    {
        Checkitems items = itemsNamed({"A", "B", "C"});
        // Zorder of A, B, C starts as 0 1 2. Moving C up gives 0 2 1, moving it again 1 2 0, and
        // moving B up 2 1 0. The collection itself is not reordered.
        moveUp(items, QStringLiteral("C"));
        moveUp(items, QStringLiteral("C"));
        moveUp(items, QStringLiteral("B"));
        QCOMPARE(items.Item(1).zorder, qint16(2));
        QCOMPARE(items.Item(2).zorder, qint16(1));
        QCOMPARE(items.Item(3).zorder, qint16(0));
        QCOMPARE(inCollectionOrder(items), QStringList({"A", "B", "C"}));
        QCOMPARE(inDisplayOrder(items), QStringList({"C", "B", "A"}));
    }

    void removeClosesTheZorderGap_data()
    {
        // Collection order A B C D with zorder 2 0 3 1: shown as B D A C.
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QStringList>("displayOrder");
        // Taking out B leaves A, C, D with 2 3 1, which must close up to 1 2 0.
        QTest::newRow("zorder 0") << "B" << QStringList{"D", "A", "C"};
        QTest::newRow("zorder 1") << "D" << QStringList{"B", "A", "C"};
        // The highest zorder leaves no gap, so the other values must stay as they are.
        QTest::newRow("last in zorder") << "C" << QStringList{"B", "D", "A"};
        QTest::newRow("first in collection") << "A" << QStringList{"B", "D", "C"};
    }
    void removeClosesTheZorderGap()
    {
        QFETCH(QString, removed);
        QFETCH(QStringList, displayOrder);
        auto checklists = std::make_unique<Checklists>();
        addChecklist(*checklists, QStringLiteral("Run Up"),
                     {{CheckitemKind::CR, "A", "a"},
                      {CheckitemKind::CR, "B", "b"},
                      {CheckitemKind::CR, "C", "c"},
                      {CheckitemKind::CR, "D", "d"}},
                     {2, 0, 3, 1});
        ChecklistDocument document;
        // Ownership passes to the document, so from here on the items are reached through it and
        // not through the local pointer.
        document.reset(std::move(checklists), {}, false);
        const Checkitems& items = *document.checklists().Item(1).items;

        // indexOf on the string list counts from 0 and removeItem from 1. The position meant is
        // the one in the collection, not the one on display.
        document.removeItem(1, inCollectionOrder(items).indexOf(removed) + 1);

        QCOMPARE(items.Count(), 3);
        QCOMPARE(inDisplayOrder(items), displayOrder);
        // Finding an item for each of 0, 1 and 2 proves that the values are consecutive again; the
        // display order alone would look right with a gap too.
        for (int z = 0; z < 3; ++z)
            QCOMPARE(items.Item(itemIndexByZorder(&items, z)).challenge, displayOrder.at(z));
    }

    // The element itself is found, not one that holds the same; one taken out is found nowhere.
    void indexOfFindsTheVeryElement()
    {
        Checkitems items = itemsNamed({"A", "B", "A"});
        // Together with the shared challenge "A" this makes the third item a twin of the first, so
        // a search by value would answer 1 instead of 3.
        items.Item(3).key = items.Item(1).key;
        items.Item(3).zorder = items.Item(1).zorder;
        QCOMPARE(items.indexOf(&items.Item(3)), 3);
        QCOMPARE(items.indexOf(&items.Item(2)), 2);
        // The caller now owns the element, which keeps its address valid for the next question
        // although it is no longer in the collection.
        std::unique_ptr<Checkitem> taken = items.take(1);
        QCOMPARE(items.indexOf(taken.get()), 0);
        QCOMPARE(items.indexOf(&items.Item(2)), 2); // the second A, moved up
        const Checkitem copy = items.Item(2);
        QCOMPARE(items.indexOf(&copy), 0);
        QCOMPARE(items.indexOf(nullptr), 0);
    }

    void lookupsFindTheFirstMatch()
    {
        Checklists document;
        for (const char* name : {"Takeoff", "Landing", "Takeoff", "takeoff"})
            document.add(QString::fromLatin1(name), QString(), false, false);
        // Positions 2 and 3 share zorder 1 and no checklist has 2, which gives the lookups below
        // one tie and one miss.
        document.Item(1).zorder = 3;
        document.Item(2).zorder = 1;
        document.Item(3).zorder = 1;
        document.Item(4).zorder = 0;

        // Names match exactly, in case and in trailing blanks. Of the two "Takeoff" at positions 1
        // and 3 the lower position is the answer, and 0 means not found.
        QCOMPARE(checklistIndexByName(document, QStringLiteral("Takeoff")), 1);
        QCOMPARE(checklistIndexByName(document, QStringLiteral("takeoff")), 4);
        QCOMPARE(checklistIndexByName(document, QStringLiteral("Takeoff ")), 0);
        QCOMPARE(checklistIndexByName(document, QString()), 0);
        QCOMPARE(checklistIndexByZorder(document, 1), 2);
        QCOMPARE(checklistIndexByZorder(document, 0), 4);
        QCOMPARE(checklistIndexByZorder(document, 2), 0);

        Checkitems items = itemsNamed({"A", "B"});
        QCOMPARE(itemIndexByZorder(&items, 1), 2);
        QCOMPARE(itemIndexByZorder(&items, 2), 0);
        // A checklist without an item collection passes null here, and that counts as not found.
        QCOMPARE(itemIndexByZorder(nullptr, 0), 0);
    }

    // The first "CI" + number from count + 1 on that no item has, in the form QString::number
    // writes.
    void newItemKeyIsTheFirstFreeFromCountOn_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no items") << QStringList{} << QStringLiteral("CI1");
        // Three items start the search at CI4, although CI3 is free as well.
        QTest::newRow("as read, from CI0") << QStringList{"CI0", "CI1", "CI2"} << QStringLiteral("CI4");
        QTest::newRow("below the count") << QStringList{"CI9", "CI10"} << QStringLiteral("CI3");
        // Three items start the search at CI4; that is taken, so CI5 follows.
        QTest::newRow("the next ones taken") << QStringList{"CI1", "CI3", "CI4"} << QStringLiteral("CI5");
        // Nine keys start the search at CI10, which is taken. None of the others is exactly
        // "CI11", so that one is still free.
        QTest::newRow("other spellings are not the key")
            << QStringList{"CI10", "CI011", "ci11", "cI11", "Ci11", "CI 11", "CI+11", "XCI11", "C11"}
            << QStringLiteral("CI11");
        QTest::newRow("a key twice") << QStringList{"CI3", "CI3", "CI4"} << QStringLiteral("CI5");
    }

    void newItemKeyIsTheFirstFreeFromCountOn()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, expected);
        Checkitems items;
        for (const QString& key : keys)
            items.add(key, QString(), QString(), QString(), QString(), CheckitemKind::CR);
        QCOMPARE(newItemKey(items), expected);
    }

    // Keys for several items at once are the ones adding them one by one finds.
    void newItemKeysAreThoseOfAddingOneByOne_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<int>("count");
        QTest::newRow("no items") << QStringList{} << 3;
        QTest::newRow("as read, from CI0") << QStringList{"CI0", "CI1", "CI2"} << 4;
        // Four items: CI5 and CI6 are taken, so the first key is CI7. Each added item also moves
        // the start up by one, and the rest are CI8, CI10, CI11 and CI12.
        QTest::newRow("gaps above the count") << QStringList{"CI3", "CI5", "CI6", "CI9"} << 5;
        QTest::newRow("every next one taken") << QStringList{"CI2", "CI3", "CI4", "CI5"} << 3;
    }
    void newItemKeysAreThoseOfAddingOneByOne()
    {
        QFETCH(QStringList, keys);
        QFETCH(int, count);
        Checkitems items;
        for (const QString& key : keys)
            items.add(key, QString(), QString(), QString(), QString(), CheckitemKind::CR);
        // Asked before the loop below adds anything, so both ways start from the same items.
        const QStringList atOnce = newItemKeys(items, count);
        QStringList oneByOne;
        for (int i = 0; i < count; ++i) {
            oneByOne.append(newItemKey(items));
            items.add(oneByOne.back(), QString(), QString(), QString(), QString(), CheckitemKind::CR);
        }
        QCOMPARE(atOnce, oneByOne);
    }

    // The keys in use are remembered after the first question; taking items out, putting them
    // back and removing them must free and take their numbers again.
    void newItemKeyFollowsItemsThatComeAndGo()
    {
        Checkitems items;
        for (const char* key : {"CI1", "CI2", "CI3", "CI5"})
            items.add(QLatin1String(key), QString(), QString(), QString(), QString(), CheckitemKind::CR);
        // Four items start the search at CI5, which is taken. This first question also fills
        // whatever is remembered about the keys.
        QCOMPARE(newItemKey(items), QStringLiteral("CI6"));
        std::unique_ptr<Checkitem> taken = items.take(4); // CI5
        // Three items are left, so the start drops to CI4.
        QCOMPARE(newItemKey(items), QStringLiteral("CI4"));
        items.add(QStringLiteral("CI4"), QString(), QString(), QString(), QString(), CheckitemKind::CR);
        QCOMPARE(newItemKey(items), QStringLiteral("CI5"));
        // Back at position 1, which moves the others up: the order is now CI5, CI1, CI2, CI3, CI4.
        items.insert(1, std::move(taken));
        QCOMPARE(newItemKey(items), QStringLiteral("CI6"));
        items.take(2); // CI1
        items.take(4); // CI4
        // CI5, CI2 and CI3 remain, so the search starts at CI4 and has to step over CI5.
        QCOMPARE(newItemKeys(items, 3), (QStringList{"CI4", "CI6", "CI7"}));
    }

    // Whatever the zorder values, display order is ascending zorder with ties in collection order.
    void displayOrderOfAnyZorders_data()
    {
        QTest::addColumn<QList<int>>("zorders");
        QTest::newRow("each value once") << QList<int>{2, 0, 3, 1};
        QTest::newRow("a tie") << QList<int>{1, 0, 1};
        QTest::newRow("a gap") << QList<int>{3, 0, 1};
        QTest::newRow("a negative value") << QList<int>{0, -1, 1};
        QTest::newRow("all the same") << QList<int>{0, 0, 0};
    }

    void displayOrderOfAnyZorders()
    {
        QFETCH(QList<int>, zorders);
        Checkitems items;
        // The challenge holds the index at which the item was added, so the display order can be
        // read back as numbers.
        for (qsizetype i = 0; i < zorders.size(); ++i)
            items.add(QString(), QString::number(i), QString(), QString(), QString(), CheckitemKind::CR)
                .zorder = static_cast<qint16>(zorders.at(i));
        QList<int> expected(zorders.size());
        std::iota(expected.begin(), expected.end(), 0);
        // The stable sort keeps equal zorders in the order added. For 1 0 1 the expected indexes
        // are 1 0 2.
        std::stable_sort(expected.begin(), expected.end(),
                         [&](int a, int b) { return zorders.at(a) < zorders.at(b); });
        QList<int> shown;
        for (const Checkitem* item : items.inZorder())
            shown.append(item->challenge.toInt());
        QCOMPARE(shown, expected);
    }

    void displayOrderOfALargeChecklistIsNotQuadratic()
    {
        // A reversed checklist of the largest size: walking it in display order must be quick.
        Checkitems items;
        // The largest value a qint16 holds; the zorders run from 32766 down to 0 and still fit.
        const int count = 32767;
        for (int i = 0; i < count; ++i)
            items.add(QString(), QString::number(i), QString(), QString(), QString(), CheckitemKind::CR)
                .zorder = static_cast<qint16>(count - 1 - i);
        // Started after the items are built, so the limit covers the ordering alone.
        QElapsedTimer timer;
        timer.start();
        const auto ordered = items.inZorder();
        QVERIFY2(timer.elapsed() < 500, "display order walk too slow");
        QCOMPARE(int(ordered.size()), count);
        QCOMPARE(ordered.front()->challenge, QString::number(count - 1));
        QCOMPARE(ordered.back()->challenge, QStringLiteral("0"));
    }

    void roundHalfEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("rounded");
        QTest::newRow("half down to even") << 262.5 << 262.0;
        QTest::newRow("half up to even") << 263.5 << 264.0;
        QTest::newRow("below the half") << 2.4999 << 2.0;
        QTest::newRow("above the half") << 2.5001 << 3.0;
        QTest::newRow("negative half to even") << -2.5 << -2.0;
        QTest::newRow("negative half up to even") << -3.5 << -4.0;
        QTest::newRow("whole") << 7.0 << 7.0;
        // A float has no room for this half, so the row also fails if the value passes through
        // single precision.
        QTest::newRow("far from zero") << 16777215.5 << 16777216.0;
    }
    void roundHalfEven()
    {
        QFETCH(double, value);
        QFETCH(double, rounded);
        // The leading :: is needed because the test method of the same name hides the function
        // under test.
        QCOMPARE(::roundHalfEven(value), rounded);
    }
};

QTEST_APPLESS_MAIN(TestModel)
#include "tst_model.moc"
