/*
 * Checks where printed checklists place their text and lines, by handing printDocument a surface
 * that records the drawing calls and comparing that record with coordinates worked out by hand. A
 * test builds a document, passes it through print(), then compares the surface's log as a whole or
 * looks up single texts with their page, position and type. Where a test has a slot of the same
 * name ending in _data, that slot runs first and the test then runs once for each row. Document
 * and surface are local to a test run, so no state passes from one row or test to the next.
 */
#include "RecordingSurface.h"
#include "print/ChecklistPrintout.h"
#include "support/Documents.h"

#include <QTest>

#include <algorithm>
#include <cmath>

// Expected numbers follow from the recording surface's metrics: per character 52.5 twips at
// 10 points, 73.5 at 14, 42 at 8 and 189 at 36; heights 220.5, 308.5, 176.5 and 792.5, which
// the layout rounds to 220, 308, 176 and (plus 1440) 2232.

namespace {

using Kind = CheckitemKind;

// Tests go through this instead of calling printDocument directly, so that the end of the print
// job is checked as well: it must have been ended, with nothing drawn afterwards. A failing
// QVERIFY returns from this helper only; the calling test carries on with its own checks, and Qt
// Test still counts it as failed.
void print(const Checklists& document, RecordingSurface& surface)
{
    printDocument(document, surface);
    QVERIFY(surface.ended());
    QVERIFY(!surface.drawnAfterEnd());
}

Checklists documentFor(const QString& aircraft)
{
    Checklists document;
    document.aircraft = aircraft;
    return document;
}

// Coordinates are in twips from the page's top left corner and pages count from 1. QCOMPARE on
// doubles allows for tiny relative differences, so an expected value may be written as a sum.
void compareText(const RecordingSurface& surface, const QString& text, int page, double x, double y)
{
    // The lookup can come back empty. QVERIFY2 then leaves the function, which is why it has to
    // stand before the first use of printed->.
    const auto printed = surface.find(text);
    QVERIFY2(printed, qPrintable(QStringLiteral("not printed: ") + text));
    QCOMPARE(printed->page, page);
    QCOMPARE(printed->x, x);
    QCOMPARE(printed->y, y);
}

} // namespace

// The private slots are the tests; Qt Test finds them through the meta-object, so a new test needs
// no registration beyond its declaration here. Because the class sits in a .cpp file, the
// generated .moc has to be included at the end.
class TestPrintLayout : public QObject
{
    Q_OBJECT
private slots:
    // Pins the order of the calls as well as their places: page number, aircraft name, header
    // line, column rule. The name is 3 x 189 = 567 wide, so it starts at 7500 - 283.5 = 7216.5.
    // The header line lies 360 below the name's foot: 720 + 792.5 + 360 = 1872.5. The page number
    // starts one character's width before the right margin, 14280 - 52.5.
    void emptyDocumentPrintsOnePageWithItsHeader()
    {
        const Checklists document = documentFor(QStringLiteral("TBM"));
        RecordingSurface surface;
        print(document, surface);
        QCOMPARE(surface.log(), QStringList({
                                    QStringLiteral("text 14227.5,720 10 \" 1 \""),
                                    QStringLiteral("text 7216.5,720 36 \"TBM\""),
                                    QStringLiteral("line 720,1872.5 14280,1872.5 solid 4"),
                                    QStringLiteral("line 7500,2232 7500,10280 solid 4"),
                                    QStringLiteral("end"),
                                }));
        QCOMPARE(surface.pages(), 1);
    }

    // The rows differ only in the printable area, to show which values get rounded. Columns start
    // and end 360 from the middle of the page, so the left one runs from 720 to 7140 on a page
    // 15000 wide. The rule between them keeps its fraction, as in 7500.5, while the column's end
    // and centre do not.
    void pageGeometryRounding_data()
    {
        // A row's value must have exactly the type its column declares, so whole numbers are
        // written with a decimal point throughout these tables; a plain 15000 would be an int,
        // which Qt Test rejects.
        QTest::addColumn<double>("scaleWidth");
        QTest::addColumn<double>("scaleHeight");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("whole numbers")
            << 15000.0 << 11000.0 << QStringList{"text 14227.5,720 10 \" 1 \"",
                                                 "text 7216.5,720 36 \"TBM\"",
                                                 "line 720,1872.5 14280,1872.5 solid 4",
                                                 "line 7500,2232 7500,10280 solid 4",
                                                 "text 3893,2232 14 \"A\"",
                                                 "end"};
        // The left column ends at 7140.5, rounded to the even 7140; its centre is 3930.
        QTest::newRow("odd width") << 15001.0 << 11000.0
                                   << QStringList{"text 14228.5,720 10 \" 1 \"",
                                                  "text 7217,720 36 \"TBM\"",
                                                  "line 720,1872.5 14281,1872.5 solid 4",
                                                  "line 7500.5,2232 7500.5,10280 solid 4",
                                                  "text 3893,2232 14 \"A\"",
                                                  "end"};
        // The printable area rounds to 15002 x 11002 first; the centre 3930.5 rounds to 3930.
        QTest::newRow("halves in the printable area")
            << 15001.5 << 11001.5 << QStringList{"text 14229.5,720 10 \" 1 \"",
                                                 "text 7217.5,720 36 \"TBM\"",
                                                 "line 720,1872.5 14282,1872.5 solid 4",
                                                 "line 7501,2232 7501,10282 solid 4",
                                                 "text 3893,2232 14 \"A\"",
                                                 "end"};
        // Halves go to the even neighbour, so the width 15000.5 goes down to 15000 while the
        // height 10999.5 goes up to 11000. The output is therefore that of the first row.
        QTest::newRow("halves rounding down")
            << 15000.5 << 10999.5 << QStringList{"text 14227.5,720 10 \" 1 \"",
                                                 "text 7216.5,720 36 \"TBM\"",
                                                 "line 720,1872.5 14280,1872.5 solid 4",
                                                 "line 7500,2232 7500,10280 solid 4",
                                                 "text 3893,2232 14 \"A\"",
                                                 "end"};
    }

    void pageGeometryRounding()
    {
        QFETCH(double, scaleWidth);
        QFETCH(double, scaleHeight);
        QFETCH(QStringList, expected);
        // One checklist without items is enough: its title is centred in the left column and so
        // shows the rounded column centre, which the header and the rules do not.
        Checklists document = documentFor(QStringLiteral("TBM"));
        addChecklist(document, QStringLiteral("A"));
        RecordingSurface surface(scaleWidth, scaleHeight);
        print(document, surface);
        QCOMPARE(surface.log(), expected);
    }

    // Follows the vertical steps down one column. The first title starts at 2232; its height of
    // 308 and a gap of 360 put the first item at 2900. The item's 220 and a gap of 180 lead to
    // 3300, and a later title adds another 180 above itself. A checklist without items still takes
    // the 360 below its title.
    void titlesAreCentredAndOnlyLaterOnesGetTheGap()
    {
        Checklists document = documentFor(QStringLiteral("TBM"));
        addChecklist(document, QStringLiteral("Takeoff"),
                     {{Kind::CR, QStringLiteral("Flaps"), QStringLiteral("UP")}});
        addChecklist(document, QStringLiteral("Landing"));
        addChecklist(document, QStringLiteral("Shutdown"));
        RecordingSurface surface;
        print(document, surface);

        // "Takeoff" is 514.5 wide, rounded to 514: its half is 257 left of the centre 3930.
        compareText(surface, QStringLiteral("Takeoff"), 1, 3673, 2232);
        compareText(surface, QStringLiteral("Flaps"), 1, 720, 2900);
        compareText(surface, QStringLiteral("Landing"), 1, 3673, 3300 + 180);
        compareText(surface, QStringLiteral("Shutdown"), 1, 3636, 3480 + 308 + 360 + 180);
        // Three bold or italic item forms exist, so the type of a title is checked apart from its
        // position.
        const auto title = surface.find(QStringLiteral("Shutdown"));
        QCOMPARE(title->size, 14.0);
        QVERIFY(!title->bold);
        QVERIFY(!title->italic);
    }

    // Expected entries cover what follows the title. A leader runs along the foot of the line,
    // 2900 + 220 = 3120, and stays 180 clear of the texts at both ends: "Flaps" ends at 720 +
    // 262.5 = 982.5, so its leader starts at 1162.5, and "UP" starts at 7140 - 105 = 7035, so it
    // stops at 6855.
    void itemForms_data()
    {
        // The kind travels as an int so that a row can also hold 9, a value the layout does not
        // know; the test casts it back.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("response");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("challenge and response")
            << int(Kind::CR) << "Flaps"
            << "UP"
            << QStringList{"text 720,2900 10 \"Flaps\"", "text 7035,2900 10 \"UP\"",
                           "line 1162.5,3120 6855,3120 dashdotdot 1"};
        // The response is left empty here, yet COMPLETE is printed, 420 wide and flush with the
        // column's right edge: 7140 - 420 = 6720.
        QTest::newRow("link shows COMPLETE whatever its response")
            << int(Kind::Link) << "Takeoff"
            << ""
            << QStringList{"text 720,2900 10b \"Takeoff\"", "text 6720,2900 10b \"COMPLETE\"",
                           "line 1267.5,3120 6540,3120 dashdotdot 1"};
        // The condition is 997.5 wide, rounded to the even 998.
        QTest::newRow("pause") << int(Kind::Pause) << "STOP UNTIL"
                               << "Fuel Truck Departed"
                               << QStringList{"text 720,2900 10bi \"STOP UNTIL\"",
                                              "text 6142,2900 10bi \"Fuel Truck Departed\"",
                                              "line 1425,3120 5962,3120 dashdotdot 1"};
        QTest::newRow("conditional") << int(Kind::Query) << "Aircraft Is Powered"
                                     << "The Line"
                                     << QStringList{
                                            "text 720,2900 10b \"IF Aircraft Is Powered, SKIP TO The Line\""};
        // 315 wide: centred at 3930 - 157.5 = 3772.5, rounded to the even 3772.
        QTest::newRow("line break") << int(Kind::Break) << "Engine"
                                    << ""
                                    << QStringList{"text 3772,2900 10b \"Engine\"",
                                                   "line 720,3010 3412,3010 solid 1",
                                                   "line 4447,3010 7140,3010 solid 1"};
        // Each text is 70 x 52.5 = 3675 wide. On one line the challenge would end at 4395 and the
        // response would start at 7140 - 3675 = 3465, on top of it, so the response moves down by
        // one line height of 220, still flush right.
        QTest::newRow("long texts: the response on a line of its own, no leader")
            << int(Kind::CR) << QString(70, QLatin1Char('W')) << QString(70, QLatin1Char('R'))
            << QStringList{"text 720,2900 10 \"" + QString(70, QLatin1Char('W')) + "\"",
                           "text 3465,3120 10 \"" + QString(70, QLatin1Char('R')) + "\""};
        // The text is 130 x 52.5 = 6825 wide against a column of 6420. Centring it gives 3930 -
        // 3412.5 = 517.5, rounded to the even 518, which lies left of the margin at 720; that
        // leaves no room for a rule on either side.
        QTest::newRow("line break wider than its column has no rules")
            << int(Kind::Break) << QString(130, QLatin1Char('B')) << ""
            << QStringList{"text 518,2900 10b \"" + QString(130, QLatin1Char('B')) + "\""};
        QTest::newRow("unknown kind prints as challenge and response")
            << 9 << "Flaps"
            << "UP"
            << QStringList{"text 720,2900 10 \"Flaps\"", "text 7035,2900 10 \"UP\"",
                           "line 1162.5,3120 6855,3120 dashdotdot 1"};
    }

    void itemForms()
    {
        QFETCH(int, kind);
        QFETCH(QString, challenge);
        QFETCH(QString, response);
        QFETCH(QStringList, expected);
        Checklists document = documentFor(QStringLiteral("TBM"));
        addChecklist(document, QStringLiteral("A"), {{static_cast<Kind>(kind), challenge, response}});
        RecordingSurface surface;
        print(document, surface);
        // Title "A", 73.5 wide, rounded to the even 74.
        const QStringList fromTitle = surface.logFrom(QStringLiteral("\"A\""));
        // The quotes in the search pattern match the way the log writes texts. Checking the title
        // first gives a clear failure if the log does not start where expected.
        QCOMPARE(fromTitle.value(0), QStringLiteral("text 3893,2232 14 \"A\""));
        // Comparing the whole remainder, up to and including "end", also catches anything drawn in
        // addition to the expected entries.
        QCOMPARE(fromTitle.mid(1), expected + QStringList{QStringLiteral("end")});
    }

    // These rows have no expected coordinates; the test checks rules that must hold for any
    // wrapping, so they can be extended freely.
    void longLinesNeverOverprint_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("response");
        // 45 characters six times over make 270, or 14175 twips: more than two lines of a column
        // 6420 wide.
        const QString words = QStringLiteral("Check the fuel selector valve position again ").repeated(6);
        QTest::newRow("long challenge") << int(Kind::CR) << words << "SET";
        QTest::newRow("long response") << int(Kind::CR) << "Fuel" << words;
        QTest::newRow("both long") << int(Kind::CR) << words << words;
        // With no space to wrap at, this word of 15750 twips has to be broken inside to stay
        // within a column.
        QTest::newRow("one very long word") << int(Kind::CR) << QString(300, QLatin1Char('W')) << "ON";
        QTest::newRow("non-Latin") << int(Kind::CR)
                                   << QStringLiteral("Проверить положение крана ").repeated(8)
                                   << QStringLiteral("燃料 ").repeated(60);
        QTest::newRow("link") << int(Kind::Link) << words << "";
        QTest::newRow("pause") << int(Kind::Pause) << "" << words;
        QTest::newRow("a million characters") << int(Kind::CR) << QStringLiteral("Flap ").repeated(200'000)
                                              << QStringLiteral("Up ").repeated(300'000);
    }

    // Puts the long item between two short ones, so that text running over the line above or below
    // it would be noticed. Each printed text becomes a box; a box must lie within one column and
    // must not overlap an earlier box on the same page.
    void longLinesNeverOverprint()
    {
        QFETCH(int, kind);
        QFETCH(QString, challenge);
        QFETCH(QString, response);
        Checklists document = documentFor(QStringLiteral("TBM"));
        addChecklist(document, QStringLiteral("A"),
                     {{Kind::CR, QStringLiteral("Before"), QStringLiteral("X")},
                      {static_cast<Kind>(kind), challenge, response},
                      {Kind::CR, QStringLiteral("After"), QStringLiteral("Y")}});
        RecordingSurface surface;
        print(document, surface);
        // A second surface does the measuring here, so that the test's own calls do not count in
        // the first one's longestMeasured().
        RecordingSurface measure;
        struct Box
        {
            int page;
            double left, top, right, bottom;
        };
        QList<Box> boxes;
        for (const RecordingSurface::Text& text : surface.texts()) {
            // Leaves the 10-point item texts: the aircraft name and the title have other sizes,
            // and the page number, which is also 10 points, stands at 720.
            if (text.size != 10 || text.y <= 720)
                continue;
            measure.setFontSize(text.size);
            const Box box{text.page, text.x, text.y, text.x + measure.textWidth(text.text),
                          text.y + std::floor(measure.textHeight(text.text))};
            // 7500 is the middle of the page, so a box starting before it is held to the left
            // column, 720 to 7140, and others to the right one, 7860 to 14280. The half twip of
            // tolerance covers positions moved by rounding.
            const bool left = box.left < 7500;
            QVERIFY2(box.left >= (left ? 720 : 7860) - 0.5 && box.right <= (left ? 7140 : 14280) + 0.5,
                     qPrintable(text.text.left(60)));
            for (const Box& other : boxes)
                QVERIFY2(other.page != box.page || other.right <= box.left || box.right <= other.left ||
                             other.bottom <= box.top || box.bottom <= other.top,
                         qPrintable(text.text.left(60)));
            boxes.append(box);
        }
        // The short items alone supply four texts. Without this check, a filter that matched
        // nothing would let the loops above pass unnoticed.
        QVERIFY(boxes.size() >= 4);
        // Every leader lies on the foot of a line, between a challenge and a response.
        for (const QString& entry : surface.log()) {
            if (!entry.contains(QLatin1String("dashdotdot")))
                continue;
            // A leader's entry reads "line x1,y1 x2,y2 dashdotdot 1", so after splitting at the
            // spaces part 1 holds the start and part 2 the end.
            const QStringList parts = entry.split(QLatin1Char(' '));
            const double x1 = parts.at(1).section(QLatin1Char(','), 0, 0).toDouble();
            const double y = parts.at(1).section(QLatin1Char(','), 1, 1).toDouble();
            const double x2 = parts.at(2).section(QLatin1Char(','), 0, 0).toDouble();
            // The exact comparison with the foot works because box heights were rounded down: a
            // text at 2900 has its foot at 3120, just where its leader is drawn.
            const bool before = std::any_of(boxes.cbegin(), boxes.cend(), [&](const Box& b) {
                return b.bottom == y && b.right <= x1 && b.left < x1;
            });
            const bool after = std::any_of(boxes.cbegin(), boxes.cend(),
                                           [&](const Box& b) { return b.bottom == y && b.left >= x2; });
            QVERIFY2(before && after, qPrintable(entry));
        }
        // Caps the length of a single measured string, which matters for the row with 1,000,000
        // and 900,000 characters: measuring such a text whole, or ever shorter remainders of it,
        // would exceed the limit at once.
        QVERIFY(surface.longestMeasured() <= 20'000);
    }

    // A text of a million characters is measured and drawn only as far as the page shows it:
    // the name in the header and a centred title or line break elided, a challenge up to the
    // page's right edge, a response from its left edge. On the page 15000 wide, the header has
    // 13560 twips between the margins, a column 6420, a line from 720 to the edge 14280.
    void longTextsStopWhereThePageEnds_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<double>("x");
        const QString ellipsis = QStringLiteral("\u2026");
        // 71 characters of 36 points, 13419 wide.
        QTest::newRow("aircraft name") << "aircraft" << QString(70, QLatin1Char('N')) + ellipsis << 790.5;
        // 87 characters of 14 points in the column, 6394.5 wide (rounded to 6394), centred on 3930.
        QTest::newRow("checklist title") << "title" << QString(86, QLatin1Char('T')) + ellipsis << 733.0;
        // 122 characters of 10 points, 6405 wide: centred at 3930 - 3202.5.
        QTest::newRow("line break") << "break" << QString(121, QLatin1Char('B')) + ellipsis << 728.0;
        // 14280 / 52.5: the 272nd character reaches the edge.
        // A challenge or response wider than its column wraps, and fills the next column whole.
        QTest::newRow("challenge") << "challenge" << QString(122, QLatin1Char('C')) << 7860.0;
        // A condition is not wrapped but runs on to the page's edge. "IF " counts towards the 272
        // characters, which leaves 269 for the text: 720 + 272 x 52.5 = 15000.
        QTest::newRow("condition") << "query" << QStringLiteral("IF ") + QString(269, QLatin1Char('C'))
                                   << 720.0;
        // The column's right edge is 7140: 136 characters reach back to the page's left edge.
        QTest::newRow("response") << "response" << QString(122, QLatin1Char('R')) << 7875.0;
    }

    void longTextsStopWhereThePageEnds()
    {
        QFETCH(QString, where);
        QFETCH(QString, printed);
        QFETCH(double, x);
        const qsizetype length = 1'000'000;
        // Gives the million characters to the one field the row names; the other fields just get
        // their own name as a short text.
        const auto text = [&](const QString& of, QChar fill) {
            return where == of ? QString(length, fill) : of;
        };
        Checklists document = documentFor(text(QStringLiteral("aircraft"), QLatin1Char('N')));
        // Line breaks and conditions take their long text from the challenge field, so for them
        // the kind alone decides and the lambda is not asked.
        const Kind kind = where == QLatin1String("break")   ? Kind::Break
                          : where == QLatin1String("query") ? Kind::Query
                                                            : Kind::CR;
        const QString challenge = kind == Kind::Break   ? QString(length, QLatin1Char('B'))
                                  : kind == Kind::Query ? QString(length, QLatin1Char('C'))
                                                        : text(QStringLiteral("challenge"), QLatin1Char('C'));
        addChecklist(document, text(QStringLiteral("title"), QLatin1Char('T')),
                     {{kind, challenge, text(QStringLiteral("response"), QLatin1Char('R'))}});
        RecordingSurface surface;
        print(document, surface);
        const auto found = surface.find(printed);
        // On failure the message shows the start of the log, cut to 2000 characters because the
        // texts themselves can be very long.
        QVERIFY2(found, qPrintable(surface.log().join(QLatin1Char('\n')).left(2000)));
        QCOMPARE(found->x, x);
        QCOMPARE(found->page, 1);
        QVERIFY2(surface.longestMeasured() <= 20'000, qPrintable(QString::number(surface.longestMeasured())));
        // Measuring in small pieces would not help if the full text were still drawn, so the
        // length of each drawn text is limited too.
        for (const RecordingSurface::Text& each : surface.texts())
            QVERIFY2(each.text.size() <= 20'000, qPrintable(each.text.left(40)));
    }

    // A page 4000 wide: columns 720 to 1640 (centre 1180) and 2360 to 3280 (centre 2820); and
    // 3952 high: no line may end below 3232.
    void columnBreaks_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("page");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        // The title and a first link fill the left column down to 3120; the next link would start
        // at 3300 and end beyond 3232. In the right column the lines start at 2232, 2632 and 3032,
        // and the third would end at 3252, 20 too low, so I4 opens page 2.
        QTest::newRow("item line, left to right column") << "item"
                                                         << "I2" << 1 << 2360.0 << 2232.0;
        QTest::newRow("item line, right column to next page") << "item"
                                                              << "I4" << 2 << 720.0 << 2232.0;
        // B would stand at 3480 and moves to the top of the right column, where the extra 180
        // above a later title is dropped. C would then start at 2232 + 308 + 360 + 180 = 3080 and
        // end at 3388, so it moves on as well.
        QTest::newRow("title, left to right column") << "title"
                                                     << "B" << 1 << 2783.0 << 2232.0;
        QTest::newRow("title, right column to next page") << "title"
                                                          << "C" << 2 << 1143.0 << 2232.0;
        // Notes are indented by 360 and have 920 - 720 = 200 twips here. " n1" takes 126 and " n1
        // n2" would take 252, so each word gets its own line. Four lines, 266 apart, fit in the
        // right column, the last ending at 3206; the fifth goes to the next page.
        QTest::newRow("notes line, left to right column") << "notes"
                                                          << " n1" << 1 << 2720.0 << 2232.0;
        QTest::newRow("notes line, right column to next page") << "notes"
                                                               << " n5" << 2 << 1080.0 << 2232.0;
    }

    void columnBreaks()
    {
        QFETCH(QString, place);
        QFETCH(QString, text);
        QFETCH(int, page);
        QFETCH(double, x);
        QFETCH(double, y);

        // Links print in bold, so the page header shows that it sets its own type.
        Checklists document = documentFor(QStringLiteral("X"));
        if (place == QLatin1String("item")) {
            std::vector<ItemSpec> items;
            for (const char* name : {"I1", "I2", "I3", "I4"})
                items.push_back({Kind::Link, QString::fromLatin1(name), QStringLiteral("COMPLETE")});
            addChecklist(document, QStringLiteral("A"), items);
        } else if (place == QLatin1String("title")) {
            addChecklist(document, QStringLiteral("A"),
                         {{Kind::Link, QStringLiteral("I1"), QStringLiteral("COMPLETE")}});
            addChecklist(document, QStringLiteral("B"));
            addChecklist(document, QStringLiteral("C"));
        } else {
            addChecklist(document, QStringLiteral("A"),
                         {{Kind::Link, QStringLiteral("I1"), QStringLiteral("COMPLETE"),
                           QStringLiteral("n1 n2 n3 n4 n5")}});
        }
        RecordingSurface surface(4000, 3952);
        print(document, surface);

        compareText(surface, text, page, x, y);
        QCOMPARE(surface.pages(), 2);
        // Moving from the left to the right column must not start a page, so two pages mean
        // exactly one page change.
        QCOMPARE(surface.log().count(QStringLiteral("newpage")), 1);
        const auto number = surface.find(QStringLiteral(" 2 "));
        QVERIFY(number);
        QCOMPARE(number->page, 2);
        QCOMPARE(number->x, 4000 - 720 - 52.5);
        QCOMPARE(number->y, 720.0);
        QCOMPARE(number->size, 10.0);
        QVERIFY(!number->bold);
        QVERIFY(!number->italic);
        // The column rule is drawn once per page, from 2232 down to the bottom limit of 3232.
        QCOMPARE(surface.log().count(QStringLiteral("line 2000,2232 2000,3232 solid 4")), 2);
    }

    // After "A" and its link the next title would stand at 3480 and is 308 high; the room it
    // keeps for a line below is that link's 220 plus 360.
    void keepWithNext_data()
    {
        QTest::addColumn<double>("scaleHeight");
        QTest::addColumn<QString>("title");
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("y");
        QTest::newRow("title fits but not with a line below: moves") << 4720.0 << "B" << 2783.0 << 2232.0;
        QTest::newRow("title fits with a line below: stays") << 5088.0 << "B" << 1143.0 << 3480.0;
        QTest::newRow("first title keeps no room: fits exactly") << 3260.0 << "A" << 1143.0 << 2232.0;
        // The limit is 2539 and the title ends at 2540. The right column is just as short, yet the
        // title is printed there: it moves on once and does not go looking for a column that fits.
        QTest::newRow("first title one twip too tall: moves") << 3259.0 << "A" << 2783.0 << 2232.0;
    }

    void keepWithNext()
    {
        QFETCH(double, scaleHeight);
        QFETCH(QString, title);
        QFETCH(double, x);
        QFETCH(double, y);
        Checklists document = documentFor(QStringLiteral("X"));
        addChecklist(document, QStringLiteral("A"),
                     {{Kind::Link, QStringLiteral("I1"), QStringLiteral("COMPLETE")}});
        addChecklist(document, QStringLiteral("B"));
        RecordingSurface surface(4000, scaleHeight);
        print(document, surface);
        compareText(surface, title, 1, x, y);
    }

    // A page 6120 wide: the left column runs from 720 to 2700, so notes have 1260 twips, 30
    // characters of 8-point type; a line of its own may reach the column's edge, 38 characters.
    void notes_data()
    {
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("wraps at spaces; a line as wide as the room is too wide")
            << "aaaa bbbb cccc dddd eeee ffff gggg" << QStringList{" aaaa bbbb cccc dddd eeee", " ffff gggg"};
        QTest::newRow("spaces at the ends go, double spaces stay")
            << "  aaaa  bbbb  " << QStringList{" aaaa  bbbb"};
        QTest::newRow("only spaces print no line") << "   " << QStringList{};
        QTest::newRow("word wider than the room gets a line of its own")
            << "aaaa " + QString(29, QLatin1Char('x')) + " bbbb"
            << QStringList{" aaaa", " " + QString(29, QLatin1Char('x')), " bbbb"};
        // What does not fit is dropped, not carried to another line: 37 of the 60 letters are
        // printed.
        QTest::newRow("word wider than the column is cut at its edge")
            << QString(60, QLatin1Char('y')) << QStringList{" " + QString(37, QLatin1Char('y'))};
        // "\r\n" counts as one break, and a lone "\r" or "\n" ends a line as well.
        QTest::newRow("a line break ends a line")
            << "aaaa\r\nbbbb\rcccc dddd\nee" << QStringList{" aaaa", " bbbb", " cccc dddd", " ee"};
    }

    void notes()
    {
        QFETCH(QString, notes);
        QFETCH(QStringList, lines);
        Checklists document = documentFor(QStringLiteral("X"));
        addChecklist(document, QStringLiteral("A"),
                     {{Kind::CR, QStringLiteral("Flaps"), QStringLiteral("UP"), notes},
                      {Kind::CR, QStringLiteral("Next"), QStringLiteral("X")}});
        RecordingSurface surface(6120, 11000);
        print(document, surface);

        QStringList printed;
        for (const RecordingSurface::Text& text : surface.texts()) {
            // Of the types used on the page, 8 points belongs to the notes alone, so the size
            // picks them out.
            if (text.size != 8)
                continue;
            // Appended before the position is checked, so that size() - 1 is the index of the
            // current line: the first is expected at 3300, the second at 3566.
            printed.append(text.text);
            QCOMPARE(text.x, 1080.0);
            // Lines 176 (176.5 rounded to even) high and 90 apart.
            QCOMPARE(text.y, 3300.0 + 266 * (printed.size() - 1));
            QVERIFY(text.bold);
            QVERIFY(!text.italic);
        }
        QCOMPARE(printed, lines);
        // The item after the notes follows at the same step of 266 per line. With notes of spaces
        // only it stands at 3300, as if there were no notes.
        compareText(surface, QStringLiteral("Next"), 1, 720, 3300.0 + 266 * lines.size());
    }

    // Checklists and items are both added in the opposite order to the one expected: "Second"
    // comes first but has the higher zorder, and {2, 1, 0} reverses the items C, B, A.
    void followsTheDisplayOrder()
    {
        Checklists document = documentFor(QStringLiteral("X"));
        addChecklist(document, QStringLiteral("Second")).zorder = 1;
        addChecklist(document, QStringLiteral("First"),
                     {{Kind::CR, QStringLiteral("C"), QStringLiteral("3")},
                      {Kind::CR, QStringLiteral("B"), QStringLiteral("2")},
                      {Kind::CR, QStringLiteral("A"), QStringLiteral("1")}},
                     {2, 1, 0})
            .zorder = 0;
        RecordingSurface surface;
        print(document, surface);

        QStringList order;
        // Leaves titles and challenges: the header and page number stand at 720, and a response of
        // one character starts at 7140 - 52.5 = 7087.5.
        for (const RecordingSurface::Text& text : surface.texts())
            if (text.y > 720 && text.x < 7000)
                order.append(text.text);
        QCOMPARE(order, QStringList({"First", "A", "B", "C", "Second"}));
    }
};

// Runs the tests with a QCoreApplication, so no display is needed; the text metrics come from the
// recording surface and not from installed fonts.
QTEST_GUILESS_MAIN(TestPrintLayout)
#include "tst_printlayout.moc"
