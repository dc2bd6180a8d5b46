#pragma once

#include <QChar>
#include <QStringView>
#include <QtGlobal>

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

// Import also keeps to what Save can write. A bare "B:" line of three bytes makes 52 bytes of
// XML, so a file of the size above could make some 290 MB. Each record is counted at most at what
// the largest one (a check item with challenge and response) makes of markup, and each character
// at what the costliest one makes ("&quot;" in an attribute); the aircraft name stands in the
// header comment too, with the rest of the header well within the reserve.
inline constexpr qint64 lcrRecordXmlBytes = 81;
inline constexpr qint64 lcrCharacterXmlBytes = 6;
inline constexpr qint64 lcrHeaderXmlBytes = 4096;

// What one LCR record counts.
inline constexpr qint64 lcrXmlBytes(qsizetype characters, bool aircraft)
{
    return lcrRecordXmlBytes + (lcrCharacterXmlBytes + (aircraft ? 3 : 0)) * characters;
}

// So no file that Export writes within what Import counts is larger than Import reads: a record
// takes at most its text, a tag padded to 14 columns and CR LF, and counts five times that.
static_assert(lcrRecordXmlBytes >= 5 * (14 + 2) && lcrCharacterXmlBytes >= 5 &&
              maxXmlFileSize / 5 <= maxLcrFileSize);

// The bytes of UTF-8 that libxml2 makes of a text and counts against maxXmlTextBytes: a
// reference counts as its character, a lone surrogate as the "?" the writer puts for it.
inline qint64 xmlTextBytes(QStringView text)
{
    qint64 bytes = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80)
            bytes += 1;
        else if (c < 0x800)
            bytes += 2;
        else if (!QChar::isSurrogate(c))
            bytes += 3;
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            bytes += 4, ++i;
        else
            bytes += 1;
    }
    return bytes;
}

// The bytes that the writer writes for a text in an attribute value, counted against
// maxXmlAttributeBytes.
inline qint64 xmlAttributeBytes(QStringView text)
{
    qint64 bytes = xmlTextBytes(text);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case u'"': // &quot;
            bytes += 5;
            break;
        case u'&':  // &amp;
        case u'\n': // &#10;
        case u'\r': // &#13;
            bytes += 4;
            break;
        case u'<':  // &lt;
        case u'>':  // &gt;
        case u'\t': // &#9;
            bytes += 3;
            break;
        default:
            break;
        }
    }
    return bytes;
}
