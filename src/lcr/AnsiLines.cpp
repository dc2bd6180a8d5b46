#include "lcr/AnsiLines.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

namespace {

constexpr char windows1252[] = "windows-1252";

// The characters of the bytes 0x80-0x9F, the only ones in which Windows-1252 and Latin-1 differ.
const QString& upperControlRange()
{
    static const QString characters = [] {
        QByteArray bytes;
        for (int b = 0x80; b < 0xA0; ++b)
            bytes.append(static_cast<char>(b));
        return QString(QStringDecoder(windows1252).decode(bytes));
    }();
    return characters;
}

QString tooLarge(qint64 maxSize)
{
    return QStringLiteral("it is larger than %1 MB").arg(maxSize >> 20);
}

} // namespace

bool windows1252Holds(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return true;
    return upperControlRange().contains(QChar(character));
}

char16_t* toWindows1252Line(char16_t* out, QStringView text)
{
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
    while (in < end) {
        // Most text needs nothing done and goes over in one piece.
        const char16_t* const plain = std::find_if(in, end, [](char16_t c) {
            return c == u'\r' || c == u'\n' || (c >= 0x80 && (c < 0xA0 || c > 0xFF));
        });
        out = std::copy(in, plain, out);
        in = plain;
        if (in == end)
            break;
        const char16_t c = *in++;
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && in < end && *in == u'\n')
                ++in; // the LF that follows stands for both
            *out++ = u' ';
        } else if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && in < end && QChar::isLowSurrogate(*in))
                ++in;
            *out++ = u'?';
        } else {
            *out++ = windows1252Holds(c) ? c : u'?';
        }
    }
    return out;
}

std::optional<QByteArray> encodeWindows1252(QStringView text)
{
    if (!QStringEncoder(windows1252).isValid())
        return std::nullopt;
    // Qt's Windows-1252 encoder took longer than all the rest of an export. Its Latin-1 encoder
    // is exact below U+0100 and writes "?" for the rest, of which only the characters of
    // 0x80-0x9F can be left here; the tests hold this against the Windows-1252 encoder.
    QByteArray bytes = text.toLatin1();
    for (qsizetype at = bytes.indexOf('?'); at >= 0; at = bytes.indexOf('?', at + 1)) {
        const qsizetype upper = upperControlRange().indexOf(text[at]);
        if (upper >= 0)
            bytes[at] = static_cast<char>(0x80 + upper);
    }
    return bytes;
}

bool AnsiLineReader::open(const QString& path, qint64 maxSize)
{
    const QFileInfo info(path);
    QFile file(path);
    QStringDecoder decoder(windows1252);
    if (!info.exists()) {
        m_error = QStringLiteral("it does not exist");
    } else if (!info.isFile()) {
        m_error = QStringLiteral("it is not a file");
    } else if (info.size() > maxSize) {
        m_error = tooLarge(maxSize);
    } else if (!decoder.isValid()) {
        m_error = QStringLiteral("this system has no Windows-1252 converter");
    } else if (!file.open(QIODevice::ReadOnly)) {
        m_error = file.errorString();
    } else {
        // A byte past the limit shows a file that grew since it was measured.
        const QByteArray bytes = file.read(maxSize + 1);
        if (file.error() != QFileDevice::NoError)
            m_error = file.errorString();
        else if (bytes.size() > maxSize)
            m_error = tooLarge(maxSize);
        else
            m_text = decoder.decode(bytes);
    }
    return m_error.isEmpty();
}

bool AnsiLineReader::readLine(QStringView& line)
{
    if (m_pos == m_text.size())
        return false;
    const QStringView text(m_text);
    const char16_t* const begin = text.utf16() + m_pos;
    const char16_t* const end = text.utf16() + text.size();
    const char16_t* const found =
        std::find_if(begin, end, [](char16_t c) { return c == u'\r' || c == u'\n'; });
    line = QStringView(begin, found);
    m_pos = found - text.utf16();
    if (found != end) {
        ++m_pos;
        if (*found == u'\r' && found + 1 != end && found[1] == u'\n')
            ++m_pos;
    }
    return true;
}
