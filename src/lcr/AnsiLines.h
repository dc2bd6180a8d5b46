#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringDecoder>
#include <QStringEncoder>

#include <optional>

class QIODevice;

// Windows-1252 text files, the ANSI code page LCR files come from.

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
    QStringDecoder m_decoder{"windows-1252"};
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    qint64 m_total = 0;
    qint64 m_maxSize = 0;
    bool m_skipLineFeed = false; // the last line ended in CR, which may be the first half of CR LF
    QString m_error;
};

// Writes lines to a device, each ended by CR LF. A character Windows-1252 cannot hold is
// written as "?". Lines are gathered and converted in pieces of many lines: flush() writes
// what is left.
class AnsiLineWriter
{
public:
    explicit AnsiLineWriter(QIODevice& device) : m_device(device) { m_encoder.emplace("windows-1252"); }
    // Qt's ICU converter keeps the address of its state: a converter must never move.
    Q_DISABLE_COPY_MOVE(AnsiLineWriter)

    // False when the device refused bytes.
    bool writeLine(QStringView line);
    // Writes the lines gathered so far; false when the device refused them.
    bool flush();

private:
    QByteArray encode(QStringView text);

    QIODevice& m_device;
    std::optional<QStringEncoder> m_encoder;
    QString m_pending;
};
