/*
 * Lays the document out in twips, from top to bottom: a page header, then each checklist's title,
 * its items and their notes. One Printout serves one job and keeps a cursor, m_lineTop, with the
 * edges of the current column. Before a title, item or notes line is printed, its foot is checked
 * against m_bottomLimit, and columnBreak moves the cursor to the next column or page if there is
 * no room. The surface's font is shared state as well: measuring depends on it and a page header
 * changes it, so the type is set again after a possible break.
 */
#include "print/ChecklistPrintout.h"

#include "model/Checklists.h"
#include "model/Measure.h"
#include "print/PrintSurface.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <cmath>

namespace {

// Twips, like the distances below: 720 of them are 36 points, or half an inch.
constexpr double margin = 720;
constexpr double columnGap = 360; // between each column and the divider
constexpr double contentBelowTitle = 1440;
constexpr double ruleBelowTitle = 360;
constexpr double titleGap = 180; // above every checklist title but the first
constexpr double titleSpace = 360;
constexpr double itemSpace = 180;
constexpr double leaderGap = 180;
constexpr double breakRuleGap = 360;
constexpr double notesIndent = 360;
constexpr double notesSpace = 90;
// Pen widths are in printer pixels, the unit drawLine takes, unlike the distances above.
constexpr int heavyLine = 4;
constexpr int thinLine = 1;

struct ItemType
{
    bool bold;
    bool italic;
};

ItemType typeOf(CheckitemKind kind)
{
    switch (kind) {
    case CheckitemKind::Link:
    case CheckitemKind::Query:
    case CheckitemKind::Break:
        return {true, false};
    case CheckitemKind::Pause:
        return {true, true};
    case CheckitemKind::CR:
        break;
    }
    return {false, false};
}

// A word of the notes. A line break inside the notes ends the printed line there, so a word
// holding one is split into pieces of which all but the last end their line.
struct NotesWord
{
    QString text;
    bool endsLine = false;
};

// Splits at single blanks, so a run of blanks yields empty words and survives in the printed line.
// "Check fuel\r\nand oil" gives Check, fuel (which ends its line), and, oil. Notes that are empty
// or all blanks give no words and so print no lines.
QList<NotesWord> notesWords(const QString& notes)
{
    qsizetype first = 0;
    qsizetype last = notes.size();
    while (first < last && notes.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && notes.at(last - 1) == QLatin1Char(' '))
        --last;
    QList<NotesWord> words;
    if (first == last)
        return words;
    for (const QString& word : notes.mid(first, last - first).split(QLatin1Char(' '))) {
        QString piece;
        for (qsizetype i = 0; i < word.size(); ++i) {
            const QChar c = word.at(i);
            if (c != QLatin1Char('\r') && c != QLatin1Char('\n')) {
                piece.append(c);
                continue;
            }
            // A carriage return and the line feed after it are one break; taken as two they would
            // print an empty line between.
            if (c == QLatin1Char('\r') && i + 1 < word.size() && word.at(i + 1) == QLatin1Char('\n'))
                ++i;
            // An empty piece is kept: the second of two breaks in a row becomes an empty word that
            // ends its line, which leaves a blank line.
            words.append({piece, true});
            piece.clear();
        }
        words.append({piece, false});
    }
    return words;
}

// The state of one print job. It holds references, so the document and the surface must outlive
// it.
class Printout
{
public:
    Printout(const Checklists& document, PrintSurface& surface) : m_document(document), m_surface(surface) {}

    void print()
    {
        m_width = roundHalfEven(m_surface.scaleWidth());
        m_height = roundHalfEven(m_surface.scaleHeight());

        // The name's height can be measured only in its own type, and the header needs
        // m_contentTop, where the divider between the columns begins.
        setType(36, false, false);
        m_contentTop = roundHalfEven(m_surface.textHeight(m_document.aircraft) + contentBelowTitle);
        m_bottomLimit = m_height - margin;
        useLeftColumn();
        m_lineTop = m_contentTop;
        m_keepWithNext = 0;

        // The job already has its first page, so no new one is started. A document without
        // checklists still gets this header.
        printPageHeader(false);

        setType(8, false, false);
        m_notesLineHeight = roundHalfEven(m_surface.textHeight(QStringLiteral("Test String")));

        bool first = true;
        for (const Checklist* checklist : m_document.inZorder()) {
            printChecklist(*checklist, first);
            first = false;
        }
        m_surface.endDoc();
    }

private:
    void setType(double points, bool bold, bool italic)
    {
        m_surface.setFontSize(points);
        m_surface.setFontBold(bold);
        m_surface.setFontItalic(italic);
    }

    double roundedWidth(const QString& text) { return roundHalfEven(m_surface.textWidth(text)); }
    double roundedHeight(const QString& text) { return roundHalfEven(m_surface.textHeight(text)); }

    // On a page 14400 wide the left column runs from 720 to 7200 - 360 = 6840 with its centre at
    // 3780, and the right one from 7560 to 13680. Both are 6120 wide.
    void useLeftColumn()
    {
        m_inRightColumn = false;
        m_columnLeft = margin;
        m_columnRight = roundHalfEven(m_width / 2 - columnGap);
        m_columnCentre = roundHalfEven((m_columnRight - m_columnLeft) / 2 + m_columnLeft);
    }

    void useRightColumn()
    {
        m_inRightColumn = true;
        m_columnLeft = roundHalfEven(m_width / 2 + columnGap);
        m_columnRight = m_width - margin;
        m_columnCentre = roundHalfEven((m_columnRight - m_columnLeft) / 2 + m_columnLeft);
    }

    // The left column goes on in the right one, the right one on the next page.
    void columnBreak()
    {
        // A new page leaves the header's 36 point type set, so callers must set their own again
        // before they print or measure.
        m_lineTop = m_contentTop;
        if (m_inRightColumn) {
            printPageHeader(true);
            useLeftColumn();
        } else {
            useRightColumn();
        }
    }

    void printPageHeader(bool pageBreak)
    {
        if (pageBreak)
            m_surface.newPage();

        setType(10, false, false);
        const QString digits = QString::number(m_surface.page());
        // Printed as a number, with a blank for the sign before the digits and one after them.
        m_surface.printText(m_width - margin - m_surface.textWidth(digits), margin,
                            QLatin1Char(' ') + digits + QLatin1Char(' '));

        setType(36, false, false);
        const QString& aircraft = m_document.aircraft;
        m_surface.printText((m_width - m_surface.textWidth(aircraft)) / 2, margin, aircraft);

        // With a name 900 high the rule lies at 720 + 900 + 360 = 1980 and the columns start at
        // 900 + 1440 = 2340.
        const double ruleY = margin + m_surface.textHeight(aircraft) + ruleBelowTitle;
        m_surface.drawLine(margin, ruleY, m_width - margin, ruleY, PrintSurface::LineStyle::Solid, heavyLine);
        m_surface.drawLine(m_width / 2, m_contentTop, m_width / 2, m_height - margin,
                           PrintSurface::LineStyle::Solid, heavyLine);
    }

    void printChecklist(const Checklist& checklist, bool first)
    {
        setType(14, false, false);
        // A column break below resets m_lineTop, so a title that opens a column does not keep this
        // gap.
        if (!first)
            m_lineTop += titleGap;
        // m_keepWithNext comes from the item printed last and is 0 before the first. With a limit
        // of 10080, a title 340 high and items 240 high, it is 600: a title at 9140 still fits,
        // and its first item ends at 9140 + 340 + 360 + 240 = 10080.
        const double height = roundedHeight(checklist.key);
        const double width = roundedWidth(checklist.key);
        // A title moves on unless it fits with room for about one item line below it.
        if (m_lineTop + height + m_keepWithNext > m_bottomLimit)
            columnBreak();
        setType(14, false, false);
        m_surface.printText(m_columnCentre - width / 2, m_lineTop, checklist.key);
        m_lineTop += height + titleSpace;

        // Without an item collection the title stands alone.
        if (checklist.items)
            for (const Checkitem* item : checklist.items->inZorder())
                printItem(*item);
    }

    // Prints the item's one line, then its notes, which check for room line by line and so may go
    // on in the next column without the item.
    void printItem(const Checkitem& item)
    {
        const ItemType type = typeOf(item.kind);
        setType(10, type.bold, type.italic);
        const double height = roundedHeight(item.challenge);
        // Room for this line under a title and its space.
        m_keepWithNext = height + titleSpace;
        if (m_lineTop + height > m_bottomLimit)
            columnBreak();
        // A page header may have changed the type.
        setType(10, type.bold, type.italic);

        switch (item.kind) {
        case CheckitemKind::Query:
            m_surface.printText(m_columnLeft, m_lineTop,
                                QStringLiteral("IF ") + item.challenge + QStringLiteral(", SKIP TO ") +
                                    item.response);
            break;
        case CheckitemKind::Break:
            printBreak(item.challenge, height);
            break;
        default:
            printLeaderLine(item, height);
            break;
        }
        m_lineTop += height + itemSpace;

        if (!item.notes.isEmpty())
            printNotes(item.notes);
    }

    void printBreak(const QString& text, double height)
    {
        const double width = roundedWidth(text);
        // In a column from 720 to 6840, a text 1000 wide starts at 3280, and the rules run from
        // 720 to 2920 and from 4640 to 6840. From a width of 5400 on, no rules are drawn.
        const double x = roundHalfEven((m_columnRight - m_columnLeft) / 2 + m_columnLeft - width / 2);
        m_surface.printText(x, m_lineTop, text);
        const double y = m_lineTop + height / 2;
        drawLineIfRoom(m_columnLeft, x - breakRuleGap, y, PrintSurface::LineStyle::Solid);
        drawLineIfRoom(x + width + breakRuleGap, m_columnRight, y, PrintSurface::LineStyle::Solid);
    }

    // Challenge and response, or their fixed texts, joined by a leader along the foot of the line.
    void printLeaderLine(const Checkitem& item, double height)
    {
        const QString left =
            item.kind == CheckitemKind::Pause ? QStringLiteral("STOP UNTIL") : item.challenge;
        const QString right = item.kind == CheckitemKind::Link ? QStringLiteral("COMPLETE") : item.response;
        m_surface.printText(m_columnLeft, m_lineTop, left);
        // With texts 1500 and 800 wide in a column from 720 to 6840, the leader runs from 2400 to
        // 5860.
        const double rightWidth = roundedWidth(right);
        m_surface.printText(m_columnRight - rightWidth, m_lineTop, right);
        drawLineIfRoom(m_columnLeft + m_surface.textWidth(left) + leaderGap,
                       m_columnRight - rightWidth - leaderGap, m_lineTop + height,
                       PrintSurface::LineStyle::DashDotDot);
    }

    // Where the texts leave no room, a line would run backwards across them.
    void drawLineIfRoom(double x1, double x2, double y, PrintSurface::LineStyle style)
    {
        if (x2 > x1)
            m_surface.drawLine(x1, y, x2, y, style, thinLine);
    }

    // Room for the notes' words, less the indent and as much again on the right.
    double notesWidth() const { return m_columnRight - m_columnLeft - 2 * notesIndent; }

    // Fills a line with the words that fit, prints it and starts the next. Each word brings a
    // blank before it, the first one too, so a line that took even an empty word is not empty; an
    // empty line means that the next word is too wide.
    void printNotes(const QString& notes)
    {
        double available = notesWidth();
        setType(8, true, false);
        const QList<NotesWord> words = notesWords(notes);
        const QString space = QStringLiteral(" ");
        qsizetype next = 0;
        while (next < words.size()) {
            QString line;
            bool lineEnded = false;
            while (next < words.size() && !lineEnded &&
                   m_surface.textWidth(space + words.at(next).text) + m_surface.textWidth(line) < available) {
                line += space + words.at(next).text;
                lineEnded = words.at(next).endsLine;
                ++next;
            }
            // A word wider than a whole line gets a line of its own, so that printing always ends.
            const bool overWide = line.isEmpty();
            if (overWide) {
                line = space + words.at(next).text;
                ++next;
            }

            // The line was filled for the old column; the new width counts from the next line on.
            if (m_lineTop + m_notesLineHeight > m_bottomLimit) {
                columnBreak();
                available = notesWidth();
            }
            setType(8, true, false);
            const double x = m_columnLeft + notesIndent;
            // A clipped word may use the right indent too: in a column from 720 to 6840, lines are
            // filled to less than 5400 but clipped at 5760. Clipping measures, so it must follow
            // setType.
            if (overWide)
                line = clipped(line, m_columnRight - x);
            m_surface.printText(x, m_lineTop, line);
            m_lineTop += m_notesLineHeight + notesSpace;
        }
    }

    // The longest beginning of text, cut between characters, that is no wider than width.
    QString clipped(const QString& text, double width)
    {
        if (m_surface.textWidth(text) <= width)
            return text;
        QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text);
        qsizetype fits = 0;
        // The finder gives the end of each character in turn and -1 after the last, which ends the
        // loop. Cutting there keeps a letter together with its combining marks. If not even the
        // first character fits, the result is empty.
        for (qsizetype end = boundaries.toNextBoundary(); end > 0; end = boundaries.toNextBoundary()) {
            if (m_surface.textWidth(text.left(end)) > width)
                break;
            fits = end;
        }
        return text.left(fits);
    }

    const Checklists& m_document;
    PrintSurface& m_surface;

    double m_width = 0;
    double m_height = 0;
    double m_contentTop = 0;
    // The lowest y that the foot of a line may reach.
    double m_bottomLimit = 0;
    double m_columnLeft = 0;
    double m_columnRight = 0;
    double m_columnCentre = 0;
    bool m_inRightColumn = false;
    // Top of the next line; each printed line moves it down by its height and spacing.
    double m_lineTop = 0;
    double m_keepWithNext = 0;
    double m_notesLineHeight = 0;
};

} // namespace

// The Printout lives for this call alone, and print runs once because it ends the surface's job.
void printDocument(const Checklists& document, PrintSurface& surface)
{
    Printout(document, surface).print();
}
