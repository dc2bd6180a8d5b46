#include "lcr/AnsiLines.h"

#include "fileio/PrintableAscii.h"

#include <QFileInfo>
#include <QIODevice>

#include <algorithm>

namespace {

constexpr qsizetype pieceSize = 64 * 1024;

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
    QChar* out = line.data();
    for (const char byte : bytes)
        *out++ = windows1252ToUnicode(static_cast<uchar>(byte));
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

char* toWindows1252Line(char* out, QStringView text)
{
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
    while (in < end) {
        const qsizetype plain = copyPrintableAscii(in, end, out);
        in += plain;
        out += plain;
        if (in == end)
            break;
        const char16_t c = *in++;
        if (c >= 0x20 && c < 0x80) {
            *out++ = static_cast<char>(c);
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && in < end && *in == '\n')
                ++in; // the LF that follows stands for both
            *out++ = ' ';
        } else if (QChar::isSurrogate(c)) {
            // A character Windows-1252 cannot hold becomes one "?".
            if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in))
                ++in;
            *out++ = '?';
        } else {
            const int byte = unicodeToWindows1252(c);
            *out++ = byte < 0 ? '?' : static_cast<char>(byte);
        }
    }
    return out;
}
