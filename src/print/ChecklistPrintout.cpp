#include "print/ChecklistPrintout.h"

#include "model/Checklists.h"
#include "model/FixedTexts.h"
#include "model/Measure.h"
#include "print/PrintSurface.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <algorithm>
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

// No line of a page shows more characters than this at any size the printout uses; a longer
// text is measured and drawn only as far as it can be seen.
constexpr qsizetype maxShownCharacters = 1 << 14;
// Texts up to this length are measured whole at once.
constexpr qsizetype measuredAtOnce = 256;
const QString ellipsis = QStringLiteral("\u2026");

// Where a text may be cut: after each grapheme of its first (or last) `span` characters.
QList<qsizetype> graphemeCuts(QStringView text)
{
    QList<qsizetype> cuts;
    QTextBoundaryFinder boundaries(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    for (qsizetype at = boundaries.toNextBoundary(); at > 0; at = boundaries.toNextBoundary())
        cuts.append(at);
    return cuts;
}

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

class Printout
{
public:
    Printout(const Checklists& document, PrintSurface& surface, const PrintProgress& progress)
        : m_document(document), m_surface(surface), m_progress(progress)
    {
    }

    bool print()
    {
        m_width = roundHalfEven(m_surface.scaleWidth());
        m_height = roundHalfEven(m_surface.scaleHeight());

        setType(36, false, false);
        // The name is the same on every page: elided once to the room between the margins.
        m_aircraft = elided(m_document.aircraft, m_width - 2 * margin, m_width - 2 * margin);
        m_contentTop = roundHalfEven(m_surface.textHeight(m_aircraft) + contentBelowTitle);
        m_bottomLimit = m_height - margin;
        useLeftColumn();
        m_lineTop = m_contentTop;
        m_keepWithNext = 0;

        printPageHeader(false);

        setType(8, false, false);
        m_notesLineHeight = roundHalfEven(m_surface.textHeight(QStringLiteral("Test String")));

        if (m_progress)
            for (const Checklist* checklist : m_document.inZorder())
                m_total += 1 + checklist->itemCount();
        bool first = true;
        bool whole = true;
        for (const Checklist* checklist : m_document.inZorder()) {
            whole = printChecklist(*checklist, first);
            if (!whole)
                break;
            first = false;
        }
        m_surface.endDoc();
        return whole;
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
        const QString& aircraft = m_aircraft;
        m_surface.printText((m_width - m_surface.textWidth(aircraft)) / 2, margin, aircraft);

        const double ruleY = margin + m_surface.textHeight(aircraft) + ruleBelowTitle;
        m_surface.drawLine(margin, ruleY, m_width - margin, ruleY, PrintSurface::LineStyle::Solid, heavyLine);
        m_surface.drawLine(m_width / 2, m_contentTop, m_width / 2, m_height - margin,
                           PrintSurface::LineStyle::Solid, heavyLine);
    }

    // False when progress stopped the printout.
    bool lineDone()
    {
        ++m_done;
        return !m_progress || m_progress(m_done, m_total);
    }

    bool printChecklist(const Checklist& checklist, bool first)
    {
        setType(14, false, false);
        if (!first)
            m_lineTop += titleGap;
        const double height = roundedHeight(checklist.key);
        // A title moves on unless it fits with room for about one item line below it.
        if (m_lineTop + height + m_keepWithNext > m_bottomLimit)
            columnBreak();
        setType(14, false, false);
        const QString title = centredText(checklist.key);
        const double width = roundedWidth(title);
        m_surface.printText(m_columnCentre - width / 2, m_lineTop, title);
        m_lineTop += height + titleSpace;

        if (!lineDone())
            return false;
        if (checklist.items)
            for (const Checkitem* item : checklist.items->inZorder()) {
                printItem(*item);
                if (!lineDone())
                    return false;
            }
        return true;
    }

    void printItem(const Checkitem& item)
    {
        const ItemType type = typeOf(item.kind);
        setType(10, type.bold, type.italic);
        const double height = roundedHeight(item.challenge);
        // Room for this line under a title and its space.
        m_keepWithNext = height + titleSpace;
        const bool leader = item.kind != CheckitemKind::Query && item.kind != CheckitemKind::Break;
        const Wrapped wrapped = leader ? wrappedLeaderLine(item, height) : Wrapped{};
        const double extra = wrapped.lines.isEmpty() ? 0 : height * (wrapped.lines.size() - 1);
        // A wrapped line moves on as a whole.
        if (m_lineTop + height + extra > m_bottomLimit)
            columnBreak();
        // A page header may have changed the type.
        setType(10, type.bold, type.italic);

        switch (item.kind) {
        case CheckitemKind::Query:
            m_surface.printText(m_columnLeft, m_lineTop,
                                leftAligned(QStringLiteral("IF ") + item.challenge +
                                                QStringLiteral(", SKIP TO ") + item.response,
                                            m_columnLeft)
                                    .text);
            break;
        case CheckitemKind::Break:
            printBreak(item.challenge, height);
            break;
        default:
            if (wrapped.lines.isEmpty())
                printLeaderLine(item, height);
            else
                printWrapped(wrapped, height);
            break;
        }
        m_lineTop += height + extra + itemSpace;

        if (!item.notes.isEmpty())
            printNotes(item.notes);
    }

    void printBreak(const QString& challenge, double height)
    {
        const QString text = centredText(challenge);
        const double width = roundedWidth(text);
        const double x = roundHalfEven((m_columnRight - m_columnLeft) / 2 + m_columnLeft - width / 2);
        m_surface.printText(x, m_lineTop, text);
        const double y = m_lineTop + height / 2;
        drawLineIfRoom(m_columnLeft, x - breakRuleGap, y, PrintSurface::LineStyle::Solid);
        drawLineIfRoom(x + width + breakRuleGap, m_columnRight, y, PrintSurface::LineStyle::Solid);
    }

    // Challenge and response, or their fixed texts, joined by a leader along the foot of the line.
    void printLeaderLine(const Checkitem& item, double height)
    {
        const Shown left = leftAligned(
            item.kind == CheckitemKind::Pause ? FixedText::string(FixedText::pauseChallenge) : item.challenge,
            m_columnLeft);
        const Shown right = rightAligned(
            item.kind == CheckitemKind::Link ? FixedText::string(FixedText::linkResponse) : item.response,
            m_columnRight);
        m_surface.printText(m_columnLeft, m_lineTop, left.text);
        const double rightWidth = roundHalfEven(right.width);
        m_surface.printText(m_columnRight - rightWidth, m_lineTop, right.text);
        drawLineIfRoom(m_columnLeft + left.width + leaderGap, m_columnRight - rightWidth - leaderGap,
                       m_lineTop + height, PrintSurface::LineStyle::DashDotDot);
    }

    struct WrappedLine
    {
        QString left;
        QString right;
    };
    struct Wrapped
    {
        QList<WrappedLine> lines; // empty when the line fits as it is
    };

    QString challengeOf(const Checkitem& item)
    {
        return item.kind == CheckitemKind::Pause ? FixedText::string(FixedText::pauseChallenge)
                                                 : item.challenge;
    }
    QString responseOf(const Checkitem& item)
    {
        return item.kind == CheckitemKind::Link ? FixedText::string(FixedText::linkResponse) : item.response;
    }

    // Challenge and response that would run into each other go on further lines, broken at
    // spaces (a word wider than the column at its edge), the response on the last one.
    Wrapped wrappedLeaderLine(const Checkitem& item, double height)
    {
        const double room = m_columnRight - m_columnLeft;
        const QString challenge = challengeOf(item);
        const QString response = responseOf(item);
        const double leftWidth = widthUpTo(challenge, room + 1);
        const double rightWidth = widthUpTo(response, room + 1, true);
        if (leftWidth + roundHalfEven(rightWidth) <= room)
            return {};
        // No more lines than a column holds.
        const qsizetype most = std::max<qsizetype>(2, qsizetype((m_bottomLimit - m_contentTop) / height));
        QStringList lefts = wrappedText(challenge, room, most);
        QStringList rights = rightWidth > room ? wrappedText(response, room, most) : QStringList{response};
        Wrapped wrapped;
        for (qsizetype i = 0; i + 1 < lefts.size(); ++i)
            wrapped.lines.append({lefts.at(i), QString()});
        const QString lastLeft = lefts.isEmpty() ? QString() : lefts.last();
        if (roundedWidth(lastLeft) + leaderGap * 2 + roundedWidth(rights.first()) <= room ||
            lastLeft.isEmpty()) {
            wrapped.lines.append({lastLeft, rights.takeFirst()});
        } else {
            wrapped.lines.append({lastLeft, QString()});
        }
        while (!rights.isEmpty())
            wrapped.lines.append({QString(), rights.takeFirst()});
        if (wrapped.lines.size() > most) {
            wrapped.lines.resize(most);
            WrappedLine& last = wrapped.lines.last();
            last.left = clipped(last.left + ellipsis, room);
            if (!last.right.isEmpty()) {
                last.left = clipped(last.left, room - roundedWidth(last.right) - 2 * leaderGap);
            }
        }
        return wrapped;
    }

    // Text broken at spaces into lines no wider than width, at most `most` of them.
    QStringList wrappedText(const QString& whole, double width, qsizetype most)
    {
        const QString text = whole.left(maxShownCharacters);
        QStringList lines;
        QString line;
        const QStringList words = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (QString word : words) {
            if (lines.size() > most)
                break;
            const QString joined = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (m_surface.textWidth(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.isEmpty())
                lines.append(line);
            line.clear();
            while (m_surface.textWidth(word) > width && lines.size() <= most) {
                QString piece = clipped(word, width);
                if (piece.isEmpty())
                    piece = word.left(1);
                lines.append(piece);
                word = word.mid(piece.size());
            }
            line = word;
        }
        if (!line.isEmpty())
            lines.append(line);
        if (whole.size() > text.size() && !lines.isEmpty())
            lines.last() = clipped(lines.last() + ellipsis, width);
        return lines;
    }

    void printWrapped(const Wrapped& wrapped, double height)
    {
        double top = m_lineTop;
        for (const WrappedLine& line : wrapped.lines) {
            const double leftWidth = line.left.isEmpty() ? 0 : roundedWidth(line.left);
            if (!line.left.isEmpty())
                m_surface.printText(m_columnLeft, top, line.left);
            if (!line.right.isEmpty()) {
                const double rightWidth = roundedWidth(line.right);
                m_surface.printText(m_columnRight - rightWidth, top, line.right);
                if (!line.left.isEmpty())
                    drawLineIfRoom(m_columnLeft + leftWidth + leaderGap,
                                   m_columnRight - rightWidth - leaderGap, top + height,
                                   PrintSurface::LineStyle::DashDotDot);
            }
            top += height;
        }
    }

    // Where the texts leave no room, a line would run backwards across them.
    void drawLineIfRoom(double x1, double x2, double y, PrintSurface::LineStyle style)
    {
        if (x2 > x1)
            m_surface.drawLine(x1, y, x2, y, style, thinLine);
    }

    // Room for the notes' words, less the indent and as much again on the right.
    double notesWidth() const { return m_columnRight - m_columnLeft - 2 * notesIndent; }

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
                   widthUpTo(space + words.at(next).text, available) + m_surface.textWidth(line) <
                       available) {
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

            if (m_lineTop + m_notesLineHeight > m_bottomLimit) {
                columnBreak();
                available = notesWidth();
            }
            setType(8, true, false);
            const double x = m_columnLeft + notesIndent;
            if (overWide)
                line = clipped(line, m_columnRight - x);
            m_surface.printText(x, m_lineTop, line);
            m_lineTop += m_notesLineHeight + notesSpace;
        }
    }

    // The longest beginning of text, cut between characters, that is no wider than width.
    QString clipped(const QString& text, double width)
    {
        if (widthUpTo(text, width) <= width)
            return text;
        const QList<qsizetype> cuts = graphemeCuts(QStringView(text).left(maxShownCharacters));
        const qsizetype fits =
            firstCut(cuts, [&](qsizetype end) { return m_surface.textWidth(text.left(end)) > width; });
        return text.left(fits > 0 ? cuts.at(fits - 1) : 0);
    }

    // The width of text where it is no wider than limit; otherwise some width above limit,
    // found without measuring more of a long text than can be seen. fromEnd measures its end.
    double widthUpTo(const QString& text, double limit, bool fromEnd = false)
    {
        for (qsizetype length = measuredAtOnce;; length *= 2) {
            if (length >= text.size())
                return m_surface.textWidth(text);
            // A cut between the halves of a surrogate pair would measure a character of its own.
            const bool split = fromEnd ? text.at(text.size() - length).isLowSurrogate()
                                       : text.at(length - 1).isHighSurrogate();
            const qsizetype cut = split ? length - 1 : length;
            const double width = m_surface.textWidth(fromEnd ? text.right(cut) : text.left(cut));
            if (width > limit)
                return width;
            if (length >= maxShownCharacters)
                return limit + 1;
        }
    }

    // The index of the first cut for which beyond() holds, as it then does for every later one;
    // cuts.size() when it holds for none.
    template <typename Beyond> static qsizetype firstCut(const QList<qsizetype>& cuts, Beyond beyond)
    {
        qsizetype low = 0;
        qsizetype high = cuts.size();
        while (low < high) {
            const qsizetype middle = low + (high - low) / 2;
            if (beyond(cuts.at(middle)))
                high = middle;
            else
                low = middle + 1;
        }
        return low;
    }

    struct Shown
    {
        QString text;
        double width;
    };

    // Text as far as it shows with its left end at x: up to the first grapheme that reaches the
    // page's right edge. A text that fits is drawn whole, as measured.
    Shown leftAligned(const QString& text, double x)
    {
        const double room = m_width - x;
        if (const double width = widthUpTo(text, room); width <= room)
            return {text, width};
        const QList<qsizetype> cuts = graphemeCuts(QStringView(text).left(maxShownCharacters));
        const qsizetype at =
            firstCut(cuts, [&](qsizetype end) { return m_surface.textWidth(text.left(end)) >= room; });
        const QString shown = text.left(cuts.value(std::min(at, cuts.size() - 1)));
        return {shown, m_surface.textWidth(shown)};
    }

    // The same for a text whose right end is at x: what reaches from the page's left edge on.
    Shown rightAligned(const QString& text, double x)
    {
        if (const double width = widthUpTo(text, x, true); width <= x)
            return {text, width};
        // The lengths of the tails that begin on a grapheme, shortest first.
        const QString tail = text.right(maxShownCharacters);
        const QList<qsizetype> ends = graphemeCuts(tail);
        QList<qsizetype> tails;
        tails.reserve(ends.size());
        for (qsizetype i = ends.size() - 2; i >= 0; --i)
            tails.append(tail.size() - ends.at(i));
        tails.append(tail.size());
        const qsizetype at =
            firstCut(tails, [&](qsizetype length) { return m_surface.textWidth(text.right(length)) >= x; });
        const QString shown = text.right(tails.value(std::min(at, tails.size() - 1)));
        return {shown, m_surface.textWidth(shown)};
    }

    // A centred text that does not fit between the page's margins, elided to its column.
    QString centredText(const QString& text)
    {
        return elided(text, m_width - 2 * margin, m_columnRight - m_columnLeft);
    }

    // Text where it is no wider than limit; otherwise as much of its beginning as fits in room
    // with an ellipsis after it.
    QString elided(const QString& text, double limit, double room)
    {
        if (widthUpTo(text, limit) <= limit)
            return text;
        const QList<qsizetype> cuts = graphemeCuts(QStringView(text).left(maxShownCharacters));
        const qsizetype fits = firstCut(
            cuts, [&](qsizetype end) { return m_surface.textWidth(text.left(end) + ellipsis) > room; });
        return text.left(fits > 0 ? cuts.at(fits - 1) : 0) + ellipsis;
    }

    const Checklists& m_document;
    PrintSurface& m_surface;
    const PrintProgress& m_progress;
    qsizetype m_done = 0;
    qsizetype m_total = 0;

    double m_width = 0;
    double m_height = 0;
    double m_contentTop = 0;
    double m_bottomLimit = 0;
    double m_columnLeft = 0;
    double m_columnRight = 0;
    double m_columnCentre = 0;
    bool m_inRightColumn = false;
    double m_lineTop = 0;
    double m_keepWithNext = 0;
    double m_notesLineHeight = 0;
    QString m_aircraft; // as the header prints it
};

} // namespace

bool printDocument(const Checklists& document, PrintSurface& surface, const PrintProgress& progress)
{
    return Printout(document, surface, progress).print();
}
