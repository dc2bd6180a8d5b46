#pragma once

#include <QChar>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <algorithm>
#include <limits>

// What the files can hold. The readers refuse more, and the writers and the editing commands
// refuse to make more, so that the editor never writes a file that it would not open again, and
// whatever Import reads, Save writes.

// A document holds at most this many checklists, a checklist this many items: zorder is 16-bit.
inline constexpr int maxElementCount = std::numeric_limits<qint16>::max();

// The largest checklist file the reader parses, and so the largest the writer writes.
inline constexpr qint64 maxXmlFileSize = 64 * 1024 * 1024;

// libxml2 refuses a text, and a comment, of more than this many bytes of UTF-8 as parsed (after
// references are replaced and line ends made LF). It is XML_MAX_TEXT_LENGTH; lifting it takes
// XML_PARSE_HUGE, which also lifts the protection against entity bombs.
inline constexpr qint64 maxXmlTextBytes = 10'000'000;

// libxml2 also refuses to look more than XML_MAX_TEXT_LENGTH bytes ahead in the file while it
// reads a start tag, and counts what it has not yet let go of before the tag: an attribute value
// of 9,998,418 bytes as written was the most that was read back behind other elements. The rest
// is kept free for that.
inline constexpr qint64 maxXmlAttributeBytes = maxXmlTextBytes - 64 * 1024;

// The largest LCR file that Import reads. Real LCR files are a few kilobytes; 32767 check items
// with sounds and notes of a line each take some 5 MB.
inline constexpr qint64 maxLcrFileSize = 16 * 1024 * 1024;

// Import also keeps to what Save can write: it counts the bytes of the checklist file that each
// record makes, as the writer writes them. The header's date and the author block, which an
// imported document takes over from the one before, are not the records': this is kept for them.
inline constexpr qint64 lcrHeaderXmlBytes = 4096;

// Whether a checklist file can hold the UTF-16 unit: XML 1.0 has no place, not even as a
// character reference, for the controls but tab, LF and CR, nor for U+FFFE and U+FFFF. A
// surrogate passes: a pair is a character of the supplementary planes.
constexpr bool xmlHoldsUnit(char16_t u)
{
    return u >= 0x20 ? u < 0xFFFE : u == 0x9 || u == 0xA || u == 0xD;
}

// Where in `text` the first unit stands that a checklist file cannot hold, or -1. The writer
// writes a lone surrogate as "?"; text that comes in (`incoming`) must not hold one either, or it
// would change on its way to the file without a word.
inline qsizetype firstUnholdable(QStringView text, bool incoming)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        if (!xmlHoldsUnit(u))
            return i;
        if (incoming && QChar::isSurrogate(u)) {
            if (!QChar::isHighSurrogate(u) || i + 1 == text.size() || !text[i + 1].isLowSurrogate())
                return i;
            ++i;
        }
    }
    return -1;
}

// A unit as messages name it: "U+0001".
inline QString unitName(char16_t u)
{
    return QStringLiteral("U+") +
           QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(4, QLatin1Char('0'));
}

// What the writer makes of a text, found in one pass: the bytes of UTF-8 that libxml2 counts
// against maxXmlTextBytes (a reference as its character, a lone surrogate as the "?" the writer
// puts for it), the bytes it writes for the text in an element (< > & and CR as references) and
// in an attribute value (also " tab and LF), and where the first unit stands that a checklist
// file cannot hold, or -1 (with `incoming`, a lone surrogate too, as firstUnholdable says).
struct XmlTextSize
{
    qint64 utf8 = 0;
    qint64 element = 0;
    qint64 attribute = 0;
    qsizetype unholdable = -1;
};

// Walks the text unit by unit.
inline XmlTextSize measureXmlTextByUnit(QStringView text, bool incoming = false)
{
    XmlTextSize size;
    const char16_t* const units = text.utf16();
    const qsizetype count = text.size();
    qint64 inElement = 0; // what references add to the UTF-8
    qint64 inAttribute = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const char16_t c = units[i];
        if (c < 0x80) {
            ++size.utf8;
            // Most text is printable ASCII that needs no reference.
            if (c >= 0x20 && c != u'<' && c != u'>' && c != u'&' && c != u'"')
                continue;
            switch (c) {
            case u'"': // &quot;
                inAttribute += 5;
                break;
            case u'&':  // &amp;
            case u'\r': // &#13;
                inElement += 4;
                inAttribute += 4;
                break;
            case u'<': // &lt;
            case u'>': // &gt;
                inElement += 3;
                inAttribute += 3;
                break;
            case u'\n': // &#10;
                inAttribute += 4;
                break;
            case u'\t': // &#9;
                inAttribute += 3;
                break;
            default:
                break;
            }
        } else if (c < 0x800) {
            size.utf8 += 2;
        } else if (!QChar::isSurrogate(c)) {
            size.utf8 += 3;
        } else if (QChar::isHighSurrogate(c) && i + 1 < count && QChar::isLowSurrogate(units[i + 1])) {
            size.utf8 += 4;
            ++i;
            continue;
        } else {
            size.utf8 += 1;
            if (incoming && size.unholdable < 0)
                size.unholdable = i;
            continue;
        }
        if (size.unholdable < 0 && !xmlHoldsUnit(c))
            size.unholdable = i;
    }
    size.element = size.utf8 + inElement;
    size.attribute = size.utf8 + inAttribute;
    return size;
}

namespace xmlTextMeasure {
// What a unit below U+0100 adds, in fields of 16 bits: UTF-8 bytes beyond the first, bytes of a
// reference in an element beyond the character's own, the same in an attribute value, and one
// for a control that no checklist file can hold.
constexpr int wideShift = 0;
constexpr int elementShift = 16;
constexpr int attributeShift = 32;
constexpr int otherShift = 48;
// So many units add less than 2^16 to each field.
constexpr qsizetype piece = 8192;

struct Table
{
    quint64 add[256] = {};
};

constexpr Table makeTable()
{
    Table table;
    for (char16_t c = 0; c < 256; ++c) {
        quint64 inElement = 0;
        quint64 inAttribute = 0;
        if (c == u'&' || c == u'\r')
            inElement = inAttribute = 4;
        else if (c == u'<' || c == u'>')
            inElement = inAttribute = 3;
        else if (c == u'"')
            inAttribute = 5;
        else if (c == u'\n')
            inAttribute = 4;
        else if (c == u'\t')
            inAttribute = 3;
        table.add[c] = quint64(c >= 0x80) << wideShift | inElement << elementShift |
                       inAttribute << attributeShift | quint64(!xmlHoldsUnit(c)) << otherShift;
    }
    return table;
}

inline constexpr Table table = makeTable();
} // namespace xmlTextMeasure

// The same as measureXmlTextByUnit, found faster: nearly all text is of characters whose bytes
// a table gives, summed in one word without a branch. A text with a unit that needs more thought
// (a control, a surrogate, U+FFFE or U+FFFF) is walked unit by unit.
inline XmlTextSize measureXmlText(QStringView text, bool incoming = false)
{
    using namespace xmlTextMeasure;
    XmlTextSize size;
    const char16_t* const units = text.utf16();
    const qsizetype count = text.size();
    for (qsizetype done = 0; done < count; done += piece) {
        const qsizetype end = std::min(count, done + piece);
        quint64 sum = 0;
        for (qsizetype i = done; i < end; ++i) {
            const char16_t c = units[i];
            if (c < 0x100)
                sum += table.add[c];
            else
                sum += quint64(c >= 0x800 ? 2 : 1) << wideShift |
                       quint64(QChar::isSurrogate(c) || c >= 0xFFFE) << otherShift;
        }
        if (sum >> otherShift)
            return measureXmlTextByUnit(text, incoming);
        const qint64 utf8 = (end - done) + qint64((sum >> wideShift) & 0xFFFF);
        size.utf8 += utf8;
        size.element += utf8 + qint64((sum >> elementShift) & 0xFFFF);
        size.attribute += utf8 + qint64((sum >> attributeShift) & 0xFFFF);
    }
    return size;
}

// The bytes of UTF-8 that libxml2 makes of a text and counts against maxXmlTextBytes.
inline qint64 xmlTextBytes(QStringView text)
{
    return measureXmlText(text).utf8;
}

// The bytes that the writer writes for a text in an attribute value, counted against
// maxXmlAttributeBytes.
inline qint64 xmlAttributeBytes(QStringView text)
{
    return measureXmlText(text).attribute;
}

// The bytes that the writer writes for a text in the header comment, which it keeps from ending
// early by putting a space between two hyphens in a row. The text follows a space there.
inline qint64 xmlCommentBytes(QStringView text)
{
    qint64 bytes = xmlTextBytes(text);
    for (qsizetype i = 1; i < text.size(); ++i)
        if (text[i] == u'-' && text[i - 1] == u'-')
            ++bytes;
    return bytes;
}
