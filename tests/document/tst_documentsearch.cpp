/*
 * Checks the forward and backward text search over a small checklist document built in memory.
 * Data tables give a text, the options, a starting place and the expected hit; a slot of matching
 * name runs one search per row and compares place, wrap flag and sound file flag. Other slots feed
 * each hit back in as the next start, to check whole walks through the document. A last group puts
 * long notes in a one-line document and holds the search to what QString::contains answers.
 */
#include "document/DocumentSearch.h"

#include <QTest>

#include <memory>

namespace {

// A checklist's position (0: the aircraft's name) and a row (-1: the checklist's name).
SearchPlace place(int checklist, int row)
{
    // Wraps plain ints in the two index types, so that the data tables below can keep simple int
    // columns.
    return {Position(checklist), DisplayRow(row)};
}

// Appends a line at the bottom of the checklist and returns a reference to it, so that a caller
// can set a field that has no parameter here, as sample() does with the sound of Trim.
Checkitem& addLine(Checklist& checklist, CheckitemKind kind, const QString& challenge,
                   const QString& response, const QString& notes = QString())
{
    Checkitems& items = checklist.ensureItems();
    // Count() is read before the line is added, so the first line gets the id CI0 and the second
    // CI1.
    Checkitem& item =
        items.add(QStringLiteral("CI%1").arg(items.Count()), challenge, response, QString(), notes, kind);
    // Count() now includes the new line, hence the minus one: zorder runs 0, 1, 2 in the order of
    // adding.
    item.zorder = static_cast<qint16>(items.Count() - 1);
    return item;
}

// Of the aircraft "Cessna", shown in this order, added in another:
//   "Before Start" (position 2, sound checks.wav): 1 Flaps/UP, 2 Lights/ON with notes
//                  "Landing light too"
//   "Takeoff"      (position 3): 1 link to "Before Start", 2 Trim/SET with sound trim.wav
//   "Landing"      (position 1): no lines
std::unique_ptr<Checklists> sample()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Cessna");
    // Added first but shown last. Position counts in the order of adding and zorder gives the
    // order shown, so a forward search meets positions 2, 3, 1. A search that walked by position
    // would fail the tables below.
    document->add(QStringLiteral("Landing"), QString(), false, false).zorder = 2;
    Checklist& before =
        document->add(QStringLiteral("Before Start"), QStringLiteral("checks.wav"), false, false);
    before.zorder = 0;
    // Rows in a SearchPlace count from 0, so Flaps is place(2, 0) and Lights is place(2, 1).
    addLine(before, CheckitemKind::CR, QStringLiteral("Flaps"), QStringLiteral("UP"));
    addLine(before, CheckitemKind::CR, QStringLiteral("Lights"), QStringLiteral("ON"),
            QStringLiteral("Landing light too"));
    Checklist& takeoff = document->add(QStringLiteral("Takeoff"), QString(), false, false);
    takeoff.zorder = 1;
    addLine(takeoff, CheckitemKind::Link, QStringLiteral("Before Start"), QStringLiteral("COMPLETE"));
    addLine(takeoff, CheckitemKind::CR, QStringLiteral("Trim"), QStringLiteral("SET")).sound =
        QStringLiteral("trim.wav");
    return document;
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which fill the table for
// the slot of the same name. Each test builds its own document, so none depends on the order of
// the slots.
class TestDocumentSearch : public QObject
{
    Q_OBJECT
private slots:
    void findNext_data()
    {
        // The values of a row must follow the columns in order and type, and QFETCH must name the
        // column with that same type. A plain string literal is stored as a QString.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("afterChecklist");
        QTest::addColumn<int>("afterRow");
        QTest::addColumn<int>("checklist"); // 0: nothing found
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("wrapped");
        QTest::newRow("from nowhere, a challenge") << "flaps" << false << 0 << -1 << 2 << 0 << false;
        QTest::newRow("a response") << "set" << false << 0 << -1 << 3 << 1 << false;
        QTest::newRow("notes") << "light too" << false << 0 << -1 << 2 << 1 << false;
        // The starting line, Lights, holds the text too, in its notes "Landing light too". The
        // search begins after the starting place, so it passes Takeoff and stops at the name
        // Landing. That is the last checklist shown, so nothing has wrapped.
        QTest::newRow("a checklist's name") << "landing" << false << 2 << 1 << 1 << -1 << false;
        QTest::newRow("a name before its lines") << "take" << false << 2 << 1 << 3 << -1 << false;
        // The link line counts as a match through its challenge, "Before Start".
        QTest::newRow("the lines after a name") << "before" << false << 3 << -1 << 3 << 0 << false;
        QTest::newRow("on to the next checklist") << "o" << false << 2 << 1 << 3 << -1 << false;
        QTest::newRow("wraps round to the first") << "flaps" << false << 3 << 1 << 2 << 0 << true;
        QTest::newRow("wraps from the last checklist's name")
            << "lights" << false << 1 << -1 << 2 << 1 << true;
        // The starting place is tried last, after a full round, and a hit there counts as wrapped.
        QTest::newRow("the only match is where it stands") << "trim" << false << 3 << 1 << 3 << 1 << true;
        QTest::newRow("the same checklist, above") << "Flaps" << false << 2 << 1 << 2 << 0 << true;
        // Where nothing is expected, the row and wrapped values are only fillers: the test returns
        // before it compares them.
        QTest::newRow("matching case") << "flaps" << true << 0 << -1 << 0 << -1 << false;
        QTest::newRow("matching case, found") << "Lights" << true << 0 << -1 << 2 << 1 << false;
        QTest::newRow("not in the document") << "gear" << false << 2 << 0 << 0 << -1 << false;
        QTest::newRow("empty text") << "" << false << 0 << -1 << 0 << -1 << false;
        // No checklist has position 9. The search then starts from the top and finds Flaps without
        // reporting a wrap.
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
        // The leading :: is needed: inside this class a plain findNext means the slot, which hides
        // the free function.
        const std::optional<SearchHit> hit =
            ::findNext(*document, text, matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive,
                       place(afterChecklist, afterRow));
        QCOMPARE(hit.has_value(), checklist != 0);
        // QCOMPARE leaves the slot on a mismatch, so an empty hit at this point was the expected
        // result.
        if (!hit)
            return;
        QCOMPARE(hit->place, place(checklist, row));
        QCOMPARE(hit->wrapped, wrapped);
    }

    // Next after next visits every match once and comes back to the first.
    void everyMatchInTurn()
    {
        const auto document = sample();
        QList<SearchPlace> visited;
        SearchPlace at;
        // Four places match, so six steps go round once and then repeat the first two. Lights
        // holds the letter several times, in challenge and notes, but is visited once per round.
        for (int i = 0; i < 6; ++i) {
            const auto hit = ::findNext(*document, QStringLiteral("L"), Qt::CaseInsensitive, at);
            QVERIFY(hit);
            at = hit->place;
            visited.append(at);
        }
        // Flaps, Lights, the link's COMPLETE, the name Landing, and round again.
        const QList<SearchPlace> expected{place(2, 0),  place(2, 1), place(3, 0),
                                          place(1, -1), place(2, 0), place(2, 1)};
        QCOMPARE(visited, expected);
    }

    void emptyDocumentFindsNothing()
    {
        Checklists document;
        QVERIFY(!::findNext(document, QStringLiteral("a"), Qt::CaseInsensitive, {}));
        QVERIFY(!::findPrevious(document, QStringLiteral("a"), {}, {}));
        // But its aircraft's name, when asked for.
        document.aircraft = QStringLiteral("Piper");
        // The values are case sensitivity, then whether to search the aircraft's name, then
        // whether to search sound files.
        const SearchOptions aircraft{Qt::CaseInsensitive, true, false};
        // With no checklists the aircraft's name is the only place to find. Both directions must
        // reach it from a default place without reporting a wrap.
        for (const auto& hit : {::findNext(document, QStringLiteral("pip"), aircraft, {}),
                                ::findPrevious(document, QStringLiteral("pip"), aircraft, {})}) {
            QVERIFY(hit);
            QCOMPARE(hit->place, place(0, -1));
            QVERIFY(!hit->wrapped);
        }
    }

    // The aircraft's name and the sound files, when asked for; and the walk backwards.
    void findWithOptions_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("aircraft");
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("backward");
        QTest::addColumn<int>("fromChecklist");
        QTest::addColumn<int>("fromRow");
        // Position 0 is a real result here, the aircraft's name, so "nothing found" needs -1 where
        // findNext_data uses 0.
        QTest::addColumn<int>("checklist"); // -1: nothing found
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("wrapped");
        QTest::addColumn<bool>("soundFile");
        // The aircraft's name stands ahead of the first checklist, so going forward from a
        // checklist reaches it only by passing the end: wrapped is true.
        QTest::newRow("the aircraft's name, after the last checklist")
            << "cess" << true << false << false << 2 << 0 << 0 << -1 << true << false;
        QTest::newRow("the aircraft's name only when asked")
            << "cess" << false << true << false << 2 << 0 << -1 << -1 << false << false;
        QTest::newRow("after the aircraft's name, the first checklist's")
            << "e" << true << false << false << 0 << -1 << 2 << -1 << false << false;
        // A checklist's sound file has no row of its own. The hit is placed at the checklist's
        // name, and soundFile tells that the file matched and not the name.
        QTest::newRow("a checklist's sound file, at its name")
            << "checks" << false << true << false << 0 << -1 << 2 << -1 << false << true;
        QTest::newRow("a name that holds it is no sound file")
            << "start" << false << true << false << 0 << -1 << 2 << -1 << false << false;
        // soundFile stays false for a line's sound: the flag marks only a checklist's own file.
        QTest::newRow("a line's sound file")
            << "trim.wav" << false << true << false << 0 << -1 << 3 << 1 << false << false;
        QTest::newRow("sound files only when asked")
            << "wav" << true << false << false << 0 << -1 << -1 << -1 << false << false;
        QTest::newRow("back to the line before")
            << "l" << false << false << true << 2 << 1 << 2 << 0 << false << false;
        QTest::newRow("back from the first line to the name")
            << "before" << false << false << true << 2 << 0 << 2 << -1 << false << false;
        QTest::newRow("back from a name to the last line before it")
            << "l" << false << false << true << 3 << -1 << 2 << 1 << false << false;
        // Backwards, the aircraft's name comes right before the first checklist shown, so no wrap
        // is reported.
        QTest::newRow("back past the first checklist to the aircraft")
            << "cessna" << true << false << true << 2 << -1 << 0 << -1 << false << false;
        QTest::newRow("back round to the last checklist")
            << "landing" << false << false << true << 2 << -1 << 1 << -1 << true << false;
        QTest::newRow("back round from the aircraft's name")
            << "trim" << true << false << true << 0 << -1 << 3 << 1 << true << false;
        QTest::newRow("back, the only match is where it stands")
            << "trim" << false << false << true << 3 << 1 << 3 << 1 << true << false;
        // The starting line has trim.wav itself but is passed over. The walk goes back through the
        // link, Takeoff, Lights and Flaps to the name of Before Start, whose checks.wav matches.
        QTest::newRow("back to a sound file")
            << "wav" << false << true << true << 3 << 1 << 2 << -1 << false << true;
        QTest::newRow("back, not in the document")
            << "gear" << true << true << true << 3 << 0 << -1 << -1 << false << false;
    }
    void findWithOptions()
    {
        QFETCH(QString, text);
        QFETCH(bool, aircraft);
        QFETCH(bool, sounds);
        QFETCH(bool, backward);
        QFETCH(int, fromChecklist);
        QFETCH(int, fromRow);
        QFETCH(int, checklist);
        QFETCH(int, row);
        QFETCH(bool, wrapped);
        QFETCH(bool, soundFile);
        const auto document = sample();
        const SearchOptions options{Qt::CaseInsensitive, aircraft, sounds};
        const SearchPlace from = place(fromChecklist, fromRow);
        const std::optional<SearchHit> hit = backward ? ::findPrevious(*document, text, options, from)
                                                      : ::findNext(*document, text, options, from);
        QCOMPARE(hit.has_value(), checklist >= 0);
        if (!hit)
            return;
        QCOMPARE(hit->place, place(checklist, row));
        QCOMPARE(hit->wrapped, wrapped);
        QCOMPARE(hit->soundFile, soundFile);
    }

    // Previous after previous visits the matches that Next visits, the other way round.
    void backwardIsForwardReversed()
    {
        const auto document = sample();
        const SearchOptions options{Qt::CaseInsensitive, true, true};
        const QString text = QStringLiteral("a");
        QList<SearchPlace> forward;
        SearchPlace at;
        // Eight places hold the letter, so eight steps make exactly one round, ending at the
        // aircraft's name. Before Start matches by both name and checks.wav, yet counts once.
        for (int i = 0; i < 8; ++i) {
            const auto hit = ::findNext(*document, text, options, at);
            QVERIFY(hit);
            at = hit->place;
            forward.append(at);
        }
        // From the aircraft's name: Before Start, Flaps, Lights' notes, Takeoff, the link, Trim's
        // sound file, Landing and Cessna.
        const QList<SearchPlace> expected{place(2, -1), place(2, 0), place(2, 1),  place(3, -1),
                                          place(3, 0),  place(3, 1), place(1, -1), place(0, -1)};
        QCOMPARE(forward, expected);
        // Starts with the last place found forward, so seven steps back complete the eight.
        // Prepending puts them in forward order, ready to compare directly.
        QList<SearchPlace> backward{at};
        for (int i = 0; i < 7; ++i) {
            const auto hit = ::findPrevious(*document, text, options, at);
            QVERIFY(hit);
            at = hit->place;
            backward.prepend(at);
        }
        QCOMPARE(backward, forward);
    }

    // Long notes are found as QString::contains finds the text in them, whatever the case of
    // each character and wherever it stands, and not found where contains does not find it.
    void longNotesAreSearchedAsContainsSearches_data()
    {
        // There is no column for the expected result: the test asks QString::contains for it.
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("matchCase");
        // No letters, so that each case below is the only place a character stands.
        const QString filler = QStringLiteral("0123456789 ").repeated(50);
        // A code point above U+FFFF takes two QChars, a surrogate pair, so it cannot be written as
        // a single QChar like the other special characters below.
        const auto pair = [](char32_t c) { return QString::fromUcs4(&c, 1); };
        QTest::newRow("in the same case") << filler + "Mixture RICH"
                                          << "Mixture RICH" << true;
        QTest::newRow("in another case") << filler + "MIXTURE rich"
                                         << "mixture RICH" << false;
        QTest::newRow("case counts") << filler + "MIXTURE rich"
                                     << "mixture RICH" << true;
        QTest::newRow("one character missing") << filler + "Mixture ric"
                                               << "Mixture RICH" << false;
        // The notes end in the text spelt backwards: each character is there, but the sequence is
        // not.
        QTest::newRow("every character, not in a row") << filler + "hcir erutxim"
                                                       << "Mixture rich" << false;
        QTest::newRow("at the start") << "Wow" + filler << "wow" << false;
        // U+212A is a separate character from K, but case folding turns both into k. Likewise
        // U+017F below folds to s, and both sigmas fold to the same small sigma.
        QTest::newRow("the Kelvin sign") << filler + QChar(0x212A) + "nob"
                                         << "knob" << false;
        QTest::newRow("long s") << filler + "pre" + QChar(0x017F) + "ure"
                                << "PRESURE" << false;
        QTest::newRow("final sigma") << filler + QChar(0x03C2) << QString(QChar(0x03A3)) << false;
        // U+10400 and U+10428 are the two cases of one letter. Their high surrogates are equal and
        // only the low ones differ, so folding each QChar alone would miss the match.
        QTest::newRow("a pair in another case")
            << filler + pair(0x10400) + "x" << pair(0x10428) + "X" << false;
        QTest::newRow("only a pair") << filler + pair(0x10400) << pair(0x10428) << false;
        QTest::newRow("a pair, case counts") << filler + pair(0x10400) << pair(0x10428) << true;
        QTest::newRow("more than eight characters") << filler + "abcdefghijklmnopq"
                                                    << "ABCDEFGHIJKLMNOPQ" << false;
        // Sixteen of the seventeen characters are there in order; only the final q is missing.
        QTest::newRow("the last of many missing") << filler + "abcdefghijklmnop"
                                                  << "ABCDEFGHIJKLMNOPQ" << false;
    }
    void longNotesAreSearchedAsContainsSearches()
    {
        QFETCH(QString, notes);
        QFETCH(QString, text);
        QFETCH(bool, matchCase);
        const Qt::CaseSensitivity cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        // The filler is 11 characters repeated 50 times, 550 in all. This guards against
        // shortening it until the notes are no longer long.
        QVERIFY(notes.size() > 500);
        Checklists document;
        // The other fields are single letters that contain none of the texts searched for, so a
        // hit can only come from the notes.
        document.aircraft = QStringLiteral("A");
        Checklist& checklist = document.add(QStringLiteral("L"), QString(), false, false);
        checklist.zorder = 0;
        addLine(checklist, CheckitemKind::CR, QStringLiteral("C"), QStringLiteral("R"), notes);
        const auto hit = ::findNext(document, text, cs, SearchPlace{});
        QCOMPARE(hit.has_value(), notes.contains(text, cs));
        // The extra parentheses around the expected place keep the preprocessor from taking the
        // comma inside the braces as one between macro arguments.
        if (hit)
            QCOMPARE(hit->place, (SearchPlace{Position(1), DisplayRow(0)}));
    }
};

// Supplies main(), which runs the slots. The moc include has to follow the class, because a
// Q_OBJECT class defined in a .cpp file needs its generated code compiled in the same unit.
QTEST_MAIN(TestDocumentSearch)
#include "tst_documentsearch.moc"
