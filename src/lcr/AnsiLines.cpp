#include "lcr/AnsiLines.h"

#include "fileio/BoundedFile.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

} // namespace

bool windows1252Holds(char16_t character)
{
    if (character < 0x80 || (character >= 0xA0 && character <= 0xFF))
        return true;
    return upperControlRange().contains(QChar(character));
}

namespace {

// Whether the eight units at `in` are all printable ASCII or of the upper half of Latin-1.
bool allPlain(const char16_t* in)
{
#if defined(__SSE2__)
    // Unsigned c - base < 0x60 as a signed comparison, with the sign bit flipped.
    const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in));
    const __m128i flip = _mm_set1_epi16(static_cast<short>(0x8000));
    const __m128i limit = _mm_set1_epi16(static_cast<short>(0x8000 + 0x60));
    const __m128i ascii =
        _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(units, _mm_set1_epi16(0x20)), flip), limit);
    const __m128i latin1 =
        _mm_cmplt_epi16(_mm_xor_si128(_mm_sub_epi16(units, _mm_set1_epi16(0xA0)), flip), limit);
    return _mm_movemask_epi8(_mm_or_si128(ascii, latin1)) == 0xFFFF;
#else
    bool plain = true;
    for (int k = 0; k < 8; ++k)
        plain &= (char16_t(in[k] - 0x20) < 0x60) | (char16_t(in[k] - 0xA0) < 0x60);
    return plain;
#endif
}

} // namespace

char16_t* toWindows1252Line(char16_t* out, QStringView text)
{
    const char16_t* in = text.utf16();
    const char16_t* const end = in + text.size();
    // Most text needs nothing done: printable ASCII and the upper half of Latin-1 go over as
    // they are, eight units at a time when none of them needs more.
    const auto plain = [](char16_t c) { return char16_t(c - 0x20) < 0x60 || char16_t(c - 0xA0) < 0x60; };
    constexpr qsizetype block = 8;
    while (in < end) {
        if (end - in >= block && allPlain(in)) {
            out = std::copy_n(in, block, out);
            in += block;
            continue;
        }
        const char16_t c = *in++;
        if (plain(c)) {
            *out++ = c;
        } else if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && in < end && *in == u'\n')
                ++in; // the LF that follows stands for both
            *out++ = u' ';
        } else if (c < 0x20) {
            *out++ = c;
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
    QStringDecoder decoder(windows1252);
    m_error = boundedFileProblem(path, maxSize);
    if (m_error.isEmpty() && !decoder.isValid())
        m_error = QStringLiteral("this system has no Windows-1252 converter");
    if (m_error.isEmpty()) {
        const FileBytes bytes = readBoundedFile(path, maxSize);
        m_error = bytes.error();
        if (bytes.ok())
            m_text = decoder.decode(*bytes);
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
