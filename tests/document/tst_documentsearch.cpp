/*
 * Tests findNext, which looks for a text in the names and lines of a document, starting after a
 * given place and going round to the beginning if need be. The tests share the document made by
 * sample(), whose display order differs from the order in its collection, so a search that
 * followed the collection would fail. A place is a pair: the checklist's position, from 1, and the
 * row shown, from 0, where row -1 means the checklist's name.
 */
#include "document/DocumentSearch.h"

#include <QTest>

#include <memory>

namespace {

// Appends a line and shows it last. The key uses the count before add(), the zorder the count
// after it less one, so the first line gets CI0 and zorder 0.
Checkitem& addLine(Checklist& checklist, CheckitemKind kind, const QString& challenge,
                   const QString& response, const QString& notes = QString())
{
    Checkitems& items = checklist.ensureItems();
    Checkitem& item =
        items.add(QStringLiteral("CI%1").arg(items.Count()), challenge, response, QString(), notes, kind);
    item.zorder = static_cast<qint16>(items.Count() - 1);
    return item;
}

// Shown in this order, added in another:
//   "Before Start" (position 2): 1 Flaps/UP, 2 Lights/ON with notes "Landing light too"
//   "Takeoff"      (position 3): 1 link to "Before Start", 2 Trim/SET
//   "Landing"      (position 1): no lines
std::unique_ptr<Checklists> sample()
{
    // Each checklist is filled before the next is added, so no reference is used after the
    // collection has grown again.
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Cessna");
    document->add(QStringLiteral("Landing"), QString(), false, false).zorder = 2;
    Checklist& before = document->add(QStringLiteral("Before Start"), QString(), false, false);
    before.zorder = 0;
    addLine(before, CheckitemKind::CR, QStringLiteral("Flaps"), QStringLiteral("UP"));
    addLine(before, CheckitemKind::CR, QStringLiteral("Lights"), QStringLiteral("ON"),
            QStringLiteral("Landing light too"));
    Checklist& takeoff = document->add(QStringLiteral("Takeoff"), QString(), false, false);
    takeoff.zorder = 1;
    addLine(takeoff, CheckitemKind::Link, QStringLiteral("Before Start"), QStringLiteral("COMPLETE"));
    addLine(takeoff, CheckitemKind::CR, QStringLiteral("Trim"), QStringLiteral("SET"));
    return document;
}

} // namespace

class TestDocumentSearch : public QObject
{
    Q_OBJECT
private slots:
    void findNext_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        // The pair 0 and -1 means a start before the whole document.
        QTest::addColumn<int>("afterChecklist");
        QTest::addColumn<int>("afterRow");
        QTest::addColumn<int>("checklist"); // 0: nothing found
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("from nowhere, a challenge") << "flaps" << false << 0 << -1 << 2 << 0 << false;
        QTest::newRow("a response") << "set" << false << 0 << -1 << 3 << 1 << false;
        QTest::newRow("notes") << "light too" << false << 0 << -1 << 2 << 1 << false;
        // The starting line holds "Landing" in its notes, yet the hit is the name further on: the
        // search begins after the given place.
        QTest::newRow("a checklist's name") << "landing" << false << 2 << 1 << 1 << -1 << false;
        QTest::newRow("a name before its lines") << "take" << false << 2 << 1 << 3 << -1 << false;
        QTest::newRow("the lines after a name") << "before" << false << 3 << -1 << 3 << 0 << false;
        // "Takeoff" has the letter in its name and the link below has it too; the name comes
        // first.
        QTest::newRow("on to the next checklist") << "o" << false << 2 << 1 << 3 << -1 << false;
        // The way leads over Landing, the checklist shown last, which has no match, and then back
        // to Before Start.
        QTest::newRow("wraps round to the first") << "flaps" << false << 3 << 1 << 2 << 0 << true;
        QTest::newRow("wraps from the last checklist's name")
            << "lights" << false << 1 << -1 << 2 << 1 << true;
        // The starting place is searched last, after a full round, so a sole match is found again
        // and counts as wrapped.
        QTest::newRow("the only match is where it stands") << "trim" << false << 3 << 1 << 3 << 1 << true;
        QTest::newRow("the same checklist, above") << "Flaps" << false << 2 << 1 << 2 << 0 << true;
        QTest::newRow("matching case") << "flaps" << true << 0 << -1 << 0 << -1 << false;
        QTest::newRow("matching case, found") << "Lights" << true << 0 << -1 << 2 << 1 << false;
        QTest::newRow("not in the document") << "gear" << false << 2 << 0 << 0 << -1 << false;
        // Needs its own rule, since in Qt every string contains the empty string.
        QTest::newRow("empty text") << "" << false << 0 << -1 << 0 << -1 << false;
        // There is no checklist 9, so the search starts from the beginning, and the hit does not
        // count as wrapped.
        QTest::newRow("a place beyond the document") << "flaps" << false << 9 << 0 << 2 << 0 << false;
    }
    void findNext()
    {
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        QFETCH(int, afterChecklist);
        QFETCH(int, afterRow);
        QFETCH(int, checklist);
        QFETCH(int, row);
        QFETCH(bool, wrapped);
        const auto document = sample();
        // The leading :: is needed because this test's own findNext hides the free function.
        const std::optional<SearchHit> hit = ::findNext(
            *document, text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive, {afterChecklist, afterRow});
        QCOMPARE(hit.has_value(), checklist != 0);
        // Without a hit, the expected row and wrapped of the data row are not looked at.
        if (!hit)
            return;
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(hit->place, (SearchPlace{checklist, row}));
        QCOMPARE(hit->wrapped, wrapped);
    }

    // Next after next visits every match once and comes back to the first.
    void everyMatchInTurn()
    {
        const auto document = sample();
        QList<SearchPlace> visited;
        // A default place stands before the document, as the first expected hit shows.
        SearchPlace at;
        // Four places match, so six steps go two places into the second round. Lights has the
        // letter in its challenge and its notes but is visited once.
        for (int i = 0; i < 6; ++i) {
            const auto hit = ::findNext(*document, QStringLiteral("L"), Qt::CaseInsensitive, at);
            QVERIFY(hit);
            at = hit->place;
            visited.append(at);
        }
        // Flaps, Lights, the link's COMPLETE, the name Landing, and round again.
        const QList<SearchPlace> expected{{2, 0}, {2, 1}, {3, 0}, {1, -1}, {2, 0}, {2, 1}};
        QCOMPARE(visited, expected);
    }

    // The search must also end when there is no place to go round to.
    void emptyDocumentFindsNothing()
    {
        Checklists document;
        QVERIFY(!::findNext(document, QStringLiteral("a"), Qt::CaseInsensitive, {}));
    }
};

// Runs the private slots as tests; the moc output follows because the class is defined in this
// .cpp file.
QTEST_MAIN(TestDocumentSearch)
#include "tst_documentsearch.moc"
