/*
 * Checks that each edit of a ChecklistDocument changes what it should and leaves the rest alone.
 * The tests load a known collection with reset(), make an edit, and compare the document's texts
 * before and after, the edit's answer and dirty(). Positions passed to the document count from 1
 * in collection order, while zorders count from 0 in display order, so many rows use data where
 * the two orders differ. The signal tests attach a SignalLog after loading, run one edit picked by
 * name from edits(), and compare the recorded emissions as one text.
 */
#include "DocumentTexts.h"

#include "document/ChecklistDocument.h"
#include "model/Limits.h"

#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <vector>

namespace {

// The false makes the document start out not dirty, so a later dirty() shows what the tested edit
// did and not the loading.
void loadSample(ChecklistDocument& document)
{
    document.reset(sampleChecklists(), sampleAuthor(), false);
}

// One checklist "List" whose items have these keys (CI0, CI1, ... when none are given) and
// zorders, in collection order.
std::unique_ptr<Checklists> oneChecklist(const QList<int>& zorders, QStringList keys = {})
{
    // Builds the collection directly, so a test can give zorders and keys that differ from those
    // addItem would choose. The zorders are taken as given: the caller has to pass each of 0..n-1
    // once to keep the document's rule.
    auto document = std::make_unique<Checklists>();
    Checklist& checklist = document->add(QStringLiteral("List"), QString(), false, false);
    Checkitems& items = checklist.ensureItems();
    for (int i = 0; i < zorders.size(); ++i) {
        // Counts from CI0 where addItem starts at count + 1, so the default keys look like those
        // of a file. A key list shorter than the zorders is filled up the same way.
        const QString key = i < keys.size() ? keys[i] : QStringLiteral("CI%1").arg(i);
        // add() hands back the new item, and its zorder is set at once; {2, 0} gives CI0 zorder 2
        // and CI1 zorder 0.
        items
            .add(key, QStringLiteral("C%1").arg(i), QStringLiteral("R%1").arg(i), QString(), QString(),
                 CheckitemKind::CR)
            .zorder = static_cast<qint16>(zorders[i]);
    }
    return document;
}

// No text here is empty, so an edit that lost a field would fail the comparison with itemValues().
const CheckitemValues someItem{QStringLiteral("Mixture"), QStringLiteral("RICH"), QStringLiteral("m.wav"),
                               QStringLiteral("a note"), CheckitemKind::CR};

// Every signal of the document, recorded by one spy each and told as text in the order the
// signals are declared, each emission as "name(arguments)"; a checklist is told by its name
// and an item by its challenge.
class SignalLog
{
public:
    // Spies record from their construction on, so a log has to be made after the document is
    // loaded, or the loading would be in it too.
    explicit SignalLog(const ChecklistDocument& document)
    {
        // Reading the signals from the meta object means a newly declared signal joins the log
        // without a change here, and then shows up in the expected texts of the edits that emit
        // it.
        const QMetaObject& meta = ChecklistDocument::staticMetaObject;
        // methodOffset() is the first method the class itself declares, which leaves out the
        // signals inherited from QObject, such as destroyed().
        for (int m = meta.methodOffset(); m < meta.methodCount(); ++m)
            if (meta.method(m).methodType() == QMetaMethod::Signal)
                m_spies.push_back(std::make_unique<QSignalSpy>(&document, meta.method(m)));
    }

    // Emissions are grouped by signal, so the text can't show which of two different signals came
    // first; repeated emissions of one signal do keep their order in time. Pointers are followed
    // when this is called, not when the signal came, so the objects must still exist and are told
    // with the names they have by then.
    QString text() const
    {
        QStringList emissions;
        for (const auto& spy : m_spies)
            for (const QList<QVariant>& arguments : *spy) {
                // Pointers and DisplayRow need their own branches, since toString() would not give
                // a name or a row number for them. Rows are told as they are, counted from 0.
                QStringList told;
                for (const QVariant& argument : arguments) {
                    if (argument.metaType() == QMetaType::fromType<const Checklist*>())
                        told.append(argument.value<const Checklist*>()->key);
                    else if (argument.metaType() == QMetaType::fromType<const Checkitem*>())
                        told.append(argument.value<const Checkitem*>()->challenge);
                    else if (argument.metaType() == QMetaType::fromType<DisplayRow>())
                        told.append(QString::number(argument.value<DisplayRow>().value()));
                    else
                        told.append(argument.toString());
                }
                // signal() gives the whole signature with its parameter types, so what stands
                // before the first parenthesis is the bare name.
                emissions.append(QString::fromLatin1(spy->signal().split('(').front()) + u'(' +
                                 told.join(u',') + u')');
            }
        return emissions.join(u' ');
    }

private:
    // Held by pointer, so that a spy stays where it is while the vector grows.
    std::vector<std::unique_ptr<QSignalSpy>> m_spies;
};

using Edit = std::function<void(ChecklistDocument&)>;

// The edits the signal table makes on the sample document, by name. Taken checklists are kept
// so that the log can still name them.
std::vector<std::unique_ptr<Checklist>> taken;
// A data row carries just the name of its edit, and the test looks the function up here. Positions
// in the calls follow collection order, but the log tells display rows from 0: moveItem(1, 1, 3)
// swaps the items with zorders 0 and 1 and is told as itemMoved(Before Start,0,1).
const std::map<QString, Edit>& edits()
{
    // The item from removeItem is dropped at once, which the log can bear because itemRemoved
    // carries a checklist and a row but no item. The checklist signals do carry the checklist, so
    // removed checklists go into `taken` to outlive the edit.
    static const std::map<QString, Edit> all{
        {"add item", [](ChecklistDocument& d) { d.addItem(3, someItem); }},
        {"edit item", [](ChecklistDocument& d) { d.editItem(1, 2, someItem); }},
        {"edit item, nothing changed", [](ChecklistDocument& d) { d.editItem(1, 2, d.itemValues(1, 2)); }},
        {"remove item", [](ChecklistDocument& d) { d.removeItem(1, 3); }},
        {"move item", [](ChecklistDocument& d) { d.moveItem(1, 1, 3); }},
        {"move item back", [](ChecklistDocument& d) { d.moveItem(1, 3, 1); }},
        {"add checklist",
         [](ChecklistDocument& d) {
             d.addChecklist({QStringLiteral("New"), {}, false});
         }},
        {"remove checklist", [](ChecklistDocument& d) { taken.push_back(d.removeChecklist(3)); }},
        {"remove linked checklist", [](ChecklistDocument& d) { taken.push_back(d.removeChecklist(4)); }},
        {"rename checklist",
         [](ChecklistDocument& d) {
             // The sample has links to "Takeoff" in checklist 1 and in checklist 2 itself, so this
             // one edit has to report two changed items as well as the new name.
             d.editChecklist(2, {QStringLiteral("Departure"), {}, false});
         }},
        {"sound of checklist",
         [](ChecklistDocument& d) {
             // Keeps the name "Takeoff", so the edit is reported as checklistChanged and not as
             // checklistRenamed.
             d.editChecklist(2, {QStringLiteral("Takeoff"), QStringLiteral("t.wav"), false});
         }},
        {"reorder checklists",
         [](ChecklistDocument& d) {
             // The sample is shown as 2, 1, 4, 3, so collection order is a real change; the
             // present order would be refused and leave no signal.
             d.reorderChecklists({1, 2, 3, 4});
         }},
        {"rename aircraft", [](ChecklistDocument& d) { d.renameAircraft(QStringLiteral("Piper")); }},
        {"edit author",
         [](ChecklistDocument& d) {
             d.editAuthor({QStringLiteral("Bob"), {}, {}});
         }},
        {"reset", [](ChecklistDocument& d) { d.reset(oneChecklist({0}), {}, true); }},
        {"set file", [](ChecklistDocument& d) { d.setFile(QStringLiteral("/flights/Piper.xml"), true); }},
        {"name untitled", [](ChecklistDocument& d) { d.nameUntitled(); }},
        {"close", [](ChecklistDocument& d) { d.close(); }},
    };
    return all;
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot of the same name ending in _data
// first to fill its rows. The test slots make their own document, so no state passes from one row
// to the next.
class TestDocument : public QObject
{
    Q_OBJECT
private slots:
    // The number of a new key starts at count + 1 and rises until the key is free. Three items CI0
    // CI1 CI2 give CI4; CI2 CI3 start at CI3, which is taken, and give CI4; CI5 CI9 give CI3 at
    // once, below the keys present; CI3 CI4 have to pass two taken keys to reach CI5.
    void addItemKeysAndPlacesItLast_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("key");
        QTest::newRow("empty checklist") << QStringList() << "CI1";
        QTest::newRow("keys of a file, from CI0") << QStringList{"CI0", "CI1", "CI2"} << "CI4";
        QTest::newRow("CI1 of CI1 CI2 CI3 removed") << QStringList{"CI2", "CI3"} << "CI4";
        QTest::newRow("count + 1 free") << QStringList{"CI5", "CI9"} << "CI3";
        QTest::newRow("counts on past taken keys") << QStringList{"CI3", "CI4"} << "CI5";
    }
    // The new item comes last in both orders. With three keys the zorders are 2, 1, 0, so it gets
    // position 4 and zorder 3. Because the last item in the collection has zorder 0, taking its
    // zorder plus one would give 1, which is in use, and the test would fail.
    void addItemKeysAndPlacesItLast()
    {
        QFETCH(QStringList, keys);
        QFETCH(QString, key);
        QList<int> zorders;
        for (int z = keys.size() - 1; z >= 0; --z)
            zorders.append(z); // display order the reverse of collection order
        ChecklistDocument document;
        document.reset(oneChecklist(zorders, keys), {}, false);

        const int position = document.addItem(1, someItem);
        QCOMPARE(position, keys.size() + 1);
        const Checkitem& added = document.checklists().Item(1).items->Item(position);
        QCOMPARE(added.key, key);
        QCOMPARE(added.zorder, keys.size());
        QCOMPARE(document.itemValues(1, position), someItem);
        QVERIFY(document.dirty());
    }

    // Landing starts with a null item collection, not an empty one, so code reading `items` must
    // expect null. The first addItem makes the collection, and its item gets key CI1 and zorder 0,
    // as in an empty one.
    void addItemCreatesTheCollection()
    {
        ChecklistDocument document;
        loadSample(document);
        QVERIFY(!document.checklists().Item(3).items);
        QCOMPARE(document.addItem(3, someItem), 1);
        QCOMPARE(itemPlaces(document, 3), "CI1:0");
    }

    // Zorders above the removed one fall by one and the others stay. Taking the first item of {2,
    // 0, 3, 1} removes zorder 2, so CI2 goes from 3 to 2 while CI1 and CI3 keep 0 and 1.
    void removeItemClosesTheGap_data()
    {
        QTest::addColumn<QList<int>>("zorders");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("places");
        QTest::newRow("second of four") << QList<int>{0, 1, 2, 3} << 2 << "CI0:0 CI2:1 CI3:2";
        QTest::newRow("shown in another order") << QList<int>{2, 0, 3, 1} << 1 << "CI1:0 CI2:2 CI3:1";
        QTest::newRow("shown last") << QList<int>{1, 0} << 1 << "CI1:0";
        QTest::newRow("the only one") << QList<int>{0} << 1 << "";
    }
    void removeItemClosesTheGap()
    {
        QFETCH(QList<int>, zorders);
        QFETCH(int, position);
        QFETCH(QString, places);
        ChecklistDocument document;
        document.reset(oneChecklist(zorders), {}, false);
        // The removed item passes to the caller, which is what allows an undo to hand it back to
        // insertItem.
        const std::unique_ptr<Checkitem> removed = document.removeItem(1, position);
        // Positions count from 1 and the default keys from CI0, so position 2 holds CI1.
        QCOMPARE(removed->key, QStringLiteral("CI%1").arg(position - 1));
        QCOMPARE(itemPlaces(document, 1), places);
        QVERIFY(document.dirty());
    }

    // Uses the removal rows again, so a shape of list added for removing is also tried for putting
    // back.
    void insertItemPutsARemovedOneBack_data() { removeItemClosesTheGap_data(); }
    void insertItemPutsARemovedOneBack()
    {
        QFETCH(QList<int>, zorders);
        QFETCH(int, position);
        ChecklistDocument document;
        document.reset(oneChecklist(zorders), {}, false);
        const QString before = describe(document);
        // The removal is an argument, so it is complete before insertItem starts. The call passes
        // a collection position but no display place, so that has to come from the item's own
        // zorder: for {2, 0, 3, 1} the remaining zorders 0, 2, 1 must open again at 2, which lifts
        // CI2 back to 3.
        document.insertItem(1, position, document.removeItem(1, position));
        QCOMPARE(describe(document), before);
    }

    // Items are named by collection position, but being neighbours is a matter of zorder: they
    // must differ by exactly one. In {2, 0, 1} positions 1 and 3 have zorders 2 and 1 and swap; in
    // {0, 2, 1} positions 1 and 2 have zorders 0 and 2 and are refused. An item is not its own
    // neighbour.
    void moveItemSwapsNeighbours_data()
    {
        QTest::addColumn<QList<int>>("zorders");
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("neighbour");
        QTest::addColumn<QString>("places"); // empty: refused
        QTest::newRow("up") << QList<int>{0, 1, 2} << 2 << 1 << "CI0:1 CI1:0 CI2:2";
        QTest::newRow("down") << QList<int>{0, 1, 2} << 2 << 3 << "CI0:0 CI1:2 CI2:1";
        QTest::newRow("neighbours in display order") << QList<int>{2, 0, 1} << 1 << 3 << "CI0:1 CI1:0 CI2:2";
        QTest::newRow("not neighbours") << QList<int>{0, 1, 2} << 1 << 3 << "";
        QTest::newRow("neighbours in collection order only") << QList<int>{0, 2, 1} << 1 << 2 << "";
        QTest::newRow("itself") << QList<int>{0, 1, 2} << 2 << 2 << "";
    }
    void moveItemSwapsNeighbours()
    {
        QFETCH(QList<int>, zorders);
        QFETCH(int, item);
        QFETCH(int, neighbour);
        QFETCH(QString, places);
        ChecklistDocument document;
        document.reset(oneChecklist(zorders), {}, false);
        const QString before = describe(document);
        // areNeighbours() has to predict the answer of moveItem(), so that a caller can ask before
        // it offers the move.
        QCOMPARE(document.areNeighbours(1, item, neighbour), !places.isEmpty());
        QCOMPARE(document.moveItem(1, item, neighbour), !places.isEmpty());
        if (places.isEmpty()) {
            // A refused move must leave both the contents and the dirty flag as they were.
            QCOMPARE(describe(document), before);
            QVERIFY(!document.dirty());
        } else {
            QCOMPARE(itemPlaces(document, 1), places);
            QVERIFY(document.dirty());
        }
    }

    // A, B, C: C up twice, then B up once, shows C, B, A; the collection stays A, B, C.
    void movesChangeOnlyZorders()
    {
        // The positions in the calls go on naming the same items after each swap. Zorders go from
        // 0, 1, 2 to 0, 2, 1, then to 1, 2, 0, and end as 2, 1, 0.
        ChecklistDocument document;
        document.reset(oneChecklist({0, 1, 2}), {}, false);
        QVERIFY(document.moveItem(1, 3, 2));
        QVERIFY(document.moveItem(1, 3, 1));
        QVERIFY(document.moveItem(1, 2, 1));
        QCOMPARE(itemPlaces(document, 1), "CI0:2 CI1:1 CI2:0");
    }

    void editItemKeepsKeyAndPlace_data()
    {
        QTest::addColumn<CheckitemValues>("values");
        QTest::addColumn<bool>("changes");
        // Must equal the third item of sample checklist 1, with empty sound and notes. If the
        // sample changes, this has to follow, or the row "nothing" turns into a real edit.
        const CheckitemValues present{
            QStringLiteral("Takeoff"), QStringLiteral("Gear"), {}, {}, CheckitemKind::Query};
        QTest::newRow("nothing") << present << false;
        // Copies the present values and changes one field, so each row shows that a difference in
        // that field alone counts as an edit.
        auto with = [&](auto change) {
            CheckitemValues values = present;
            change(values);
            return values;
        };
        QTest::newRow("challenge") << with([](auto& v) { v.challenge = "Climb"; }) << true;
        QTest::newRow("response, case only") << with([](auto& v) { v.response = "GEAR"; }) << true;
        QTest::newRow("sound") << with([](auto& v) { v.sound = "g.wav"; }) << true;
        QTest::newRow("notes") << with([](auto& v) { v.notes = "two\r\nlines"; }) << true;
        QTest::newRow("kind") << with([](auto& v) { v.kind = CheckitemKind::CR; }) << true;
    }
    // The answer of editItem() and the dirty flag agree: writing back equal values returns false
    // and leaves the document clean. The item edited is position 3 with zorder 1, and neither its
    // key nor any zorder of the list may move.
    void editItemKeepsKeyAndPlace()
    {
        QFETCH(CheckitemValues, values);
        QFETCH(bool, changes);
        ChecklistDocument document;
        loadSample(document);
        const QString places = itemPlaces(document, 1);
        QCOMPARE(document.editItem(1, 3, values), changes);
        QCOMPARE(document.itemValues(1, 3), values);
        QCOMPARE(itemPlaces(document, 1), places);
        QCOMPARE(document.dirty(), changes);
    }

    // Each limit is tried from both sides: at maxElementCount an addition is refused, and one
    // below it the last free place can still be used.
    void limitsRefuseAndChangeNothing_data()
    {
        QTest::addColumn<bool>("checklists"); // else items
        QTest::addColumn<int>("count");
        QTest::newRow("items at the limit") << false << maxElementCount;
        QTest::newRow("items one below") << false << maxElementCount - 1;
        QTest::newRow("checklists at the limit") << true << maxElementCount;
        QTest::newRow("checklists one below") << true << maxElementCount - 1;
    }
    void limitsRefuseAndChangeNothing()
    {
        QFETCH(bool, checklists);
        QFETCH(int, count);
        // Filled directly and loaded by reset(), so the document starts clean and the one add call
        // below is what decides dirty().
        auto built = std::make_unique<Checklists>();
        if (checklists) {
            // The zorders run from 0 to count - 1 as the document's rule asks. The cast needs them
            // to fit a qint16, which bounds how far maxElementCount can be raised.
            for (int i = 0; i < count; ++i)
                built->add(QStringLiteral("L%1").arg(i), QString(), false, false).zorder =
                    static_cast<qint16>(i);
        } else {
            Checkitems& items = built->add(QStringLiteral("Full"), QString(), false, false).ensureItems();
            for (int i = 0; i < count; ++i)
                items
                    .add(QStringLiteral("CI%1").arg(i), QString(), QString(), QString(), QString(),
                         CheckitemKind::CR)
                    .zorder = static_cast<qint16>(i);
        }
        ChecklistDocument document;
        document.reset(std::move(built), {}, false);
        const bool room = count < maxElementCount;
        QCOMPARE(checklists ? document.canAddChecklist() : document.canAddItem(1), room);
        // A refused addition answers 0, which can't be mistaken for a position since those start
        // at 1. When there is room the answer is the new count.
        const int position = checklists ? document.addChecklist({QStringLiteral("One more"), {}, false})
                                        : document.addItem(1, someItem);
        QCOMPARE(position, room ? count + 1 : 0);
        QCOMPARE(checklists ? document.checklists().Count() : document.checklists().Item(1).itemCount(),
                 room ? count + 1 : count);
        QCOMPARE(document.dirty(), room);
    }

    // A name already in use is accepted. The new checklist gets the old count, 4, as its zorder,
    // so it is shown last, and it has no item collection until a first item is added.
    void addChecklistAppendsItLast()
    {
        ChecklistDocument document;
        loadSample(document);
        QCOMPARE(document.addChecklist({QStringLiteral("Takeoff"), QStringLiteral("t.wav"), true}), 5);
        QCOMPARE(checklistPlaces(document), "Before Start:1 Takeoff:0 Landing:3 Climb:2 Takeoff:4");
        const Checklist& added = document.checklists().Item(5);
        QCOMPARE(document.checklistValues(5), (ChecklistValues{"Takeoff", "t.wav", true}));
        QVERIFY(!added.items);
        QVERIFY(!added.hidden);
    }

    // Collection order decides which link is first, not display order. "Takeoff" is linked from
    // 1.2 and 2.2; checklist 2 is shown first, yet the answer is 1.2. The comparison is exact in
    // letter case, and finding nothing gives position 0 for both the checklist and the item.
    void firstLinkTo_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("checklist");
        QTest::addColumn<int>("item");
        QTest::newRow("first in collection order") << "Takeoff" << 1 << 2;
        QTest::newRow("in another checklist") << "Climb" << 2 << 3;
        QTest::newRow("case counts") << "TAKEOFF" << 0 << 0;
        QTest::newRow("a query is no link") << "Gear" << 0 << 0;
        QTest::newRow("not linked") << "Before Start" << 0 << 0;
    }
    void firstLinkTo()
    {
        QFETCH(QString, name);
        QFETCH(int, checklist);
        QFETCH(int, item);
        ChecklistDocument document;
        loadSample(document);
        QCOMPARE(document.firstLinkTo(name), (ItemRef{Position(checklist), Position(item)}));
    }

    // removeChecklist() answers null and changes nothing while a link names the checklist, even
    // when the link stands in that checklist. Once it does remove one, the zorders close up:
    // without Before Start (zorder 1), Landing falls from 3 to 2, Climb from 2 to 1, and Takeoff
    // stays at 0.
    void removeChecklistRefusedWhileLinked_data()
    {
        QTest::addColumn<int>("checklist");
        QTest::addColumn<QString>("places"); // empty: refused
        QTest::newRow("linked, by itself too") << 2 << "";
        QTest::newRow("linked from another") << 4 << "";
        QTest::newRow("without items") << 3 << "Before Start:1 Takeoff:0 Climb:2";
        QTest::newRow("named by a query, first in collection order") << 1 << "Takeoff:0 Landing:2 Climb:1";
    }
    void removeChecklistRefusedWhileLinked()
    {
        QFETCH(int, checklist);
        QFETCH(QString, places);
        ChecklistDocument document;
        loadSample(document);
        const QString before = describe(document);
        // Read before the removal, because afterwards the position belongs to another checklist or
        // to none.
        const QString name = document.checklists().Item(checklist).key;
        const std::unique_ptr<Checklist> removed = document.removeChecklist(checklist);
        QCOMPARE(!removed, places.isEmpty());
        if (!removed) {
            QCOMPARE(describe(document), before);
            QVERIFY(!document.dirty());
            return;
        }
        QCOMPARE(removed->key, name);
        QCOMPARE(checklistPlaces(document), places);
        QVERIFY(document.dirty());
    }

    // takeChecklist() makes no check for links, so links to "Takeoff" stay in the document without
    // a target until the checklist is back. Taking zorder 0 lowers the other three by one;
    // insertChecklist() raises them again, and the whole text must match the one from before.
    void takeChecklistIgnoresLinks()
    {
        ChecklistDocument document;
        loadSample(document);
        const QString before = describe(document);
        std::unique_ptr<Checklist> taken = document.takeChecklist(2);
        QCOMPARE(checklistPlaces(document), "Before Start:0 Landing:2 Climb:1");
        document.insertChecklist(2, std::move(taken));
        QCOMPARE(describe(document), before);
    }

    // A rename changes the links whose text is exactly the old name, including those in the
    // renamed checklist. The link "takeoff" in 1.4 and the query "Takeoff" in 1.3 keep their
    // texts. After a rename onto "Climb", links 2.2 and 2.3 read the same, so renaming back would
    // carry both of them.
    void editChecklistCarriesLinks_data()
    {
        QTest::addColumn<int>("checklist");
        QTest::addColumn<ChecklistValues>("values");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<QString>("links");
        const QString sample = "1.2:Takeoff 1.3:Takeoff 1.4:takeoff 2.2:Takeoff 2.3:Climb";
        QTest::newRow("rename, its own link too")
            << 2 << ChecklistValues{"Departure", "", false} << true
            << "1.2:Departure 1.3:Takeoff 1.4:takeoff 2.2:Departure 2.3:Climb";
        QTest::newRow("case only") << 2 << ChecklistValues{"TAKEOFF", "", false} << true
                                   << "1.2:TAKEOFF 1.3:Takeoff 1.4:takeoff 2.2:TAKEOFF 2.3:Climb";
        QTest::newRow("onto a name in use") << 2 << ChecklistValues{"Climb", "", false} << true
                                            << "1.2:Climb 1.3:Takeoff 1.4:takeoff 2.2:Climb 2.3:Climb";
        QTest::newRow("the other way") << 4 << ChecklistValues{"Cruise", "climb.wav", true} << true
                                       << "1.2:Takeoff 1.3:Takeoff 1.4:takeoff 2.2:Takeoff 2.3:Cruise";
        QTest::newRow("sound only") << 2 << ChecklistValues{"Takeoff", "t.wav", false} << true << sample;
        QTest::newRow("separator only") << 2 << ChecklistValues{"Takeoff", "", true} << true << sample;
        QTest::newRow("not linked") << 3 << ChecklistValues{"Approach", "", false} << true << sample;
        // These are the sample's own values, sound and separator included, so the edit has to
        // answer false.
        QTest::newRow("nothing") << 4 << ChecklistValues{"Climb", "climb.wav", true} << false << sample;
    }
    void editChecklistCarriesLinks()
    {
        QFETCH(int, checklist);
        QFETCH(ChecklistValues, values);
        QFETCH(bool, changes);
        QFETCH(QString, links);
        ChecklistDocument document;
        loadSample(document);
        QCOMPARE(document.editChecklist(checklist, values), changes);
        QCOMPARE(document.checklistValues(checklist), values);
        QCOMPARE(linksAndQueries(document), links);
        QCOMPARE(document.dirty(), changes);
        // The order follows from the sample's zorders 1, 0, 3, 2 and must survive a rename, even
        // to a name already in use.
        QCOMPARE(document.displayOrder(), (QList<int>{2, 1, 4, 3}));
    }

    // Entry i of the list is the collection position of the checklist to show at zorder i. {3, 4,
    // 1, 2} gives Landing 0, Climb 1, Before Start 2 and Takeoff 3. A list that doesn't name each
    // position exactly once is refused, and so is the order already shown. {2, 2, 4, 3} has the
    // right length, so counting the entries would not be enough.
    void reorderChecklists_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QString>("places"); // empty: refused
        QTest::newRow("new order") << QList<int>{3, 4, 1, 2} << "Before Start:2 Takeoff:3 Landing:0 Climb:1";
        QTest::newRow("one swap") << QList<int>{1, 2, 4, 3} << "Before Start:0 Takeoff:1 Landing:3 Climb:2";
        QTest::newRow("the present order") << QList<int>{2, 1, 4, 3} << "";
        QTest::newRow("a checklist twice") << QList<int>{2, 2, 4, 3} << "";
        QTest::newRow("one missing") << QList<int>{2, 1, 4} << "";
        QTest::newRow("one too many") << QList<int>{2, 1, 4, 3, 5} << "";
        QTest::newRow("no such position") << QList<int>{0, 1, 4, 3} << "";
    }
    void reorderChecklists()
    {
        QFETCH(QList<int>, order);
        QFETCH(QString, places);
        ChecklistDocument document;
        loadSample(document);
        QCOMPARE(document.displayOrder(), (QList<int>{2, 1, 4, 3}));
        const QString before = describe(document);
        QCOMPARE(document.reorderChecklists(order), !places.isEmpty());
        if (places.isEmpty()) {
            QCOMPARE(describe(document), before);
            return;
        }
        QCOMPARE(checklistPlaces(document), places);
        // Reading the order back must give the very list passed in, since displayOrder() and
        // reorderChecklists() use the same form.
        QCOMPARE(document.displayOrder(), order);
        QVERIFY(document.dirty());
    }

    // Each row changes one value at most, so the dirty flag at the end can be traced to a single
    // edit. A change of letter case alone counts as a change.
    void aircraftAndAuthor_data()
    {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<QString>("email");
        QTest::addColumn<bool>("changes");
        QTest::newRow("nothing") << "Cessna 172"
                                 << "ann@example.org" << false;
        QTest::newRow("aircraft, case only") << "CESSNA 172"
                                             << "ann@example.org" << true;
        QTest::newRow("e-mail only") << "Cessna 172"
                                     << "" << true;
    }
    void aircraftAndAuthor()
    {
        QFETCH(QString, aircraft);
        QFETCH(QString, email);
        QFETCH(bool, changes);
        ChecklistDocument document;
        loadSample(document);
        Prologue author = sampleAuthor();
        // The other author fields stay as in the sample, so with the sample's address the block is
        // equal and editAuthor() should report no change.
        author.eMail = email;
        // Both edits run, whatever the first one answers.
        const bool renamed = document.renameAircraft(aircraft);
        const bool edited = document.editAuthor(author);
        QCOMPARE(renamed || edited, changes);
        QCOMPARE(document.aircraft(), aircraft);
        QVERIFY(sameAuthor(document.prologue(), author));
        QCOMPARE(document.dirty(), changes);
    }

    // The document starts clean, so an edit that changes something brings dirtyChanged(true) once,
    // while an edit that changes nothing or is refused leaves the log empty. File edits tell
    // fileChanged() without touching the dirty flag.
    void signalsTellWhatChanged_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("log");
        QTest::newRow("add item") << "add item"
                                  << "dirtyChanged(true) itemInserted(Landing,0,Mixture)";
        QTest::newRow("edit item") << "edit item"
                                   << "dirtyChanged(true) itemChanged(Before Start,2,Mixture)";
        QTest::newRow("edit item, nothing changed") << "edit item, nothing changed"
                                                    << "";
        QTest::newRow("remove item") << "remove item"
                                     << "dirtyChanged(true) itemRemoved(Before Start,1)";
        QTest::newRow("move item") << "move item"
                                   << "dirtyChanged(true) itemMoved(Before Start,0,1)";
        QTest::newRow("move item back") << "move item back"
                                        << "dirtyChanged(true) itemMoved(Before Start,1,0)";
        QTest::newRow("add checklist") << "add checklist"
                                       << "dirtyChanged(true) checklistAdded(New,4)";
        // Landing has zorder 3, so it is told with row 3; that number happens to equal its
        // collection position.
        QTest::newRow("remove checklist") << "remove checklist"
                                          << "dirtyChanged(true) checklistRemoved(Landing,3)";
        QTest::newRow("remove linked checklist") << "remove linked checklist"
                                                 << "";
        // Names are read after the edit, so the renamed checklist appears as "Departure"
        // throughout, and the old name is known just from the last argument of checklistRenamed.
        // The changed links are the item with zorder 2 in Before Start and the one with zorder 0
        // in the checklist itself.
        QTest::newRow("rename checklist")
            << "rename checklist"
            << "dirtyChanged(true) itemChanged(Before Start,2,Departure) itemChanged(Departure,0,Departure) "
               "checklistRenamed(Departure,0,Takeoff)";
        QTest::newRow("sound of checklist") << "sound of checklist"
                                            << "dirtyChanged(true) checklistChanged(Takeoff,0)";
        QTest::newRow("reorder checklists") << "reorder checklists"
                                            << "dirtyChanged(true) checklistsReordered()";
        QTest::newRow("rename aircraft") << "rename aircraft"
                                         << "dirtyChanged(true) aircraftChanged(Piper)";
        QTest::newRow("edit author") << "edit author"
                                     << "dirtyChanged(true) authorChanged()";
        // This reset passes true for the dirty flag, unlike loadSample(), hence the
        // dirtyChanged(true). The order of the two signals in the text is that of their
        // declaration.
        QTest::newRow("reset") << "reset"
                               << "documentReset() dirtyChanged(true)";
        QTest::newRow("set file") << "set file"
                                  << "fileChanged()";
        QTest::newRow("name untitled") << "name untitled"
                                       << "fileChanged()";
        QTest::newRow("close") << "close"
                               << "documentReset() fileChanged()";
    }
    void signalsTellWhatChanged()
    {
        QFETCH(QString, edit);
        QFETCH(QString, log);
        ChecklistDocument document;
        loadSample(document);
        // Made after loadSample(), so the reset that loads the sample is not in the log.
        const SignalLog signalLog(document);
        // at() throws on a name that is not in the table, so a misspelt row can't pass as an edit
        // that did nothing.
        edits().at(edit)(document);
        QCOMPARE(signalLog.text(), log);
    }

    // The name is the file's own, or the next "Aircraft n" of the run, which Close does not
    // count back; Close forgets the file and the read-only flag.
    void whereTheDocumentBelongs()
    {
        ChecklistDocument document;
        // Captures the document by reference, so each call reads its present state. Comparing the
        // four values together shows a step that changed one of them by accident.
        const auto belonging = [&document] {
            return QStringList{document.title(), document.filePath(),
                               document.isReadOnly() ? "read-only" : "",
                               QString::number(document.untitledCount())};
        };
        QCOMPARE(belonging(), QStringList({"", "", "", "0"}));
        document.nameUntitled();
        QCOMPARE(belonging(), QStringList({"Aircraft 1", "", "", "1"}));
        document.setFile(QStringLiteral("/flights/Piper J-3.xml"), true);
        QCOMPARE(belonging(), QStringList({"Piper J-3.xml", "/flights/Piper J-3.xml", "read-only", "1"}));
        // Naming the document anew drops the path and the read-only flag of the file set before,
        // and the count goes from 1 to 2.
        document.nameUntitled();
        QCOMPARE(belonging(), QStringList({"Aircraft 2", "", "", "2"}));
        document.setFile(QStringLiteral("/flights/Mooney.xml"), true);
        // Closing empties the title and path but leaves the count at 2, so the next untitled
        // document is "Aircraft 3" and no name comes twice in a run.
        document.close();
        QVERIFY(!document.isLoaded());
        QCOMPARE(belonging(), QStringList({"", "", "", "2"}));
        document.nameUntitled();
        QCOMPARE(document.title(), QStringLiteral("Aircraft 3"));
    }
};

// The guiless main runs the tests with a QCoreApplication, so they need no display. The moc output
// is included below because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestDocument)
#include "tst_document.moc"
