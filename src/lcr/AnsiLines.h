#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <utility>

// Windows-1252 text files, the ANSI code page LCR files come from, converted by Qt a whole file
// at a time.

// Whether Windows-1252 has a byte for the character: Qt's encoder writes SUB (0x1A) for the
// others, which the format writes as "?".
bool windows1252Holds(char16_t character);

// Writes `text` at `out` as it can stand on one line of Windows-1252 and returns the end of what
// it wrote: at most one unit per unit of `text`, "?" for a character Windows-1252 cannot hold (a
// surrogate pair is one), and one space for a line break inside the text (CR LF, a lone CR or a
// lone LF). Every character written is one windows1252Holds.
char16_t* toWindows1252Line(char16_t* out, QStringView text);

// The bytes of text that toWindows1252Line wrote (a unit that is not one windows1252Holds, or
// half a surrogate pair, is one "?"), or nothing when this system has no Windows-1252 converter.
std::optional<QByteArray> encodeWindows1252(QStringView text);

// Reads a file whole and hands it out line by line. CR LF, a lone CR and a lone LF each end a
// line; a last line without an ending still counts.
class AnsiLineReader
{
public:
    AnsiLineReader() = default;
    Q_DISABLE_COPY_MOVE(AnsiLineReader)

    // False, with errorString(), unless path is a regular file of at most maxSize bytes that
    // could be read. A pipe or device is never opened: reading it could block or never end.
    bool open(const QString& path, qint64 maxSize);
    // Hands out the lines of a text instead of a file's.
    void setText(QString text)
    {
        m_text = std::move(text);
        m_pos = 0;
    }
    // The next line without its ending, valid while the reader lives; false at the end.
    bool readLine(QStringView& line);
    // Why the file could not be opened or read, as a clause ("it does not exist").
    const QString& errorString() const { return m_error; }

private:
    QString m_text;
    qsizetype m_pos = 0;
    QString m_error;
};
