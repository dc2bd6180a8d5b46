#pragma once

#include <QtGlobal>

#include <limits>

// What the files can hold. The readers refuse more, and the writers and the editing commands
// refuse to make more, so that the editor never writes a file that it would not open again.
// The numbers depend on each other; the checks below keep them in step.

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

// The largest LCR file that Import reads, and so the largest that Export writes. Real LCR files
// are a few kilobytes.
inline constexpr qint64 maxLcrFileSize = 1024 * 1024;

// Whatever Import reads, Save must write and Open read back. The XML grows most for a file of
// bare "B:" lines: three bytes each (with a lone CR), 52 bytes of XML each. A character of an LCR
// text takes at most 3 bytes of UTF-8 (the euro sign), and at most 6 bytes in an attribute
// ("&quot;"). The rest of the header takes less than 4 KB.
static_assert(maxLcrFileSize * 52 / 3 + 4096 <= maxXmlFileSize);
static_assert(3 * maxLcrFileSize <= maxXmlTextBytes);
static_assert(6 * maxLcrFileSize <= maxXmlAttributeBytes);
