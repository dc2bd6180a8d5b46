#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Windows-1252 text files, the ANSI code page LCR files come from.

// Windows-1252 is a fixed table. Converting by it directly, rather than through Qt's ICU
// converter a line at a time, made reading and writing LCR files several times faster; the
// tests hold it against the converter for every byte and every character. Bytes 0x80-0x9F are
// these characters (the five that Windows-1252 leaves undefined their C1 control characters),
// every other byte the character of the same number.
inline constexpr char16_t windows1252C1Range[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

inline QChar windows1252ToUnicode(uchar byte)
{
    return byte >= 0x80 && byte < 0xA0 ? QChar(windows1252C1Range[byte - 0x80]) : QChar(byte);
}

namespace windows1252detail {

// The bytes 0x80-0x9F by their characters, each at its character modulo 122, the smallest
// modulus that gives all 32 a slot of their own: a scan of the 32 for every such character made
// it the larger part of an export.
constexpr int slotCount = 122;
struct ReverseTable
{
    char16_t character[slotCount] = {};
    uchar byte[slotCount] = {};
    bool collides = false;
};
constexpr ReverseTable makeReverseTable()
{
    ReverseTable table;
    for (int i = 0; i < 32; ++i) {
        const char16_t c = windows1252C1Range[i];
        if (table.byte[c % slotCount] != 0)
            table.collides = true;
        table.character[c % slotCount] = c;
        table.byte[c % slotCount] = static_cast<uchar>(0x80 + i);
    }
    return table;
}
inline constexpr ReverseTable reverseTable = makeReverseTable();
static_assert(!reverseTable.collides);

} // namespace windows1252detail

// The byte of a character, or -1 when Windows-1252 has none for it.
constexpr int unicodeToWindows1252(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return character;
    const int slot = character % windows1252detail::slotCount;
    return windows1252detail::reverseTable.character[slot] == character
               ? windows1252detail::reverseTable.byte[slot]
               : -1;
}

// Writes `text` at `out` as one line of Windows-1252 and returns the end of what it wrote: at
// most one byte per character, "?" for a character Windows-1252 cannot hold (a surrogate pair is
// one), and one space for a line break inside the text (CR LF, a lone CR or a lone LF).
char* toWindows1252Line(char* out, QStringView text);

// Reads a file line by line. CR LF, a lone CR and a lone LF each end a line; a last line without
// an ending still counts. Bytes 0x80-0x9F are their Windows-1252 characters.
class AnsiLineReader
{
public:
    AnsiLineReader() = default;
    Q_DISABLE_COPY_MOVE(AnsiLineReader)

    // False, with errorString(), unless path is a regular file of at most maxSize bytes that
    // could be opened. A pipe or device is never opened: reading it could block or never end.
    bool open(const QString& path, qint64 maxSize);
    // The next line without its ending, into `line`; false at the end of the file or when
    // reading failed.
    bool readLine(QString& line);
    bool failed() const { return !m_error.isEmpty(); }
    // Why the file could not be opened or read, as a clause ("it does not exist").
    const QString& errorString() const { return m_error; }

private:
    bool fill();
    void decodeInto(QString& line, QByteArrayView bytes);

    QFile m_file;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_total = 0;
    qint64 m_maxSize = 0;
    bool m_skipLineFeed = false; // the last line ended in CR, which may be the first half of CR LF
    QString m_error;
};
