#include "xmlfile/ChecklistWriter.h"

#include "fileio/DurableFile.h"
#include "model/Limits.h"
#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/LibXml.h"

#include <QDir>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace {

// A text that XML 1.0 cannot hold at all, even as a character reference, would make a file that
// never opens again; such a save is refused before anything is written.
struct Unsavable
{
    QString message;
};

// Where a refused text stands. Worded only when a text is refused: a save checks every text of
// the document, and formatting each place up front cost more than writing the file.
template <class Where> QString placeOf(const Where& where)
{
    if constexpr (std::is_invocable_v<const Where&>)
        return where();
    else
        return QString(where);
}

[[noreturn]] void refuse(char16_t u, const QString& place)
{
    throw Unsavable{
        QStringLiteral("The character U+%1 in %2 cannot be stored in a checklist file.")
            .arg(QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(4, QLatin1Char('0')),
                 place)};
}

// A text that libxml2 would refuse as too long, or a file larger than the reader opens.
[[noreturn]] void refuseSize(const QString& what, qint64 bytes, qint64 most)
{
    throw Unsavable{
        QStringLiteral("The checklist cannot be saved: %1 is %2 bytes long, and a checklist file can "
                       "hold at most %3 bytes in one text.")
            .arg(what)
            .arg(bytes)
            .arg(most)};
}

// Checks the UTF-16 code units in place, without converting the text. Surrogates pass: a pair
// is a character of the supplementary planes, which XML allows, and a lone one is written as "?".
template <class Where> void checkSavable(QStringView text, const Where& where)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed =
            u >= 0x20 ? u < 0xFFFE : u == 0x9 || u == 0xA || u == 0xD; // U+FFFE, U+FFFF and controls are not
        if (!allowed)
            refuse(u, placeOf(where));
    }
}

// The document as the bytes of its file, written straight into one buffer: building a libxml2
// tree and serialising it cost several times the writing of the bytes. The bytes are those that
// libxml2's serialiser wrote: references for < > & and CR in text, and also for " tab and LF in
// attribute values; every other character as UTF-8, a lone surrogate as "?".
class XmlBytes
{
public:
    // The bytes written so far; the buffer is left empty.
    QByteArray take()
    {
        m_bytes.resize(m_used);
        m_used = 0;
        return std::move(m_bytes);
    }

    void raw(std::string_view text)
    {
        char* out = room(static_cast<qsizetype>(text.size()));
        std::memcpy(out, text.data(), text.size());
        m_used += static_cast<qsizetype>(text.size());
    }
    void rawBytes(const QByteArray& text) { raw(std::string_view(text.constData(), text.size())); }

    // `<name>text</name>`; an empty text still has both tags.
    template <class Where> void textElement(std::string_view name, QStringView text, const Where& where)
    {
        raw("<");
        raw(name);
        raw(">");
        escaped<false>(text, where);
        // No unit makes more than three bytes, so only a long text needs counting.
        if (3 * text.size() > maxXmlTextBytes)
            if (const qint64 bytes = xmlTextBytes(text); bytes > maxXmlTextBytes)
                refuseSize(placeOf(where), bytes, maxXmlTextBytes);
        raw("</");
        raw(name);
        raw(">");
    }

    // ` name="value"`.
    template <class Where> void attribute(std::string_view name, QStringView value, const Where& where)
    {
        raw(" ");
        raw(name);
        raw("=\"");
        const qsizetype start = m_used;
        escaped<true>(value, where);
        if (m_used - start > maxXmlAttributeBytes)
            refuseSize(placeOf(where), m_used - start, maxXmlAttributeBytes);
        raw("\"");
    }

    // Gives up as soon as the file has grown beyond what the reader opens.
    void checkFileSize() const
    {
        if (m_used > maxXmlFileSize)
            throw Unsavable{
                QStringLiteral("The checklist cannot be saved: the file would be larger than %1 MB, "
                               "the largest checklist file that can be opened.")
                    .arg(maxXmlFileSize >> 20)};
    }

    template <bool inAttribute, class Where> void escaped(QStringView text, const Where& where)
    {
        // A reference is at most six bytes, UTF-8 at most three per UTF-16 unit.
        const qsizetype refused = escapeInto<inAttribute>(room(6 * text.size()), text);
        if (refused >= 0)
            refuse(text.at(refused).unicode(), placeOf(where));
    }

private:
    // Writes `text` at m_used; the index of the first unit XML 1.0 cannot hold, or -1.
    template <bool inAttribute> qsizetype escapeInto(char* out, QStringView text);

    char* room(qsizetype bytes)
    {
        if (m_used + bytes > m_bytes.size())
            m_bytes.resize(std::max(m_used + bytes, 2 * m_bytes.size() + 64 * 1024));
        return m_bytes.data() + m_used;
    }

    QByteArray m_bytes;
    qsizetype m_used = 0;
};

// What an ASCII unit becomes: 0 itself, 1 a reference, 2 refused.
template <bool inAttribute> constexpr std::array<uchar, 128> asciiClasses()
{
    std::array<uchar, 128> classes{};
    for (int c = 0; c < 0x20; ++c)
        classes[c] = 2;
    classes['\t'] = inAttribute ? 1 : 0;
    classes['\n'] = inAttribute ? 1 : 0;
    classes['\r'] = 1;
    classes['<'] = classes['>'] = classes['&'] = 1;
    if (inAttribute)
        classes['"'] = 1;
    return classes;
}

std::string_view reference(char16_t c)
{
    switch (c) {
    case '<':
        return "&lt;";
    case '>':
        return "&gt;";
    case '&':
        return "&amp;";
    case '"':
        return "&quot;";
    case '\t':
        return "&#9;";
    case '\n':
        return "&#10;";
    default:
        return "&#13;";
    }
}

template <bool inAttribute> qsizetype XmlBytes::escapeInto(char* const begin, QStringView text)
{
    static constexpr std::array<uchar, 128> classes = asciiClasses<inAttribute>();
    char* out = begin;
    const char16_t* const first = text.utf16();
    const char16_t* in = first;
    const char16_t* const end = in + text.size();
    // ASCII that stands for itself is most of every text, and Qt converts a run of it at once.
    QStringEncoder latin1(QStringConverter::Latin1);
    while (in < end) {
        const char16_t* const plain =
            std::find_if(in, end, [](char16_t c) { return c >= 0x80 || classes[c] != 0; });
        out = latin1.appendToBuffer(out, QStringView(in, plain));
        in = plain;
        if (in == end)
            break;
        const char16_t c = *in;
        if (c < 0x80) {
            const uchar kind = classes[c];
            if (kind == 0) {
                *out++ = static_cast<char>(c);
            } else if (kind == 1) {
                const std::string_view ref = reference(c);
                std::memcpy(out, ref.data(), ref.size());
                out += ref.size();
            } else {
                return in - first;
            }
        } else if (c < 0x800) {
            *out++ = static_cast<char>(0xC0 | (c >> 6));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        } else if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && end - in >= 2 && QChar::isLowSurrogate(in[1])) {
                const char32_t u = QChar::surrogateToUcs4(c, in[1]);
                *out++ = static_cast<char>(0xF0 | (u >> 18));
                *out++ = static_cast<char>(0x80 | ((u >> 12) & 0x3F));
                *out++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                *out++ = static_cast<char>(0x80 | (u & 0x3F));
                ++in;
            } else {
                *out++ = '?';
            }
        } else if (c >= 0xFFFE) {
            return in - first;
        } else {
            *out++ = static_cast<char>(0xE0 | (c >> 12));
            *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            *out++ = static_cast<char>(0x80 | (c & 0x3F));
        }
        ++in;
    }
    m_used += out - begin;
    return -1;
}

// Two hyphens in a row would end the comment early; the comment only informs people, so the
// hyphens are separated there while the elements keep the exact values.
QString commentSafe(const QString& text)
{
    QString safe;
    safe.reserve(text.size());
    for (const QChar c : text) {
        if (c == QLatin1Char('-') && safe.endsWith(QLatin1Char('-')))
            safe += QLatin1Char(' ');
        safe += c;
    }
    return safe;
}

// The skeleton parse is also the test that the definition is at hand.
bool skeletonValidates(const QString& aircraft, const QString& applicationFolder)
{
    XmlBytes skeleton;
    skeleton.raw("<!DOCTYPE Aircraft SYSTEM \"");
    skeleton.raw(dtdFileName);
    skeleton.raw("\"><Aircraft");
    skeleton.attribute("name", aircraft, QStringLiteral("the aircraft name"));
    skeleton.raw(" version=\"1.3\"></Aircraft>");
    const libxml::ParseResult parsed = libxml::parse(skeleton.take(), libxml::folderUrl(applicationFolder));
    return !parsed.error && parsed.validated;
}

QString itemPlace(const Checklist& checklist, const Checkitem& item, const char* field)
{
    return QStringLiteral("the %1 of check item %2 of checklist \"%3\"")
        .arg(QLatin1String(field))
        .arg(item.zorder + 1)
        .arg(checklist.key);
}

void writePrologue(XmlBytes& out, const Prologue& prologue)
{
    if (prologue.Author.isEmpty() && prologue.Description.isEmpty())
        return;
    out.raw("<Prologue version=\"1.3\">");
    if (!prologue.Author.isEmpty()) {
        out.raw("<Author version=\"1.3\">");
        out.textElement("Name", prologue.Author, QStringLiteral("the author's name"));
        if (!prologue.eMail.isEmpty())
            out.textElement("e-mail", prologue.eMail, QStringLiteral("the author's e-mail address"));
        out.raw("</Author>");
    }
    if (!prologue.Description.isEmpty())
        out.textElement("Description", prologue.Description, QStringLiteral("the description"));
    out.raw("</Prologue>");
}

void writeItem(XmlBytes& out, const Checklist& checklist, const Checkitem& item)
{
    const auto place = [&](const char* field) {
        return [&, field] { return itemPlace(checklist, item, field); };
    };
    out.raw("<CheckItem version=\"1.3\">");
    switch (item.kind) {
    case CheckitemKind::Link:
        out.textElement("Link", item.challenge, place("link"));
        break;
    case CheckitemKind::Pause:
        out.textElement("Pause", item.response, place("condition"));
        break;
    case CheckitemKind::Query:
        out.textElement("Query", item.challenge, place("condition"));
        out.textElement("Response", item.response, place("line break"));
        break;
    case CheckitemKind::Break:
        out.textElement("Break", item.challenge, place("line break"));
        break;
    case CheckitemKind::CR:
    default: // a kind code outside 0 to 4 is stored as a challenge and response
        out.textElement("Challenge", item.challenge, place("challenge"));
        out.textElement("Response", item.response, place("response"));
        break;
    }
    if (!item.sound.isEmpty())
        out.textElement("SoundFile", item.sound, place("sound"));
    if (!item.notes.isEmpty())
        out.textElement("Notes", item.notes, place("notes"));
    out.raw("</CheckItem>");
}

void writeChecklists(XmlBytes& out, const Checklists& document)
{
    if (document.Count() > maxElementCount)
        throw Unsavable{QStringLiteral("The checklist cannot be saved: it holds more than %1 checklists.")
                            .arg(maxElementCount)};
    for (const Checklist* checklist : document.inZorder()) {
        out.raw("<Checklist");
        out.attribute("name", checklist->key,
                      [&] { return QStringLiteral("the name of checklist %1").arg(checklist->zorder + 1); });
        out.raw(" version=\"1.3\"");
        if (checklist->separator)
            out.raw(" separator=\"yes\"");
        const bool items = checklist->items && checklist->items->Count() > 0;
        if (!items && checklist->sound.isEmpty()) {
            out.raw("/>");
            continue;
        }
        out.raw(">");
        if (items) {
            if (checklist->items->Count() > maxElementCount)
                throw Unsavable{
                    QStringLiteral("The checklist cannot be saved: checklist \"%1\" holds more than %2 "
                                   "check items.")
                        .arg(checklist->key)
                        .arg(maxElementCount)};
            for (const Checkitem* item : checklist->items->inZorder()) {
                writeItem(out, *checklist, *item);
                out.checkFileSize();
            }
        }
        if (!checklist->sound.isEmpty())
            out.textElement("SoundFile", checklist->sound, [&] {
                return QStringLiteral("the sound of checklist \"%1\"").arg(checklist->key);
            });
        out.raw("</Checklist>");
        out.checkFileSize();
    }
}

QString headerComment(const QString& aircraft, const Prologue& prologue, const QDate& date)
{
    const QLatin1String lineBreak("\r\n");
    QString text = lineBreak;
    for (const QString& line :
         {QStringLiteral("Name: ") + aircraft, QStringLiteral("Type: Tallyrun for Fly! II"),
          QStringLiteral("Version: 1.3"), QStringLiteral("Date: ") + headerDate(date),
          QStringLiteral("Author: ") + prologue.Author, QStringLiteral("e-mail: ") + prologue.eMail})
        text += line + lineBreak;
    return commentSafe(text);
}

// Everything up to the root element's end, as one block of bytes.
QByteArray documentBytes(const Checklists& document, const QString& aircraft, const Prologue& prologue,
                         const QDate& date)
{
    XmlBytes out;
    // libxml2 wrote the declaration without an encoding; ours names none either.
    out.raw("<?xml version=\"1.0\"?>\n<!--");
    checkSavable(prologue.eMail, QStringLiteral("the author's e-mail address"));
    // The comment is written as it is: it holds no markup, and its texts were checked.
    const QByteArray comment = headerComment(aircraft, prologue, date).toUtf8();
    // The parser counts a comment with its line ends made LF.
    if (const qint64 parsed = comment.size() - comment.count("\r\n"); parsed > maxXmlTextBytes)
        refuseSize(
            QStringLiteral("the header comment, which holds the aircraft name, the author's name and the "
                           "e-mail address,"),
            parsed, maxXmlTextBytes);
    out.rawBytes(comment);
    out.raw("-->\n<!DOCTYPE Aircraft SYSTEM \"");
    out.raw(dtdFileName);
    out.raw("\">\n<Aircraft");
    out.attribute("name", aircraft, QStringLiteral("the aircraft name"));
    out.raw(" version=\"1.3\"");
    const bool prologueWritten = !prologue.Author.isEmpty() || !prologue.Description.isEmpty();
    if (!prologueWritten && document.Count() == 0) {
        out.raw("/>\n");
        return out.take();
    }
    out.raw(">");
    writePrologue(out, prologue);
    writeChecklists(out, document);
    out.raw("</Aircraft>\n");
    out.checkFileSize();
    return out.take();
}

SaveResult writeFailure(const QString& path, const QString& reason)
{
    return SaveResult{SaveStatus::Failed, QStringLiteral("The checklist could not be saved to \"%1\": %2")
                                              .arg(QDir::toNativeSeparators(path), reason)};
}

} // namespace

QString headerDate(const QDate& date, const QLocale& locale)
{
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(locale.monthName(date.month(), QLocale::ShortFormat))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

SaveResult writeChecklistFile(const Checklists& document, const QString& aircraft, const Prologue& prologue,
                              const QString& path, const QString& applicationFolder, const QDate& date)
{
    QByteArray bytes;
    try {
        // The name goes into the skeleton; a character XML cannot hold must not pass for a
        // missing definition.
        checkSavable(aircraft, QStringLiteral("the aircraft name"));
        if (!skeletonValidates(aircraft, applicationFolder))
            return SaveResult{SaveStatus::DtdMissing, QString::fromLatin1(dtdMissingMessage)};
        bytes = documentBytes(document, aircraft, prologue, date);
    } catch (const Unsavable& unsavable) {
        return SaveResult{SaveStatus::Failed, unsavable.message};
    }

    DurableFile file(path);
    if (const QString refused = file.open(); !refused.isEmpty())
        return writeFailure(path, refused);
    if (!file.write(bytes))
        return writeFailure(path, file.errorString());
    if (const QString failed = file.commit(); !failed.isEmpty())
        return writeFailure(path, failed);
    return SaveResult{};
}
