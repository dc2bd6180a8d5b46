/*
 * Runs the document check over small documents and compares the problems it lists, with their
 * wording, place and order. A Builder puts each document together in a data row, and shown() turns
 * the problems into one text each. Two of the tests also save the same document and demand that
 * saving fails exactly when the check lists a text as unsavable. The last test edits a document
 * under a living DocumentChecker and demands that checking one checklist, or one line, agrees with
 * checking everything.
 */
#include "document/DocumentCheck.h"
#include "xmlfile/ChecklistWriter.h"

#include <QTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using Document = std::shared_ptr<const Checklists>;

// What the two texts mean depends on the kind. A link names its target in the challenge; a query
// has its condition in the challenge and the line break to skip to in the response; a pause has
// its condition in the response; a line break has its name in the challenge.
struct Line
{
    CheckitemKind kind;
    QString challenge;
    // This and the notes have defaults, so a row can leave them out, as in {K::Link, "Takeoff"}.
    QString response = {};
    QString notes = {};
};

// A document under construction: checklists shown in the order they are added unless a zorder
// is given, lines likewise.
class Builder
{
public:
    // Gives the aircraft a name that raises no problem, so rows about checklists don't list one
    // for the aircraft.
    Builder() { m_document->aircraft = QStringLiteral("Cessna 172"); }

    Builder& aircraft(const QString& name)
    {
        m_document->aircraft = name;
        return *this;
    }
    // No lines leaves the checklist without an item collection, as New makes it.
    Builder& checklist(const QString& name, const std::vector<Line>& lines = {},
                       const std::vector<int>& zorders = {}, int zorder = -1)
    {
        // add() has already counted the new checklist when the default zorder is taken: the second
        // one sees Count() 2 and gets zorder 1. Once one call passes a zorder, its neighbours
        // should pass theirs too, or two checklists may share one.
        Checklist& checklist = m_document->add(name, QString(), false, false);
        checklist.zorder = static_cast<qint16>(zorder >= 0 ? zorder : m_document->Count() - 1);
        for (const Line& line : lines) {
            // The collection is made inside the loop, so without lines it is never made and
            // `items` stays null.
            Checkitems& items = checklist.ensureItems();
            // Read before add(), so the first line gets index 0, key CI0 and, by default, zorder
            // 0.
            const int index = items.Count();
            Checkitem& item = items.add(QStringLiteral("CI%1").arg(index), line.challenge, line.response,
                                        QString(), line.notes, line.kind);
            // A zorder list that is given has to cover all lines, because at() throws when it is
            // too short. {1, 0} shows the second line first.
            item.zorder = static_cast<qint16>(zorders.empty() ? index : zorders.at(std::size_t(index)));
        }
        return *this;
    }
    Builder& emptyCollection(const QString& name)
    {
        // The call chain to the left is evaluated before the argument, so Count() already includes
        // the checklist just added and Item() finds that one.
        checklist(name).m_document->Item(m_document->Count()).ensureItems();
        return *this;
    }
    // Applies to the checklist added last, so it has to follow the checklist() call it belongs to.
    Builder& sound(const QString& sound)
    {
        m_document->Item(m_document->Count()).sound = sound;
        return *this;
    }
    // Moves the document out, which leaves the builder empty: it can be converted once and not
    // used afterwards. The rows write Document(...) around the chain because the stream operator
    // of a data row would otherwise take the type as Builder.
    operator Document() { return std::move(m_document); }

private:
    std::shared_ptr<Checklists> m_document = std::make_shared<Checklists>();
};

// A line without any problem, used to keep "Holds no lines." out of the rows that test something
// else.
const Line flaps{CheckitemKind::CR, "Flaps", "UP"};

// "checklist|line|description", line 1-based or "-"; the aircraft's checklist is "".
QStringList shown(const Checklists& document, const QList<DocumentProblem>& problems)
{
    QStringList rows;
    // Rows count from 0 and a negative one means the problem concerns no single line, so row 0 is
    // shown as "1" and a negative row as "-". All three texts go into one arg() call, so a percent
    // sign inside a name is not taken for a place marker.
    for (const DocumentProblem& problem : problems)
        rows.append(QStringLiteral("%1|%2|%3")
                        .arg(problem.checklist.isNone() ? QString() : document.Item(problem.checklist).key,
                             problem.row >= DisplayRow(0) ? QString::number(problem.row.value() + 1)
                                                          : QStringLiteral("-"),
                             problem.description));
    return rows;
}

} // namespace

// The metatype lets Qt Test keep a Document in a data column. The macro specialises a Qt template,
// so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Document)
Q_DECLARE_METATYPE(Prologue)

class TestDocumentCheck : public QObject
{
    Q_OBJECT
private slots:
    // Rows expect the complete list, so a problem too many fails just as one missing does. Lines
    // in the expected texts count from 1 in display order.
    void problems_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QStringList>("expected");
        using K = CheckitemKind;

        // Names a target for each kind that needs one: the line break "Taxi" stands below its
        // query, and a checklist may link to itself. The tabs around "Lights" and "ON" are no
        // problem, unlike spaces at the start or end.
        QTest::newRow("clean") << Document(
                                      Builder()
                                          .checklist("Preflight", {flaps,
                                                                   {K::Link, "Takeoff", "COMPLETE"},
                                                                   {K::Query, "Engine Running", "Taxi"},
                                                                   {K::Pause, "STOP UNTIL", "Tower clears"},
                                                                   {K::Break, "Taxi"},
                                                                   {K::Link, "Preflight"}})
                                          .checklist("Takeoff", {{K::CR, "\tLights", "ON\t"}}))
                               << QStringList();
        // The harmless first line makes the expected line number 2, so a number fixed at the first
        // line would be noticed.
        QTest::newRow("link to no checklist")
            << Document(Builder().checklist("Preflight", {flaps, {K::Link, "Landing", "COMPLETE"}}))
            << QStringList{"Preflight|2|Links to \"Landing\", but no checklist has that name."};
        // Letter case counts, so "takeoff" does not reach "Takeoff"; the near match is merely
        // added to the message as a hint.
        QTest::newRow("link differing in case")
            << Document(
                   Builder().checklist("Preflight", {{K::Link, "takeoff"}}).checklist("Takeoff", {flaps}))
            << QStringList{"Preflight|1|Links to \"takeoff\", but no checklist has that name; \"Takeoff\" "
                           "differs in letter case."};
        // Line breaks are compared by letter case as well, though the message gives no hint of the
        // near match.
        QTest::newRow("skip to no line break")
            << Document(Builder().checklist("Preflight", {{K::Query, "Powered", "Gear"}, {K::Break, "gear"}}))
            << QStringList{"Preflight|1|Skips to the line break \"Gear\", but this checklist has none of "
                           "that name."};
        // A skip stays within its own checklist, so a line break of the right name elsewhere
        // doesn't count.
        QTest::newRow("skip to a line break of another checklist")
            << Document(Builder()
                            .checklist("Preflight", {{K::Query, "Powered", "Gear"}})
                            .checklist("Takeoff", {{K::Break, "Gear"}}))
            << QStringList{"Preflight|1|Skips to the line break \"Gear\", but this checklist has none of "
                           "that name."};
        QTest::newRow("skip to a line break above")
            << Document(Builder().checklist("Preflight",
                                            {{K::Break, "Gear"}, flaps, {K::Query, "Powered", "Gear"}}))
            << QStringList{"Preflight|3|Skips to the line break \"Gear\", which stands above this line."};
        // One line break of the name below the query is enough, whatever stands above it.
        QTest::newRow("a line break of the name above and below")
            << Document(Builder().checklist(
                   "Preflight", {{K::Break, "Gear"}, {K::Query, "Powered", "Gear"}, {K::Break, "Gear"}}))
            << QStringList();
        // Display order, not the order the lines were added, decides what is above.
        QTest::newRow("moved below its line break")
            << Document(Builder().checklist("Preflight", {{K::Query, "Powered", "Gear"}, {K::Break, "Gear"}},
                                            {1, 0}))
            << QStringList{"Preflight|2|Skips to the line break \"Gear\", which stands above this line."};
        // Of two equal names the checklist shown first goes unmentioned and the later one is
        // listed, so a pair gives one problem and not two.
        QTest::newRow("two checklists of one name")
            << Document(Builder().checklist("Takeoff", {flaps}).checklist("Takeoff", {flaps}))
            << QStringList{"Takeoff|-|Another checklist has the same name: links and commands find only one "
                           "of them."};
        QTest::newRow("names differing in case")
            << Document(Builder().checklist("Takeoff", {flaps}).checklist("TAKEOFF", {flaps}))
            << QStringList{"TAKEOFF|-|Its name differs from \"Takeoff\" only in letter case."};
        // The checklist shown last is the one pointed out, whatever order they were added in.
        QTest::newRow("three alike, reordered")
            << Document(Builder()
                            .checklist("takeoff", {flaps}, {}, 2)
                            .checklist("Takeoff", {flaps}, {}, 0)
                            .checklist("Takeoff", {flaps}, {}, 1))
            << QStringList{"Takeoff|-|Another checklist has the same name: links and commands find only one "
                           "of them.",
                           "takeoff|-|Its name differs from \"Takeoff\" only in letter case."};
        // Just the exact text "(new)" gets the message about choosing; "(New)" is listed for
        // differing in letter case from the checklist shown before it.
        QTest::newRow("named (new)")
            << Document(Builder().checklist("(new)", {flaps}).checklist("(New)", {flaps}))
            << QStringList{"(new)|-|Named \"(new)\", which cannot be chosen: choosing "
                           "\"(new)\" adds a checklist.",
                           "(New)|-|Its name differs from \"(new)\" only in letter case."};
        // The first checklist has a null item collection and the second an empty one, and both
        // must give the same problem.
        QTest::newRow("no items") << Document(Builder().checklist("Preflight").emptyCollection("Takeoff"))
                                  << QStringList{"Preflight|-|Holds no lines.", "Takeoff|-|Holds no lines."};
        QTest::newRow("notes of two lines")
            << Document(Builder().checklist("Preflight", {{K::CR, "Flaps", "UP", "Check\r\nboth"}}))
            << QStringList{"Preflight|1|Export LCR Format would change the notes: its line breaks become "
                           "spaces."};
        // The arrow U+2193 has no place in Windows-1252. Export replaces it, but the document
        // itself is not at fault, so the text speaks of export alone.
        QTest::newRow("a character Windows-1252 cannot hold")
            << Document(Builder().checklist("Preflight", {{K::CR, QStringLiteral("Gear \u2193"), "DOWN"}}))
            << QStringList{"Preflight|1|Export LCR Format would change the challenge: characters that "
                           "Windows-1252 cannot hold become \"?\"."};
        // Both texts are "Gear " with the space, so the skip does find its line break and export
        // remains the sole complaint. The message names the text by its role in that kind of line,
        // not as challenge or response.
        QTest::newRow("spaces around a response")
            << Document(
                   Builder().checklist("Preflight", {{K::Query, "Powered", "Gear "}, {K::Break, "Gear "}}))
            << QStringList{
                   "Preflight|1|Export LCR Format would change the line break to skip to: the spaces "
                   "at its start or end are lost.",
                   "Preflight|2|Export LCR Format would change the line break: the spaces at its start "
                   "or end are lost."};
        // Problems of the aircraft come first and belong to no checklist, which gives the empty
        // first field. For a checklist the name comes before the sound file.
        QTest::newRow("the aircraft, a name and a sound")
            << Document(Builder()
                            .aircraft(QStringLiteral("Piper\r\nCub"))
                            .checklist(QStringLiteral(" Preflight"), {flaps})
                            .sound(QStringLiteral("\u2713.wav")))
            << QStringList{"|-|Export LCR Format would change the aircraft's name: its line breaks become "
                           "spaces.",
                           " Preflight|-|Export LCR Format would change the name: the spaces at its start or "
                           "end are lost.",
                           " Preflight|-|Export LCR Format would change the sound file: characters that "
                           "Windows-1252 cannot hold become \"?\"."};
        // Export writes none of these: a link's response, a pause's challenge, a line break's response.
        QTest::newRow("texts export leaves out")
            << Document(Builder().checklist("Preflight", {{K::Link, "Preflight", " COMPLETE\r\n"},
                                                          {K::Pause, "\u2713", "Tower"},
                                                          {K::Break, "Gear", " "}}))
            << QStringList();
        // Both orders are turned round: Preflight was added second but has zorder 0, and {1, 0}
        // puts "Lights " on row 0 above the link. The list must follow the display at both levels.
        QTest::newRow("several at once, in display order")
            << Document(Builder()
                            .checklist("Takeoff", {{K::Link, "Climb"}, {K::CR, "Lights ", "ON"}}, {1, 0}, 1)
                            .checklist("Preflight", {}, {}, 0))
            << QStringList{
                   "Preflight|-|Holds no lines.",
                   "Takeoff|1|Export LCR Format would change the challenge: the spaces at its start or "
                   "end are lost.",
                   "Takeoff|2|Links to \"Climb\", but no checklist has that name."};
    }
    // The expected texts name checklists, so shown() needs the same document that was checked to
    // look up the positions.
    void problems()
    {
        QFETCH(Document, document);
        QFETCH(QStringList, expected);
        QCOMPARE(shown(*document, checkDocument(*document)), expected);
    }

    // Each document has exactly one problem, and it lies in the checklist added last, which is
    // what the test below relies on. A line without problems fills the checklists where an empty
    // one would add a second problem.
    void kinds_data()
    {
        QTest::addColumn<Document>("document");
        // Carried as int, so a failed comparison prints both numbers.
        QTest::addColumn<int>("kind");
        using K = CheckitemKind;
        using P = DocumentProblem::Kind;
        QTest::newRow("link") << Document(Builder().checklist("A", {{K::Link, "B"}}))
                              << int(P::MissingLinkTarget);
        QTest::newRow("skip") << Document(Builder().checklist("A", {{K::Query, "X", "B"}}))
                              << int(P::MissingSkipTarget);
        QTest::newRow("above") << Document(Builder().checklist("A", {{K::Break, "B"}, {K::Query, "X", "B"}}))
                               << int(P::SkipTargetAbove);
        QTest::newRow("same name") << Document(Builder().checklist("A", {flaps}).checklist("A", {flaps}))
                                   << int(P::DuplicateName);
        QTest::newRow("case") << Document(Builder().checklist("A", {flaps}).checklist("a", {flaps}))
                              << int(P::NameDiffersInCase);
        QTest::newRow("(new)") << Document(Builder().checklist("(new)", {flaps})) << int(P::NewEntryName);
        QTest::newRow("export") << Document(Builder().checklist("A ", {flaps})) << int(P::ExportChanges);
        QTest::newRow("empty") << Document(Builder().checklist("A")) << int(P::NoItems);
    }
    // Each problem names its kind, its checklist by position and its line by zorder.
    void kinds()
    {
        QFETCH(Document, document);
        QFETCH(int, kind);
        const QList<DocumentProblem> problems = checkDocument(*document);
        // Has to stand before problems[0]: QCOMPARE leaves the test on a mismatch, so an empty
        // list is never indexed.
        QCOMPARE(problems.size(), 1);
        QCOMPARE(int(problems[0].kind), kind);
        // The last position equals Count() because positions start at 1. For two checklists of one
        // name this also shows that the second is the one listed.
        QCOMPARE(problems[0].checklist, Position(document->Count()));
    }

    // Whatever let a control character in, the check lists each text Save refuses, at its line,
    // and Save refuses exactly the documents where it lists one. Texts a line's kind does not
    // store are not saved, so they are no reason.
    void listsWhatSaveRefuses_data()
    {
        QTest::addColumn<Document>("document");
        QTest::addColumn<QStringList>("expected");
        using K = CheckitemKind;
        const QString soh = QStringLiteral("Flaps\u0001");
        QTest::newRow("U+0001 in a challenge")
            << Document(Builder().checklist("Preflight", {flaps, {K::CR, soh, "UP"}}))
            << QStringList{"Preflight|2|Save would refuse the challenge: the character U+0001 cannot be "
                           "stored in a checklist file."};
        // \v is U+000B and \f is U+000C. Two texts of one line give two problems, with the
        // response before the notes.
        QTest::newRow("vertical tab in a response, form feed in notes")
            << Document(Builder().checklist("Preflight", {{K::CR, "Gear", "DOWN\v", "Three\fgreen"}}))
            << QStringList{"Preflight|1|Save would refuse the response: the character U+000B cannot be "
                           "stored in a checklist file.",
                           "Preflight|1|Save would refuse the notes: the character U+000C cannot be stored "
                           "in a checklist file."};
        // U+FFFE is no control character, but XML 1.0 excludes it as well. Windows-1252 can't hold
        // it either, so the sound file is listed twice, first for Save and then for Export; the
        // control characters here are listed for Save alone.
        QTest::newRow("the aircraft, a name, a sound")
            << Document(Builder()
                            .aircraft(QStringLiteral("Cub\u001F"))
                            .checklist(QStringLiteral("Pre\u0002flight"), {flaps})
                            .sound(QStringLiteral("a\uFFFE.wav")))
            << QStringList{
                   "|-|Save would refuse the aircraft's name: the character U+001F cannot be stored "
                   "in a checklist file.",
                   QStringLiteral("Pre\u0002flight|-|Save would refuse the name: the character U+0002 "
                                  "cannot be stored in a checklist file."),
                   QStringLiteral("Pre\u0002flight|-|Save would refuse the sound file: the character "
                                  "U+FFFE cannot be stored in a checklist file."),
                   QStringLiteral("Pre\u0002flight|-|Export LCR Format would change the sound file: "
                                  "characters that Windows-1252 cannot hold become \"?\".")};
        QTest::newRow("link, pause, skip and line break")
            << Document(Builder().checklist("Preflight", {{K::Link, QStringLiteral("Preflight\u0003")},
                                                          {K::Pause, "Tower", QStringLiteral("Tower\u0004")},
                                                          {K::Query, QStringLiteral("If\u0005"), "B"},
                                                          {K::Break, "B"}}))
            << QStringList{
                   "Preflight|1|Links to \"Preflight\u0003\", but no checklist has that name.",
                   "Preflight|1|Save would refuse the link: the character U+0003 cannot be stored in a "
                   "checklist file.",
                   "Preflight|2|Save would refuse the condition: the character U+0004 cannot be stored in a "
                   "checklist file.",
                   "Preflight|3|Save would refuse the condition: the character U+0005 cannot be stored in a "
                   "checklist file."};
        // A link stores no response, a pause no challenge, a line break no response.
        QTest::newRow("texts a file does not hold")
            << Document(
                   Builder().checklist("Preflight", {{K::Link, "Preflight", QStringLiteral("DONE\u0001")},
                                                     {K::Pause, QStringLiteral("\u0001"), "Tower"},
                                                     {K::Break, "Gear", QStringLiteral("\u0001")}}))
            << QStringList();
        // U+1F600 takes two UTF-16 code units, and the check must take them together as one
        // character that XML can hold. The problem that remains concerns Export, so this row also
        // shows that Save goes through while other problems are listed.
        QTest::newRow("a tab and a surrogate pair are stored")
            << Document(Builder().checklist(
                   "Preflight", {{K::CR, "Flaps\tUP", QStringLiteral("ON"), QStringLiteral("\U0001F600")}}))
            << QStringList{
                   "Preflight|1|Export LCR Format would change the notes: characters that Windows-1252 "
                   "cannot hold become \"?\"."};
    }
    void listsWhatSaveRefuses()
    {
        QFETCH(Document, document);
        QFETCH(QStringList, expected);
        const QList<DocumentProblem> problems = checkDocument(*document);
        QStringList listed = shown(*document, problems);
        QCOMPARE(listed, expected);
        // Looks for the one kind that stands for a refusal by Save; the others, such as a missing
        // link target, must not stop saving.
        const bool refusalListed =
            std::any_of(problems.begin(), problems.end(),
                        [](const DocumentProblem& p) { return p.kind == DocumentProblem::Kind::Unsavable; });
        // The empty author block adds nothing that could be refused, so the document's own texts
        // decide. The fixed date keeps the result independent of the day the test runs.
        const ChecklistBytes saved =
            checklistFileBytes(*document, document->aircraft, Prologue{}, QDate(2027, 1, 5));
        // Works in both directions: a refusal that was not listed fails here, and so does a listed
        // one that Save would accept.
        QCOMPARE(!saved.ok(), refusalListed);
    }

    // The author block is saved too: what Save refuses of it is listed under the aircraft.
    void listsWhatSaveRefusesOfTheAuthor_data()
    {
        QTest::addColumn<Prologue>("prologue");
        QTest::addColumn<QStringList>("expected");
        // Tab, carriage return and line feed are the control characters below U+0020 that XML 1.0
        // allows, so a description of several lines passes.
        QTest::newRow("clean") << Prologue{"Ann", "ann@example.org", "Two\r\nlines\tand a tab"}
                               << QStringList();
        // The order to keep is name, e-mail address, description.
        QTest::newRow("each text") << Prologue{QStringLiteral("Ann\u0001"), QStringLiteral("a\u000B@b"),
                                               QStringLiteral("Form\ffeed")}
                                   << QStringList{
                                          "Save would refuse the author's name: the character U+0001 "
                                          "cannot be stored in a checklist file.",
                                          "Save would refuse the author's e-mail address: the character "
                                          "U+000B cannot be stored in a checklist file.",
                                          "Save would refuse the description: the character U+000C "
                                          "cannot be stored in a checklist file."};
        // The address is checked even when the name is empty, and the comparison with Save in the
        // test shows that it is written then too.
        QTest::newRow("an e-mail address without an author")
            << Prologue{QString(), QStringLiteral("\u0002"), QString()}
            << QStringList{"Save would refuse the author's e-mail address: the character U+0002 cannot be "
                           "stored in a checklist file."};
    }
    void listsWhatSaveRefusesOfTheAuthor()
    {
        QFETCH(Prologue, prologue);
        QFETCH(QStringList, expected);
        QStringList listed;
        for (const DocumentProblem& problem : checkPrologue(prologue)) {
            // An empty Position marks a problem outside all checklists, as for the aircraft.
            // checkPrologue() is also held to list nothing but refusals.
            QCOMPARE(problem.checklist, Position());
            QCOMPARE(problem.kind, DocumentProblem::Kind::Unsavable);
            listed.append(problem.description);
        }
        QCOMPARE(listed, expected);
        // This document has no problem of its own, so when the save fails the author block must be
        // the cause.
        const Document document = Builder().checklist("Preflight", {flaps});
        const ChecklistBytes saved =
            checklistFileBytes(*document, document->aircraft, prologue, QDate(2027, 1, 5));
        QCOMPARE(!saved.ok(), !listed.isEmpty());
    }

    // After any edit of one checklist's lines, checking only that checklist's contents gives
    // what checking the whole document gives.
    void contentsAloneAsTheWhole()
    {
        using K = CheckitemKind;
        // Document points to const, but the builder made the object itself non-const, so casting
        // that away and editing it is allowed. Positions are Takeoff 1, Preflight 2 and Landing 3,
        // while the zorders show Preflight, Landing, Takeoff.
        std::shared_ptr<Checklists> document = std::const_pointer_cast<Checklists>(
            Document(Builder()
                         .checklist("Takeoff", {{K::Link, "Climb"}, {K::CR, "Lights ", "ON"}}, {1, 0}, 2)
                         .checklist("Preflight", {}, {}, 0)
                         .checklist("Landing", {flaps, {K::Query, "X", "B"}}, {}, 1)));
        // Lives through all the edits below. Those are made straight on the collections without
        // telling the checker, so whatever it keeps from all() is out of date until contents() is
        // asked.
        DocumentChecker checker(*document);
        QCOMPARE(checker.all(), checkDocument(*document));
        // Lines added to the empty checklist, a line break added below the skip, a link fixed.
        Checklist& preflight = document->Item(2);
        // The text with U+0001 gives the new line a problem of its own, so the comparison for this
        // checklist is not one of two empty lists.
        preflight.ensureItems().add("CI1", QStringLiteral("Gear\u0001"), "DOWN", {}, {}, K::CR).zorder = 0;
        Checklist& landing = document->Item(3);
        // Zorder 2 puts the line break "B" below the query on row 1, which had no target until
        // now.
        landing.items->add("CI9", "B", {}, {}, {}, K::Break).zorder = 2;
        // Item(1) is the link by collection position, though it is shown second. "Landing" exists,
        // so its problem goes away, while the space in "Lights " still gives one.
        document->Item(1).items->Item(1).challenge = QStringLiteral("Landing");
        // All three edits are already made, so each pass compares the checker with a full check of
        // the same final document.
        for (const Checklist* edited : {&preflight, &landing, &document->Item(1)}) {
            QList<DocumentProblem> joined;
            const QList<DocumentProblem> whole = checkDocument(*document);
            // isContents() keeps the problems that contents() answers for, and the position keeps
            // those of this checklist. The order within the full list has to match too, since the
            // lists are compared as they are.
            for (const DocumentProblem& problem : whole)
                if (DocumentChecker::isContents(problem) &&
                    problem.checklist == Position(document->indexOf(edited)))
                    joined.append(problem);
            QCOMPARE(checker.contents(*edited), joined);
            // The zorders have no gaps, so a checklist's place in the display equals its zorder: 0
            // for Preflight, 1 for Landing, 2 for Takeoff.
            QCOMPARE(checker.displayIndex(Position(document->indexOf(edited))), edited->zorder);
        }
        // "Holds no lines." must be gone now that the first line exists.
        QCOMPARE(shown(*document, checker.contents(preflight)),
                 QStringList{"Preflight|1|Save would refuse the challenge: the character U+0001 cannot be "
                             "stored in a checklist file."});
        QCOMPARE(checker.contents(landing), QList<DocumentProblem>());

        // One line edited alone is checked alone, unless the edit changed the line breaks.
        Checkitem& lights = document->Item(1).items->Item(2);
        lights.challenge = QStringLiteral("Lights");
        // The result is optional: an empty list says the line has no problem, while no value says
        // that the line can't be judged alone and contents() has to be called.
        const std::optional<QList<DocumentProblem>> line = checker.line(document->Item(1), lights.zorder);
        QVERIFY(line);
        QCOMPARE(*line, QList<DocumentProblem>());
        // Renaming the line break from "B" to "C" takes the target away from the query on another
        // row. An answer for row 2 alone would miss that, so line() must give none.
        landing.items->Item(3).challenge = QStringLiteral("C");
        QCOMPARE(checker.line(landing, 2), std::nullopt);
        QCOMPARE(shown(*document, checker.contents(landing)),
                 QStringList{
                     "Landing|2|Skips to the line break \"B\", but this checklist has none of that name."});
        // The query now names "C", and contents() has been through the checklist since the line
        // break changed, so an edit to this line alone can be answered again.
        landing.items->Item(2).response = QStringLiteral("C");
        QCOMPARE(checker.line(landing, 1), QList<DocumentProblem>());
    }
};

// QTEST_MAIN chooses the application class by the Qt modules the test is built with. The moc
// output follows because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestDocumentCheck)
#include "tst_documentcheck.moc"
