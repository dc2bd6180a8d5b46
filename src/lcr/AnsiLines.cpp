#include "lcr/AnsiLines.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>

namespace {

constexpr qsizetype pieceSize = 64 * 1024;
// Characters the writer gathers before it converts and writes them: a converter call per line
// cost several times the conversion itself.
constexpr qsizetype pendingChars = 16 * 1024;

} // namespace

bool AnsiLineReader::open(const QString& path, qint64 maxSize)
{
    m_maxSize = maxSize;
    const QFileInfo info(path);
    if (!info.exists())
        m_error = QStringLiteral("it does not exist");
    else if (!info.isFile())
        m_error = QStringLiteral("it is not a file");
    else if (info.size() > maxSize)
        m_error = QStringLiteral("it is larger than %1 MB").arg(maxSize >> 20);
    else {
        m_file.setFileName(path);
        if (!m_file.open(QIODevice::ReadOnly))
            m_error = m_file.errorString();
    }
    return m_error.isEmpty();
}

bool AnsiLineReader::fill()
{
    if (failed() || !m_file.isOpen())
        return false;
    m_buffer.resize(pieceSize);
    const qint64 n = m_file.read(m_buffer.data(), pieceSize);
    m_pos = 0;
    if (n < 0) {
        m_buffer.clear();
        m_error = m_file.errorString();
        return false;
    }
    m_buffer.resize(n);
    // The size on disk may have been wrong (a file that grows while it is read).
    m_total += n;
    if (m_total > m_maxSize) {
        m_buffer.clear();
        m_error = QStringLiteral("it is larger than %1 MB").arg(m_maxSize >> 20);
        return false;
    }
    return n > 0;
}

void AnsiLineReader::decodeInto(QString& line, QByteArrayView bytes)
{
    // One byte is one character; the line's own storage is reused from line to line.
    line.resize(bytes.size());
    const QChar* end = m_decoder.appendToBuffer(line.data(), bytes);
    line.truncate(end - line.constData());
}

bool AnsiLineReader::readLine(QString& line)
{
    // Only a line that spans two pieces is copied; the others are decoded where they lie.
    QByteArray spanning;
    bool started = false;
    for (;;) {
        if (m_pos == m_buffer.size() && !fill()) {
            if (failed() || !started)
                return false;
            decodeInto(line, spanning);
            return true;
        }
        if (m_skipLineFeed) {
            m_skipLineFeed = false;
            if (m_buffer.at(m_pos) == '\n') {
                ++m_pos;
                continue;
            }
        }
        const char* begin = m_buffer.constData() + m_pos;
        const char* end = m_buffer.constData() + m_buffer.size();
        const char* found = std::find_if(begin, end, [](char c) { return c == '\r' || c == '\n'; });
        started = true;
        if (found == end) {
            spanning.append(begin, end - begin);
            m_pos = m_buffer.size();
            continue;
        }
        m_skipLineFeed = *found == '\r';
        m_pos = found - m_buffer.constData() + 1;
        if (spanning.isEmpty()) {
            decodeInto(line, QByteArrayView(begin, found - begin));
        } else {
            spanning.append(begin, found - begin);
            decodeInto(line, spanning);
        }
        return true;
    }
}

QByteArray AnsiLineWriter::encode(QStringView text)
{
    // A lone surrogate at the end would be held back for the next piece; no character beyond
    // U+FFFF is in Windows-1252 anyway.
    const bool surrogates = std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
    if (!surrogates) {
        QByteArray bytes = m_encoder->encode(text);
        if (!m_encoder->hasError())
            return bytes;
    }
    // Some character has no Windows-1252 byte, and the converter wrote its own substitute for
    // it (SUB). Go again one character at a time, so that each such character, a surrogate pair
    // included, becomes a single "?". ASCII and U+00A0 to U+00FF are their own bytes, which
    // keeps a long piece with one such character from taking a converter call per character.
    QByteArray bytes;
    bytes.reserve(text.size());
    QStringEncoder single("windows-1252");
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        if (c.isSurrogate()) {
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
                ++i;
            bytes.append('?');
            continue;
        }
        const QByteArray one = single.encode(QStringView(&c, 1));
        const bool substituted = one.size() != 1 || one.at(0) == '\x1a';
        bytes.append(substituted ? QByteArray("?") : one);
    }
    // The converter keeps an error flagged; the next piece starts with a fresh one.
    m_encoder.emplace("windows-1252");
    return bytes;
}

bool AnsiLineWriter::writeLine(QStringView line)
{
    m_pending.append(line);
    m_pending.append(QLatin1String("\r\n"));
    return m_pending.size() < pendingChars || flush();
}

bool AnsiLineWriter::flush()
{
    if (m_pending.isEmpty())
        return true;
    const QByteArray bytes = encode(m_pending);
    m_pending.resize(0); // keeps the buffer for the next piece
    return m_device.write(bytes) == bytes.size();
}
