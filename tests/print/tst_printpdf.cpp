/*
 * Prints documents to PDF through printChecklists and checks the result twice over: as words and
 * text runs with positions and fonts, and as a rendered black and white image of rules and
 * leaders. A shared printout is made once before the tests and kept as a path, its words and its
 * runs, which the type and line tests and their data functions read. The layout, long-line and
 * failure tests build their own editor and print for themselves. Expected positions are worked out
 * in twips and turned into PDF points, and image positions are turned from pixels into the same
 * points, so that text, geometry and pixels can be compared directly.
 */
#include "PdfText.h"
#include "PrintTestDocuments.h"
#include "mainwindow/ChecklistView.h"
#include "print/PrintAction.h"
#include "support/Documents.h"
#include "support/Editor.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

// The failure tests expect their messages under exactly this title.
const QString applicationTitle = QStringLiteral("Tallyrun Editor");

// A4 landscape less half-inch margins, in twips as the printout sees it, and where its lengths
// land on the PDF page, in points.
struct PageGeometry
{
    // Half an inch, at 72 points to the inch. It is taken off on both sides of the page and is
    // also where twip 0 lands.
    static constexpr double margin = 36;
    // 841.89 less 72 is 769.89 points, and at 20 twips to the point that makes 15397.8 twips.
    double width = (841.89 - 2 * margin) * 20;
    double height = (595.28 - 2 * margin) * 20;

    // Twips count from the margin, not from the paper's edge: 720 twips are 36 points, so they
    // land at 72.
    static double points(double twips) { return margin + twips / 20; }
    double leftColumnLeft() const { return points(720); }
    // Rounded to a whole twip before the conversion: 15397.8 / 2 - 360 is 7338.9, which becomes
    // 7339 and lands at 402.95 points. The right column starts by the same rule at 438.95, which
    // leaves 36 points between the columns.
    double leftColumnRight() const { return points(std::round(width / 2 - 360)); }
    double rightColumnLeft() const { return points(std::round(width / 2 + 360)); }
    double rightColumnRight() const { return points(width - 720); }
    // 10465.6 twips of height less 720 land at 523.28 points. The divider ends here and items must
    // end above it, give or take a point.
    double bottomLimit() const { return points(height - 720); }
    double pageCentre() const { return points(width / 2); }
};

// Where an item's challenge was printed, kept so that the order of the items through columns and
// pages can be checked after all of them have been found.
struct ItemPlace
{
    // Counted from 1, as in the words it is taken from.
    int page;
    bool right;
    // In points from the top of the page, so a larger value is further down.
    double top;
};

// The middle between the outer edges of the first and last word: a line from 100 to 300 gives 200.
// The line must not be empty, so callers check that first, and its words must run from left to
// right.
double centreOf(const QList<PdfWord>& line)
{
    return (line.first().xMin + line.last().xMax) / 2;
}

QString describe(const PdfWord& word)
{
    return QStringLiteral("%1 on page %2 at %3,%4")
        .arg(word.text)
        .arg(word.page)
        .arg(word.xMin)
        .arg(word.yMin);
}

// A printed page as black and white pixels, addressed in points of the PDF page.
class PageImage
{
public:
    // Four pixels to a point, so a tolerance of one point in the tests is four pixels. Pages must
    // be rendered at this same resolution or the conversions below no longer fit the image.
    static constexpr int dotsPerInch = 288;

    // The image must hold one grey byte per pixel, since dark() indexes the scan line by x
    // directly.
    explicit PageImage(QImage image) : m_image(std::move(image)) {}

    // Rounds to the nearest pixel: 72 points give pixel 288, and 402.95 points give 1611.8, so
    // pixel 1612.
    static int pixel(double points) { return int(std::lround(points * dotsPerInch / 72)); }
    static double points(int pixel) { return pixel * 72.0 / dotsPerInch; }

    bool isNull() const { return m_image.isNull(); }
    // Pixels outside the image count as light, so scans may run past the edge of the page, and a
    // null image has no dark pixel at all. Grey values from 0 to 127 are dark.
    bool dark(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < m_image.width() && y < m_image.height() &&
               m_image.constScanLine(y)[x] < 128;
    }
    // Lets one scan serve both directions: at runs along the line and across picks the line, so
    // for a vertical line at is the y and across the x.
    bool dark(Qt::Orientation along, int at, int across) const
    {
        return along == Qt::Horizontal ? dark(at, across) : dark(across, at);
    }

    // The row (or column) between from and to, in points, with the most dark pixels along the
    // stretch from first to last; -1 when there is none.
    int darkestLine(Qt::Orientation along, double from, double to, double first, double last) const
    {
        // Stays -1 if each line looked at is blank, because a count of 0 does not beat the
        // starting count.
        int best = -1;
        int bestCount = 0;
        for (int across = pixel(from); across <= pixel(to); ++across) {
            int count = 0;
            for (int at = pixel(first); at <= pixel(last); ++at)
                count += dark(along, at, across);
            // Only a higher count replaces the best, so of several equally dark lines, as in a
            // rule a few pixels thick, the topmost or leftmost is returned. That is why the
            // callers allow a point or so of difference.
            if (count > bestCount) {
                best = across;
                bestCount = count;
            }
        }
        return best;
    }

    // The dark stretches of a line from first to last, in pixels; a pixel counts as dark when the
    // line or one of its neighbours is dark there, since a line of a fraction of a pixel may fall
    // on either side of a boundary.
    QList<QPair<int, int>> darkRuns(Qt::Orientation along, int across, double first, double last) const
    {
        // Each pair holds the first and last dark pixel, both included, so a run is second + 1 -
        // first pixels long. Dark pixels at 10, 11 and 13 give the runs 10-11 and 13-13.
        QList<QPair<int, int>> runs;
        for (int at = pixel(first); at <= pixel(last); ++at) {
            const bool isDark =
                dark(along, at, across - 1) || dark(along, at, across) || dark(along, at, across + 1);
            if (!isDark)
                continue;
            // Joins only direct neighbours. A single light pixel starts a new run, so one run over
            // the whole stretch proves a solid line.
            if (!runs.isEmpty() && runs.last().second == at - 1)
                runs.last().second = at;
            else
                runs.append({at, at});
        }
        return runs;
    }

private:
    QImage m_image;
};

// For failure messages: gives the runs in points, so that they can be compared with the geometry.
// Pixels 288 to 290 read as 72.0-72.5.
QString runsText(const QList<QPair<int, int>>& runs)
{
    QStringList texts;
    for (const auto& run : runs)
        texts.append(QStringLiteral("%1-%2")
                         .arg(PageImage::points(run.first), 0, 'f', 1)
                         .arg(PageImage::points(run.second), 0, 'f', 1));
    return texts.join(QLatin1Char(' '));
}

} // namespace

// The private slots are the tests. Qt Test calls initTestCase once before the others, init before
// each test or data row, and a slot ending in _data to supply the rows of the test it is named
// after.
class TestPrintPdf : public QObject
{
    Q_OBJECT
private slots:
    // One printout of the multi-page document that the tests of its type and lines read.
    void initTestCase()
    {
        // Must come first, since the data functions take the number of the last page from m_text.
        // When a check fails here, Qt Test runs none of the tests, so they can count on a readable
        // printout of at least two pages.
        QVERIFY(m_folder.isValid());
        m_printout = m_folder.filePath(QStringLiteral("shared.pdf"));
        Editor editor(multiPageDocument());
        printChecklists(editor.form, [this] { return pdfPrinter(m_printout); });
        m_text = readPdfText(m_printout);
        QVERIFY2(m_text.error.isEmpty(), qPrintable(m_text.error));
        // With a single page, the rows for the first and the last page would test the same thing.
        QVERIFY(m_text.pages.size() >= 2);
        QString error;
        m_runs = readPdfTextRuns(m_printout, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void init() { QVERIFY(m_folder.isValid()); }

    // Page 0 is the last page.
    void printsEveryTextInTheTypeOfItsElement_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // The page count is known only once the document has been printed, so it is read here for
        // the expected page number, while the page column keeps 0 for the last page.
        const int last = int(m_text.pages.size());
        QTest::newRow("page number") << 1 << QStringLiteral("1") << 10.0 << false << false;
        QTest::newRow("page number, last page") << 0 << QString::number(last) << 10.0 << false << false;
        QTest::newRow("aircraft title") << 1 << QStringLiteral("Socata TBM-700") << 36.0 << false << false;
        QTest::newRow("aircraft title, last page")
            << 0 << QStringLiteral("Socata TBM-700") << 36.0 << false << false;
        QTest::newRow("checklist title")
            << 1 << QStringLiteral("Before Engine Start") << 14.0 << false << false;
        QTest::newRow("checklist title, last page")
            << 0 << QStringLiteral("Takeoff") << 14.0 << false << false;
        QTest::newRow("CR challenge") << 1 << QStringLiteral("C01") << 10.0 << false << false;
        QTest::newRow("CR response") << 1 << QStringLiteral("R01") << 10.0 << false << false;
        QTest::newRow("CR challenge, last page") << 0 << QStringLiteral("Flaps") << 10.0 << false << false;
        QTest::newRow("CR response, last page") << 0 << QStringLiteral("UP") << 10.0 << false << false;
        QTest::newRow("notes") << 0 << QStringLiteral("Check the flap position") << 8.0 << true << false;
        QTest::newRow("Query") << 0 << QStringLiteral("IF Aircraft Is Powered, SKIP TO Engine Start") << 10.0
                               << true << false;
        QTest::newRow("Pause") << 0 << QStringLiteral("STOP UNTIL") << 10.0 << true << true;
        QTest::newRow("Pause condition")
            << 0 << QStringLiteral("Fuel Truck Departed") << 10.0 << true << true;
        QTest::newRow("Break") << 0 << QStringLiteral("Engine Start") << 10.0 << true << false;
        // The same words are a checklist title in 14 points on page 1, so the page decides which
        // of the two is meant.
        QTest::newRow("Link") << 0 << QStringLiteral("Before Engine Start") << 10.0 << true << false;
        QTest::newRow("Link response") << 0 << QStringLiteral("COMPLETE") << 10.0 << true << false;
    }

    void printsEveryTextInTheTypeOfItsElement()
    {
        QFETCH(int, page);
        QFETCH(QString, text);
        QFETCH(double, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        // page is a local copy of the fetched value, so replacing 0 by the real number does not
        // touch the table.
        if (!page)
            page = int(m_text.pages.size());
        // The whole run where there is one, else the run that begins with the text (a notes line).
        const PdfTextRun* found = nullptr;
        // An exact match is looked for in all runs before any prefix is tried. Otherwise a short
        // text such as "1" could settle on a longer run that merely starts with it. Within each
        // pass the first match is kept.
        for (const PdfTextRun& run : m_runs)
            if (run.page == page && run.text.trimmed() == text && !found)
                found = &run;
        for (const PdfTextRun& run : m_runs)
            if (run.page == page && run.text.trimmed().startsWith(text) && !found)
                found = &run;
        QVERIFY2(found, qPrintable(QStringLiteral("no text \"%1\" on page %2").arg(text).arg(page)));
        const QString seen = QStringLiteral("%1 pt in %2").arg(found->size).arg(found->font);
        // The sizes come in thirds of a point.
        QVERIFY2(std::abs(found->size - size) < 0.4, qPrintable(seen));
        QVERIFY2(found->bold() == bold, qPrintable(seen));
        QVERIFY2(found->italic() == italic, qPrintable(seen));
    }

    void drawsTheHeaderRuleAndTheColumnDividerSolid_data()
    {
        QTest::addColumn<int>("page");
        QTest::newRow("first page") << 1;
        QTest::newRow("last page") << int(m_text.pages.size());
    }

    void drawsTheHeaderRuleAndTheColumnDividerSolid()
    {
        QFETCH(int, page);
        const PageImage image = render(page);
        QVERIFY(!image.isNull());
        const PageGeometry geometry;
        const QList<PdfWord> title = m_text.lineStartingWith(QStringLiteral("Socata"), page);
        QVERIFY(!title.isEmpty());

        // 360 below the foot of the title, from margin to margin.
        const double left = geometry.leftColumnLeft(), right = geometry.rightColumnRight();
        // The window reaches 36 points below the title, twice the expected distance, so a
        // misplaced rule is found and reported with its position. Counting over the full width
        // lets a rule from margin to margin win over rows of text.
        const int ruleRow =
            image.darkestLine(Qt::Horizontal, title.first().yMax, title.first().yMax + 36, left, right);
        QVERIFY2(ruleRow >= 0, "no rule under the title");
        const double ruleY = PageImage::points(ruleRow);
        // 360 twips are 18 points: with the foot of the title at 80, the rule has to lie between
        // 96.5 and 99.5.
        QVERIFY2(std::abs(ruleY - (title.first().yMax + 18)) < 1.5, qPrintable(QString::number(ruleY)));
        // Looks 3 points past both ends. Without that, a rule that runs on beyond the margin would
        // seem to end exactly at it.
        QList<QPair<int, int>> runs = image.darkRuns(Qt::Horizontal, ruleRow, left - 3, right + 3);
        QVERIFY2(runs.size() == 1, qPrintable(runsText(runs)));
        QVERIFY2(std::abs(PageImage::points(runs.first().first) - left) < 1 &&
                     std::abs(PageImage::points(runs.first().second) - right) < 1,
                 qPrintable(runsText(runs)));

        // Down the middle of the page from the top of the columns, 360 below the rule, to the
        // bottom margin.
        const double top = ruleY + 18, bottom = geometry.bottomLimit();
        // The divider's top is measured from the rule as found, not from a fixed height, so the
        // distance between the two is what gets tested.
        const double centre = geometry.pageCentre();
        const int dividerColumn = image.darkestLine(Qt::Vertical, centre - 2, centre + 2, top, bottom);
        QVERIFY2(dividerColumn >= 0, "no column divider");
        QVERIFY2(std::abs(PageImage::points(dividerColumn) - centre) < 1,
                 qPrintable(QString::number(PageImage::points(dividerColumn))));
        // The 3 points of extra room stay well clear of the header rule 18 points above, so that
        // rule cannot show up as a second run.
        runs = image.darkRuns(Qt::Vertical, dividerColumn, top - 3, bottom + 3);
        QVERIFY2(runs.size() == 1, qPrintable(runsText(runs)));
        QVERIFY2(std::abs(PageImage::points(runs.first().first) - top) < 1 &&
                     std::abs(PageImage::points(runs.first().second) - bottom) < 1,
                 qPrintable(runsText(runs)));
    }

    void drawsABreaksRulesSolidBesideItsText()
    {
        const int page = int(m_text.pages.size());
        const PageImage image = render(page);
        QVERIFY(!image.isNull());
        const QList<PdfWord> text = m_text.line(QStringLiteral("Engine Start"), page);
        QVERIFY(!text.isEmpty());
        const PageGeometry geometry;
        // The break may fall in either column, depending on how the items fill the last page, so
        // the edges are chosen by where the text stands.
        const bool right = text.first().xMin > geometry.pageCentre();
        const double columnLeft = right ? geometry.rightColumnLeft() : geometry.leftColumnLeft();
        const double columnRight = right ? geometry.rightColumnRight() : geometry.leftColumnRight();
        const double textLeft = text.first().xMin, textRight = text.last().xMax;
        QVERIFY(std::abs((textLeft + textRight) / 2 - (columnLeft + columnRight) / 2) < 1);

        // Through the middle of the line, stopping 360 short of the text on either side.
        const double middle = (text.first().yMin + text.first().yMax) / 2;
        // Only the left side is searched, up to where its rule should stop. The same row then
        // serves for the right side, so both rules have to lie at one height, within the
        // neighbouring pixels that darkRuns accepts.
        const int row = image.darkestLine(Qt::Horizontal, middle - 2, middle + 2, columnLeft, textLeft - 18);
        QVERIFY2(row >= 0, "no rule beside the text");
        QVERIFY2(std::abs(PageImage::points(row) - middle) < 1.5,
                 qPrintable(QString::number(PageImage::points(row))));
        // The row crosses the text itself, so each side is looked at up to the text only.
        const struct
        {
            // lookFrom and lookTo bound the scan, from and to are the expected ends. The scan
            // includes the 18 points kept free beside the text, so a mark in that gap adds a run
            // or moves an end and fails the test.
            double lookFrom, lookTo, from, to;
        } rules[] = {{columnLeft - 3, textLeft - 1, columnLeft, textLeft - 18},
                     {textRight + 1, columnRight + 3, textRight + 18, columnRight}};
        for (const auto& rule : rules) {
            const QList<QPair<int, int>> runs =
                image.darkRuns(Qt::Horizontal, row, rule.lookFrom, rule.lookTo);
            QVERIFY2(runs.size() == 1, qPrintable(runsText(runs)));
            QVERIFY2(std::abs(PageImage::points(runs.first().first) - rule.from) < 1 &&
                         std::abs(PageImage::points(runs.first().second) - rule.to) < 1,
                     qPrintable(runsText(runs)));
        }
    }

    // Page 0 is the last page.
    void drawsDashDotDotLeadersBetweenTheTexts_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("right");
        QTest::newRow("CR") << 1 << QStringLiteral("C01") << QStringLiteral("R01");
        QTest::newRow("CR, last page") << 0 << QStringLiteral("Flaps") << QStringLiteral("UP");
        QTest::newRow("Pause") << 0 << QStringLiteral("STOP UNTIL") << QStringLiteral("Fuel Truck Departed");
        QTest::newRow("Link") << 0 << QStringLiteral("Before Engine Start") << QStringLiteral("COMPLETE");
    }

    void drawsDashDotDotLeadersBetweenTheTexts()
    {
        QFETCH(int, page);
        QFETCH(QString, left);
        QFETCH(QString, right);
        if (!page)
            page = int(m_text.pages.size());
        const QList<PdfWord> line = m_text.line(left + QLatin1Char(' ') + right, page);
        QVERIFY2(!line.isEmpty(), "the line is missing");
        // Finds where the left text stops in the list of words: "STOP UNTIL" has one blank and so
        // two words, which makes word 1 its last and word 2 the first of the right text.
        const qsizetype leftWords = left.count(QLatin1Char(' ')) + 1;
        const double leftEnd = line.at(leftWords - 1).xMax, rightStart = line.at(leftWords).xMin;
        const PageGeometry geometry;
        const bool inRightColumn = line.first().xMin > geometry.pageCentre();
        const double columnRight = inRightColumn ? geometry.rightColumnRight() : geometry.leftColumnRight();
        // The right text ends at the column's edge, measured in the type it is printed in.
        QVERIFY2(std::abs(line.last().xMax - columnRight) < 1, qPrintable(describe(line.last())));

        // Along the foot of the line, from 180 after the left text to 180 before the right one.
        const PageImage image = render(page);
        QVERIFY(!image.isNull());
        const double foot = line.first().yMax;
        // Searches only between the two texts, a point clear of each, so that their letters do not
        // count as part of the leader.
        const int row = image.darkestLine(Qt::Horizontal, foot - 3, foot + 3, leftEnd + 1, rightStart - 1);
        QVERIFY2(row >= 0, "no leader");
        QVERIFY2(std::abs(PageImage::points(row) - foot) < 1.5,
                 qPrintable(QString::number(PageImage::points(row))));
        const QList<QPair<int, int>> runs = image.darkRuns(Qt::Horizontal, row, leftEnd + 1, rightStart - 1);
        QVERIFY(!runs.isEmpty());
        // 180 twips are 9 points, so the first dash has to start that far after the left text.
        QVERIFY2(std::abs(PageImage::points(runs.first().first) - (leftEnd + 9)) < 1,
                 qPrintable(runsText(runs)));
        // The pattern may end in a gap.
        const double end = PageImage::points(runs.last().second);
        // The end may be up to 4 points early, for a gap, but only 1 point late. With the right
        // text at 300, the last ink must end between 287 and 292.
        QVERIFY2(end < rightStart - 9 + 1 && end > rightStart - 9 - 4, qPrintable(runsText(runs)));

        // Dashes and dots, two dots to a dash, with gaps between them.
        int dashes = 0, dots = 0;
        double inked = 0;
        for (const auto& run : runs) {
            // Adds one because both ends of a run belong to it. At four pixels to the point, 8
            // pixels are 2.0 points and count as a dot, and 9 pixels are 2.25 and count as a dash.
            const double length = PageImage::points(run.second + 1 - run.first);
            inked += length;
            (length > 2 ? dashes : dots) += 1;
        }
        const double span = PageImage::points(runs.last().second + 1 - runs.first().first);
        const QString seen = QStringLiteral("%1 dashes, %2 dots, %3 of %4 pt inked: %5")
                                 .arg(dashes)
                                 .arg(dots)
                                 .arg(inked)
                                 .arg(span)
                                 .arg(runsText(runs));
        // Holds the ink below 70 percent of the stretch, so that a nearly solid line with a few
        // breaks does not pass as a pattern.
        QVERIFY2(inked < 0.7 * span, qPrintable(seen));
        // The pattern can be cut off anywhere. Stopping just after a dash leaves two dots too few,
        // as with 5 dashes and 8 dots, hence the allowance of 2.
        QVERIFY2(dashes >= 2 && std::abs(dots - 2 * dashes) <= 2, qPrintable(seen));
    }

    void printsTheLayoutOnLandscapePages()
    {
        const QString path = m_folder.filePath(QStringLiteral("printout.pdf"));
        Editor editor(multiPageDocument());
        printChecklists(editor.form, [&path] { return pdfPrinter(path); });

        const PdfText pdf = readPdfText(path);
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        QVERIFY(pdf.pages.size() >= 2);
        const PageGeometry page;
        const double tolerance = 1.5;
        for (const QSizeF& size : pdf.pages) {
            QCOMPARE(qRound(size.width()), 842);
            QCOMPARE(qRound(size.height()), 595);
        }

        for (int number = 1; number <= pdf.pages.size(); ++number) {
            // The page number may share the title's line, after it.
            const QList<PdfWord> header = pdf.lineStartingWith(QStringLiteral("Socata"), number).mid(0, 2);
            // Has to pass before centreOf is called, as that needs a line with words. A failed
            // check leaves the test at once.
            QVERIFY2(header.size() == 2 && header.last().text == QLatin1String("TBM-700"),
                     qPrintable(QStringLiteral("no aircraft title on page %1").arg(number)));
            QVERIFY(std::abs(centreOf(header) - page.pageCentre()) < tolerance);
            const PdfWord* digits = nullptr;
            // The same digits could also stand further down the page, so only a word that starts
            // above the foot of the title is accepted.
            for (const PdfWord& word : pdf.words)
                if (word.page == number && word.text == QString::number(number) &&
                    word.yMin < header.first().yMax)
                    digits = &word;
            QVERIFY2(digits, qPrintable(QStringLiteral("no page number on page %1").arg(number)));
            // The digits end one blank's width right of the margin.
            QVERIFY2(digits->xMax > page.rightColumnRight() && digits->xMax < page.rightColumnRight() + 5,
                     qPrintable(describe(*digits)));
        }

        const QList<PdfWord> firstTitle = pdf.lineStartingWith(QStringLiteral("Before"), 1);
        QCOMPARE(firstTitle.size(), 3);
        QVERIFY(std::abs(centreOf(firstTitle) - (page.leftColumnLeft() + page.leftColumnRight()) / 2) <
                tolerance);

        QList<ItemPlace> places;
        for (int i = 1; i <= 60; ++i) {
            // Pads the number to two digits, so item 7 is looked up as C07 and R07.
            const PdfWord* challenge = pdf.word(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')));
            const PdfWord* response = pdf.word(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY2(challenge && response, qPrintable(QStringLiteral("item %1 missing").arg(i)));
            // The challenge decides the column for the whole item. The response is then measured
            // against the right edge of that same column, which also catches a pair split over two
            // columns.
            const bool right = challenge->xMin > page.pageCentre();
            const double left = right ? page.rightColumnLeft() : page.leftColumnLeft();
            const double edge = right ? page.rightColumnRight() : page.leftColumnRight();
            QVERIFY2(std::abs(challenge->xMin - left) < 1, qPrintable(describe(*challenge)));
            QVERIFY2(std::abs(response->xMax - edge) < 1, qPrintable(describe(*response)));
            QVERIFY2(std::abs(response->yMin - challenge->yMin) < 0.5, qPrintable(describe(*response)));
            QVERIFY2(challenge->yMax < page.bottomLimit() + 1, qPrintable(describe(*challenge)));
            places.append({challenge->page, right, challenge->yMin});
        }

        // Down the left column, on down the right one, then the next page's left column, each
        // new column starting at the same height.
        QList<int> columnStarts;
        for (qsizetype i = 1; i < places.size(); ++i) {
            const ItemPlace& before = places.at(i - 1);
            const ItemPlace& place = places.at(i);
            if (place.page == before.page && place.right == before.right) {
                QVERIFY(place.top > before.top);
                continue;
            }
            // These are the two allowed moves: from left to right on the same page, or from the
            // right column to the left one of the next page. A skipped column or page fits
            // neither.
            const bool nextColumn = place.page == before.page && place.right && !before.right;
            const bool nextPage = place.page == before.page + 1 && !place.right && before.right;
            QVERIFY2(nextColumn || nextPage, qPrintable(QStringLiteral("item %1 out of place").arg(i + 1)));
            // The column was full: one more line would have ended below the limit.
            const double step = places.at(i - 1).top - places.at(i - 2).top;
            // The next line would start one step below the last and end after a second step, less
            // 9 points. With a step of 20 and the limit at 523.28, the last item has to start
            // below 491.28, or there was still room for another.
            QVERIFY(before.top + 2 * step - 9 > page.bottomLimit() - 1);
            columnStarts.append(int(i));
        }
        // Two changes of column mean three columns, so both kinds of move have been seen: to the
        // right column and on to a new page.
        QVERIFY2(columnStarts.size() >= 2, "the items fill fewer than three columns");
        QVERIFY(places.at(0).top > firstTitle.first().yMax);
        for (int start : columnStarts)
            QVERIFY(std::abs(places.at(start).top - places.at(columnStarts.first()).top) < 0.3);
        // The first column also carries the checklist title, so its first item starts lower than
        // those of the columns that follow.
        QVERIFY(places.at(columnStarts.first()).top < places.at(0).top);

        const QList<PdfWord> takeoff = pdf.lineStartingWith(QStringLiteral("Takeoff"));
        QCOMPARE(takeoff.size(), 1);
        const bool right = takeoff.first().xMin > page.pageCentre();
        const double columnCentre = right ? (page.rightColumnLeft() + page.rightColumnRight()) / 2
                                          : (page.leftColumnLeft() + page.leftColumnRight()) / 2;
        QVERIFY2(std::abs(centreOf(takeoff) - columnCentre) < tolerance,
                 qPrintable(describe(takeoff.first())));
        QVERIFY(!pdf.lineStartingWith(QStringLiteral("IF")).isEmpty());
        QVERIFY(pdf.word(QStringLiteral("COMPLETE")));
    }

    void longLinesDoNotOverprint()
    {
        const QString path = m_folder.filePath(QStringLiteral("long.pdf"));
        auto document = std::make_unique<Checklists>();
        document->aircraft = QStringLiteral("TBM");
        // Seven words repeated six times make 42, too many for one line of a column.
        const QString words = QStringLiteral("Check the fuel selector valve position again ").repeated(6);
        addChecklist(*document, QStringLiteral("Long"),
                     {{CheckitemKind::CR, words, QStringLiteral("SET")},
                      {CheckitemKind::CR, words, words},
                      {CheckitemKind::CR, QString(200, QLatin1Char('W')), QStringLiteral("ON")}});
        // The editor takes over the document here, so it must be filled completely before this.
        Editor editor(std::move(document));
        printChecklists(editor.form, [&path] { return pdfPrinter(path); });
        const PdfText pdf = readPdfText(path);
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        // Guards the comparison below, which would pass without testing anything if hardly any
        // words were read.
        QVERIFY(pdf.words.size() > 40);
        // Boxes shrink by a tenth of a point, which neighbouring words on a line may share.
        for (qsizetype i = 0; i < pdf.words.size(); ++i)
            for (qsizetype j = i + 1; j < pdf.words.size(); ++j) {
                const PdfWord& a = pdf.words.at(i);
                const PdfWord& b = pdf.words.at(j);
                // Two words are apart when they are on different pages or when one ends before the
                // other begins, sideways or downwards. A right edge at 100.05 next to a left edge
                // at 100 still passes.
                const bool apart = a.page != b.page || a.xMax <= b.xMin + 0.1 || b.xMax <= a.xMin + 0.1 ||
                                   a.yMax <= b.yMin + 0.1 || b.yMax <= a.yMin + 0.1;
                QVERIFY2(apart, qPrintable(a.text + QLatin1Char(' ') + b.text));
            }
    }

    void printingChangesNothing()
    {
        const QString path = m_folder.filePath(QStringLiteral("unchanged.pdf"));
        Editor editor(multiPageDocument());
        // Marks the document as changed first, so that printing would be caught clearing the mark.
        // The title and items are read after this and before printing, to have the state that must
        // survive.
        editor.form.document().setDirty(true);
        editor.form.view().selectRow(DisplayRow(3));
        const QString title = editor.form.windowTitle();
        const QStringList items = editor.itemsOf(QStringLiteral("Before Engine Start"));

        printChecklists(editor.form, [&path] { return pdfPrinter(path); });

        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY(editor.form.document().dirty());
        QCOMPARE(editor.form.windowTitle(), title);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(3));
        QCOMPARE(editor.itemsOf(QStringLiteral("Before Engine Start")), items);
        QCOMPARE(editor.responder.shown(), QStringList());
    }

    void withoutAPrinterOnlySaysSo()
    {
        Editor editor(multiPageDocument());
        // The message has to be announced before printing. A pending count of 0 afterwards shows
        // that it did come up.
        editor.responder.expectMessage(
            QStringLiteral("There is no default printer to print on. Install a printer or "
                           "make one the default printer, then print again."),
            applicationTitle, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        // An empty pointer from the callback stands for having no printer.
        printChecklists(editor.form, [] { return std::unique_ptr<QPrinter>(); });
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(!editor.form.document().dirty());
    }

    void aPrinterErrorOnlySaysSo()
    {
        // The folders in this path are not created, so the PDF cannot be written and printing has
        // to fail after a printer was obtained.
        const QString path = m_folder.filePath(QStringLiteral("missing/folder/printout.pdf"));
        Editor editor(multiPageDocument());
        editor.responder.expectMessage(
            QStringLiteral("The printer reported an error. The checklists could not be "
                           "printed."),
            applicationTitle, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        printChecklists(editor.form, [&path] { return pdfPrinter(path); });
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!editor.form.document().dirty());
    }

    void nothingToPrintWithoutADocument()
    {
        Editor editor;
        // Set by the callback, to show that without a document printing stops before it asks for a
        // printer.
        bool asked = false;
        printChecklists(editor.form, [&asked] {
            asked = true;
            return std::unique_ptr<QPrinter>();
        });
        QVERIFY(!asked);
        QVERIFY(!editor.action("mnuPrint")->isEnabled());
    }

private:
    // Renders a page of the shared printout, so initTestCase must have run. A failure is only
    // logged here, and the caller has to check isNull(), because looking for lines in an empty
    // image would report a missing rule instead.
    PageImage render(int page) const
    {
        QString error;
        QImage image = renderPdfPage(m_printout, page, PageImage::dotsPerInch, error);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
        return PageImage(std::move(image));
    }

    // Removes the folder and the PDFs in it when the test object is destroyed.
    QTemporaryDir m_folder;
    QString m_printout;
    // Also supplies the number of the last page, as the size of its page list.
    PdfText m_text;
    QList<PdfTextRun> m_runs;
};

// The class with Q_OBJECT is declared in a .cpp file, so the moc output has to be included after
// it for its meta-object code to be compiled.
QTEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
