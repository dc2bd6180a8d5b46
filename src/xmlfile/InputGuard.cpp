/*
 * Follows XML markup with a hand-written state machine that keeps no tree, just a state, a few
 * counters and the last two values. The bytes go through feed(): detect() settles the unit width,
 * skipPlain() jumps over uneventful runs of one-byte text, and scan() takes each remaining unit,
 * moving the line, the declaration and the state on. The first refusal is kept and ends the walk.
 * All of this lives in members that are not reset, so each text needs a fresh guard. guardWhole()
 * tries cheap counting first and falls back to feed() when the counting cannot decide.
 */
#include "xmlfile/InputGuard.h"

#include <QRegularExpression>

#include <iconv.h>

#include <algorithm>
#include <cstring>

namespace libxml {
namespace {

constexpr unsigned lineFeed = 0x0A;
constexpr unsigned carriageReturn = 0x0D;

QString unsupportedEncoding()
{
    return QStringLiteral("The file is in a character encoding that checklist files cannot be read in.");
}

// Whether text in `encoding` keeps every ASCII character of markup as its ASCII byte. Unknown
// names are left to the parser, which refuses them itself.
bool keepsAscii(const QByteArray& encoding)
{
    iconv_t converter = iconv_open("UTF-8", encoding.constData());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return true;
    // The sample holds every character that scan() acts on. Read as `encoding` and turned into
    // UTF-8, it must come out byte for byte the same.
    char sample[] = "<?xml version=\"1.0\"?><!DOCTYPE a [<!-- -->]><a b='c'>&amp;\r\n\t</a>";
    // Leaves room for four output bytes for each input byte; the closing zero is not converted.
    char converted[sizeof sample * 4];
    char* in = sample;
    std::size_t inLeft = sizeof sample - 1;
    char* out = converted;
    std::size_t outLeft = sizeof converted;
    const std::size_t result = iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    const std::size_t length = static_cast<std::size_t>(out - converted);
    // The lengths are compared before the bytes, so memcmp never reads a part of `converted` that
    // iconv did not write.
    return result != static_cast<std::size_t>(-1) && inLeft == 0 && length == sizeof sample - 1 &&
           std::memcmp(converted, sample, length) == 0;
}

// The bytes that can end a run of plain text in a state: a line end, and what the state waits
// for. Most of a file is such runs, and they are skipped without the state machine.
struct Stops
{
    bool byte[256] = {};
    constexpr explicit Stops(const char* stops)
    {
        // Line ends are stops in every table, so in a tag scan() itself counts the line feeds and
        // skipPlain() finds none in the run.
        byte[unsigned('\n')] = byte[unsigned('\r')] = true;
        for (; *stops; ++stops)
            byte[static_cast<unsigned char>(*stops)] = true;
    }
};
// The characters that change something in State::Tag. A case added there for another character
// needs it here too, or the run would jump over it.
constexpr Stops tagStops("\"'=>");

} // namespace

// Compares single bytes, so it holds for one-byte units alone. The stop itself is left for scan():
// with "ab<" in State::Text it returns 2, and scan() then sees the "<".
int InputGuard::skipPlain(const unsigned char* bytes, int at, int size)
{
    const unsigned char* const begin = bytes + at;
    const unsigned char* const end = bytes + size;
    // When the wanted byte does not occur, the run reaches to the end of the text.
    const auto find = [&](unsigned char wanted) {
        const void* found = std::memchr(begin, wanted, static_cast<std::size_t>(end - begin));
        return found ? static_cast<const unsigned char*>(found) : end;
    };
    const unsigned char* stop = nullptr;
    switch (m_state) {
    case State::Text:
        stop = find('<');
        break;
    case State::EndTag:
        stop = find('>');
        break;
    case State::TagQuote:
    case State::DeclQuote:
        stop = find(static_cast<unsigned char>(m_quote));
        break;
    case State::Tag:
        // Names between the stops are short: a plain search.
        stop = begin;
        while (stop < end && !tagStops.byte[*stop])
            ++stop;
        break;
    // The other states are short or depend on the values just before, as a comment's end does, so
    // scan() takes them one by one.
    default:
        return 0;
    }
    // A carriage return may have to become a line feed: the state machine takes it.
    if (const void* cr = std::memchr(begin, '\r', static_cast<std::size_t>(stop - begin)))
        stop = static_cast<const unsigned char*>(cr);
    // Line feeds inside the run count as scan() counts them; the position is then the line's.
    const unsigned char* lineStart = begin;
    // For the run "abc\nde" the line goes up by one, the position restarts at 0 and the two
    // characters after the line feed bring it to 2.
    if (const auto feeds = std::count(begin, stop, '\n')) {
        m_line += static_cast<int>(feeds);
        m_position = 0;
        lineStart =
            static_cast<const unsigned char*>(memrchr(begin, '\n', static_cast<std::size_t>(stop - begin))) +
            1;
    }
    // Apart from the search, so that the compiler counts many bytes at once.
    int characters = 0;
    // UTF-8 continuation bytes (binary 10xxxxxx) are not counted, the same rule feed() hands to
    // scan(): a two-byte letter moves the position by one.
    for (const unsigned char* byte = lineStart; byte < stop; ++byte)
        characters += (*byte & 0xC0) != 0x80;
    m_position += characters;
    const int length = static_cast<int>(stop - begin);
    // scan() must find the last two values as if it had read the run itself. In "<a/>" the "/" is
    // skipped here, and the ">" after it is known to close an empty element by m_last alone.
    if (length >= 2) {
        m_beforeLast = stop[-2];
        m_last = stop[-1];
    } else if (length == 1) {
        m_beforeLast = m_last;
        m_last = begin[0];
    }
    // May be 0, when the run starts on a stop; feed() then gives that byte to scan().
    return length;
}

// The four-byte patterns are tried first, because FF FE 00 00 also begins with the two-byte mark
// FF FE. When nothing matches, the unit stays one byte.
void InputGuard::detect(const unsigned char* b, int size)
{
    const auto starts = [&](std::initializer_list<unsigned char> prefix) {
        return size >= static_cast<int>(prefix.size()) && std::equal(prefix.begin(), prefix.end(), b);
    };
    if (starts({0, 0, 0, 0x3C}) || starts({0, 0, 0xFE, 0xFF})) {
        m_unit = 4;
        m_bigEndian = true;
    } else if (starts({0x3C, 0, 0, 0}) || starts({0xFF, 0xFE, 0, 0})) {
        m_unit = 4;
    } else if (starts({0, 0, 0x3C, 0}) || starts({0, 0x3C, 0, 0}) || starts({0x4C, 0x6F, 0xA7, 0x94})) {
        // m_unit stays 1 here, so the flag is what tells guardWhole() to return this refusal
        // instead of going on to count bytes.
        refuse(unsupportedEncoding(), 1, 1);
        m_encodingRefused = true;
    } else if (starts({0xFE, 0xFF}) || starts({0, 0x3C, 0, 0x3F})) {
        m_unit = 2;
        m_bigEndian = true;
    } else if (starts({0xFF, 0xFE}) || starts({0x3C, 0, 0x3F, 0})) {
        m_unit = 2;
    }
}

// Puts the most significant byte first whatever the order in the file: 3C 00 in little-endian
// two-byte units gives 0x3C. The caller makes sure that m_unit bytes are there.
unsigned InputGuard::unitAt(const unsigned char* b) const
{
    unsigned value = 0;
    for (int i = 0; i < m_unit; ++i)
        value |= unsigned(b[m_bigEndian ? i : m_unit - 1 - i]) << (8 * (m_unit - 1 - i));
    return value;
}

// The reverse of unitAt(): 0x0A in little-endian two-byte units is written as 0A 00.
void InputGuard::putUnit(unsigned char* b, unsigned value) const
{
    for (int i = 0; i < m_unit; ++i)
        b[m_bigEndian ? i : m_unit - 1 - i] = static_cast<unsigned char>(value >> (8 * (m_unit - 1 - i)));
}

void InputGuard::feed(char* buffer, int size)
{
    auto* bytes = reinterpret_cast<unsigned char*>(buffer);
    detect(bytes, size);
    m_inDeclaration = true;
    // Stops at a refusal or once the watched tag is found, so line() and position() then tell that
    // place, not the end of the text. Bytes too few for a whole unit at the end are not read.
    for (int at = 0; at + m_unit <= size && !m_refusal && !m_watchedLine; at += m_unit) {
        // While the declaration is being gathered, scan() has to see each byte, so nothing is
        // skipped.
        if (m_unit == 1 && !m_inDeclaration) {
            at += skipPlain(bytes, at, size);
            if (at >= size)
                break;
        }
        unsigned value = unitAt(bytes + at);
        // The size is tested before the next unit is read; a carriage return in the last unit
        // counts as alone. One before a line feed stays as it is.
        if (value == carriageReturn && (at + 2 * m_unit > size || unitAt(bytes + at + m_unit) != lineFeed)) {
            value = lineFeed;
            putUnit(bytes + at, value);
        }
        // The second half of a UTF-16 surrogate pair does not count: D83D DE00 is one character,
        // so it moves the position by one.
        const bool startsCharacter = m_unit == 1   ? (value & 0xC0) != 0x80
                                     : m_unit == 2 ? (value & 0xFC00) != 0xDC00
                                                   : true;
        scan(value, startsCharacter);
    }
}

std::optional<LoadError> InputGuard::checkText(const QByteArray& utf8)
{
    // m_inDeclaration stays false in this guard, so no encoding declaration is looked for, and the
    // text is only read: carriage returns are not replaced.
    InputGuard guard;
    for (const char byte : utf8) {
        const auto value = static_cast<unsigned char>(byte);
        guard.scan(value, (value & 0xC0) != 0x80);
        if (guard.m_refusal)
            break;
    }
    return guard.m_refusal;
}

std::optional<LoadError> InputGuard::guardWhole(QByteArray& text)
{
    // Starts again from the first byte with a new guard, since the trial below works on a copy and
    // its state is of no further use.
    const auto follow = [&text] {
        InputGuard guard;
        guard.feed(text.data(), static_cast<int>(text.size()));
        return guard.refusal();
    };
    // The encoding and the declaration are seen in the first bytes; a refusal of them is told by
    // the machine at its place.
    {
        // A copy, so that the trial leaves `text` alone. It is longer than the 1024 characters
        // after which scan() gives up on a declaration.
        QByteArray start = text.left(2048);
        InputGuard guard;
        guard.feed(start.data(), static_cast<int>(start.size()));
        // The searches below look for single bytes, which would not fit wider units.
        if (guard.m_unit != 1)
            return follow();
        // A refusal for attributes does not return here; the count below leads to follow(), which
        // finds it again.
        if (guard.m_encodingRefused)
            return guard.refusal();
    }
    char* const data = text.data();
    char* const end = data + text.size();
    // A carriage return that ends a line alone becomes a line feed, in every state.
    for (char* cr = data;
         (cr = static_cast<char*>(std::memchr(cr, '\r', static_cast<std::size_t>(end - cr)))); ++cr)
        if (cr + 1 == end || cr[1] != '\n')
            *cr = '\n';
    // A start tag's attributes all stand before the next "<": a "<" in a value ends the parse
    // there. No stretch between two with more than maxAttributes "=" is none too many.
    for (const char* at = data; at < end;) {
        // Searching from at + 1 passes the "<" that opens the current stretch, so each round moves
        // forward.
        const auto* next =
            static_cast<const char*>(std::memchr(at + 1, '<', static_cast<std::size_t>(end - at - 1)));
        const char* stretchEnd = next ? next : end;
        // This also counts "=" in text and in quoted values, so it may be too high: 300 of them in
        // plain text bring on follow(), which then refuses nothing.
        if (std::count(at, stretchEnd, '=') > maxAttributes)
            return follow();
        at = stretchEnd;
    }
    return std::nullopt;
}

// Later refusals are dropped, so the one reported is the earliest in the text.
void InputGuard::refuse(const QString& reason, int line, int position)
{
    if (!m_refusal)
        m_refusal = LoadError{reason, line, position};
}

void InputGuard::declarationSeen()
{
    // Dots match line ends too, as a declaration may run over several lines. Being static, the
    // pattern is compiled once.
    static const QRegularExpression encodingPattern(
        QStringLiteral("^<\\?xml\\s.*\\sencoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"),
        QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = encodingPattern.match(QString::fromLatin1(m_declaration));
    if (!match.hasMatch())
        return;
    // Upper case makes the comparisons below ignore case; the message quotes the name as the file
    // has it.
    const QByteArray name = match.captured(1).toLatin1().toUpper();
    bool readable = true;
    if (m_unit == 1) {
        readable = keepsAscii(name);
    } else {
        // Matched as prefixes, so that "UTF-16LE" falls under "UTF-16"; the byte order is checked
        // next.
        const QList<QByteArray> families =
            m_unit == 2 ? QList<QByteArray>{"UTF-16", "UTF16", "UCS-2", "UCS2", "ISO-10646-UCS-2"}
                        : QList<QByteArray>{"UTF-32", "UTF32", "UCS-4", "UCS4", "ISO-10646-UCS-4"};
        readable = std::any_of(families.begin(), families.end(),
                               [&](const QByteArray& family) { return name.startsWith(family); });
        // "UTF-16LE" over big-endian content is refused, while plain "UTF-16" fits either order.
        if (name.endsWith("LE") || name.endsWith("BE"))
            readable = readable && name.endsWith(m_bigEndian ? "BE" : "LE");
    }
    if (!readable) {
        const QString content = m_unit == 1   ? QStringLiteral("an encoding that keeps ASCII, as UTF-8 does")
                                : m_unit == 2 ? QStringLiteral("UTF-16")
                                              : QStringLiteral("UTF-32");
        const QString order = m_unit == 1   ? QString()
                              : m_bigEndian ? QStringLiteral(", big-endian")
                                            : QStringLiteral(", little-endian");
        refuse(QStringLiteral("The file declares the encoding \"%1\", which does not match its content: "
                              "that is in %2%3.")
                   .arg(match.captured(1), content, order),
               m_line, m_position);
        m_encodingRefused = true;
    }
}

void InputGuard::scan(unsigned value, bool startsCharacter)
{
    // The line feed itself takes no position, so the first character after it stands at 1.
    if (value == lineFeed) {
        ++m_line;
        m_position = 0;
    } else if (startsCharacter) {
        ++m_position;
    }

    if (m_inDeclaration) {
        // A byte order mark may come first; the declaration, if any, follows it at once.
        if (m_declaration.isEmpty() && (value == 0xFEFF || value >= 0x80) && m_seen < 3) {
            // Up to three leading values are passed over, which covers the three bytes of the
            // UTF-8 mark and the single FEFF of wider units.
            ++m_seen;
        } else {
            // A "?" stands in for a character beyond ASCII, so the length stays true and the
            // pattern sees plain ASCII.
            m_declaration += value < 0x80 ? char(value) : '?';
            // The start is compared as it grows, and the sixth character must be white space:
            // "<?xml-stylesheet" stops the gathering at its "-", and "<a" already at the "a".
            static constexpr char opening[] = "<?xml";
            const qsizetype length = m_declaration.size();
            if (length <= 5 ? m_declaration != QByteArray(opening, length)
                            : length == 6 && !QByteArray(" \t\r\n").contains(m_declaration.back()))
                m_inDeclaration = false;
            else if (m_declaration.endsWith("?>") || length > 1024)
                m_inDeclaration = false;
            // A declaration cut off by the length limit is not examined.
            if (!m_inDeclaration && m_declaration.endsWith("?>"))
                declarationSeen();
        }
    }

    // Valid before the end of scan(), where the two remembered values move on.
    const auto ends = [&](char a, char b, char c) {
        return m_beforeLast == unsigned(a) && m_last == unsigned(b) && value == unsigned(c);
    };
    switch (m_state) {
    case State::Text:
        if (value == '<')
            m_state = State::Open;
        break;
    case State::Open:
        if (value == '!') {
            m_state = State::Bang;
        } else if (value == '?') {
            m_state = State::Pi;
            m_resume = State::Text;
        } else if (value == '/') {
            m_state = State::EndTag;
        } else {
            m_state = State::Tag;
            m_attributes = 0;
            // The current character is the one after the "<", hence one less: with "<" at position
            // 3, the name starts at 4 and 3 is noted.
            m_tagLine = m_line;
            m_tagPosition = m_position - 1;
        }
        break;
    case State::Tag:
        if (value == '"' || value == '\'') {
            // Until the same quote comes again, the other quote, "=" and ">" are plain characters
            // of the value.
            m_quote = value;
            m_state = State::TagQuote;
        } else if (value == '=') {
            // Each "=" outside quotes stands for one attribute. The 257th brings the refusal,
            // placed at the start of the tag.
            if (++m_attributes > maxAttributes)
                refuse(QStringLiteral("The element carries more than %1 attributes.").arg(maxAttributes),
                       m_tagLine, m_tagPosition);
        } else if (value == '>') {
            m_state = State::Text;
            // Counting starts at 1, so the default m_watchedTag of 0 never matches. The tag is
            // counted at its ">", but the place noted is that of its "<".
            if (++m_startTags == m_watchedTag) {
                m_watchedLine = m_tagLine;
                m_watchedPosition = m_tagPosition;
            }
            if (m_last != '/')
                ++m_openElements;
        }
        break;
    case State::TagQuote:
        if (value == m_quote)
            m_state = State::Tag;
        break;
    case State::EndTag:
        if (value == '>') {
            m_state = State::Text;
            // An end tag with nothing open leaves the count at 0.
            m_openElements = qMax(m_openElements - 1, 0);
        }
        break;
    case State::Bang:
        if (value == '-') {
            m_state = State::BangDash;
        } else if (value == '[') {
            m_state = State::CData;
            m_resume = State::Text;
        } else {
            m_state = State::Decl;
            // Counts the "<" still to be closed. In "<!DOCTYPE a [<!ELEMENT a ANY>]>" it goes from
            // 1 to 2 at the inner declaration, back to 1 at its ">", and to 0 at the last one,
            // which returns to State::Text.
            m_declDepth = 1;
        }
        break;
    case State::BangDash:
        m_state = State::Comment;
        m_resume = State::Text;
        break;
    case State::Comment:
        if (ends('-', '-', '>'))
            m_state = m_resume;
        break;
    case State::CData:
        if (ends(']', ']', '>'))
            m_state = m_resume;
        break;
    case State::Pi:
        if (m_last == '?' && value == '>')
            m_state = m_resume;
        break;
    // The document type declaration: quoted literals, comments and PIs may hold any "<" and ">".
    case State::Decl:
        if (value == '"' || value == '\'') {
            m_quote = value;
            m_state = State::DeclQuote;
        } else if (value == '<') {
            m_state = State::DeclOpen;
        } else if (value == '>' && --m_declDepth == 0) {
            m_state = State::Text;
        }
        break;
    case State::DeclQuote:
        if (value == m_quote)
            m_state = State::Decl;
        break;
    case State::DeclOpen:
        if (value == '!') {
            m_state = State::DeclBang;
        } else if (value == '?') {
            m_state = State::Pi;
            // Back to the declaration, not to the text, with m_declDepth unchanged: the ">" of the
            // instruction is consumed in State::Pi and closes nothing here.
            m_resume = State::Decl;
        } else {
            ++m_declDepth;
            m_state = State::Decl;
        }
        break;
    case State::DeclBang:
        if (value == '-') {
            m_state = State::DeclBangDash;
        } else if (value == '[') {
            m_state = State::CData; // a conditional section, which ends as a CDATA section does
            m_resume = State::Decl;
        } else {
            // The ">" that ends this inner declaration takes the level off again.
            ++m_declDepth;
            m_state = State::Decl;
        }
        break;
    case State::DeclBangDash:
        m_state = State::Comment;
        m_resume = State::Decl;
        break;
    }
    // Has to follow the switch, whose tests need the values before the current one.
    m_beforeLast = m_last;
    m_last = value;
}

} // namespace libxml
