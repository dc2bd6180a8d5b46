#include "xmlfile/ChecklistWriter.h"

#include "fileio/SaveFile.h"
#include "model/Limits.h"
#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/LibXml.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace {

// A text that XML 1.0 cannot hold at all, even as a character reference, would make a file that
// never opens again; such a save is refused before anything is written.
struct Unsavable
{
    QString message;
};

// libxml2 had no memory for a node or for the bytes.
struct OutOfMemory
{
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
    throw Unsavable{QStringLiteral("The character %1 in %2 cannot be stored in a checklist file.")
                        .arg(unitName(u), place)};
}

// A text that libxml2 would refuse as too long.
[[noreturn]] void refuseSize(const QString& what, qint64 bytes, qint64 most)
{
    throw Unsavable{
        QStringLiteral("The checklist cannot be saved: %1 is %2 bytes long, and a checklist file can "
                       "hold at most %3 bytes in one text.")
            .arg(what)
            .arg(bytes)
            .arg(most)};
}

// Checks the UTF-16 code units in place, without converting the text. A lone surrogate passes,
// written as "?".
template <class Where> void checkSavable(QStringView text, const Where& where)
{
    if (const qsizetype at = firstUnholdable(text, false); at >= 0)
        refuse(text[at].unicode(), placeOf(where));
}

// A file larger than the reader opens.
[[noreturn]] void refuseFileSize()
{
    throw Unsavable{QStringLiteral("The checklist cannot be saved: the file would be larger than %1 MB, "
                                   "the largest checklist file that can be opened.")
                        .arg(maxXmlFileSize >> 20)};
}

// libxml2 returns null where it had no memory left.
template <class T> T* made(T* node)
{
    if (!node)
        throw OutOfMemory{};
    return node;
}

const xmlChar* xmlName(const char* name)
{
    return reinterpret_cast<const xmlChar*>(name);
}

struct BufferFree
{
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};
using BufferPtr = std::unique_ptr<xmlBuffer, BufferFree>;

// The declaration of every checklist file, which names no encoding.
constexpr const char* declaration = "<?xml version=\"1.0\"?>\n";

// Where the document goes, element by element: libxml2's tree, which its serialiser then writes
// with references for < > & and CR in text, and also for " tab and LF in attribute values. The
// texts come checked; a lone surrogate becomes "?", as QString::toUtf8 writes it.
class TreeSink
{
public:
    TreeSink() : m_doc(made(xmlNewDoc(xmlName("1.0")))) {}

    // Before the document type.
    void comment(const QByteArray& utf8)
    {
        xmlAddChild(reinterpret_cast<xmlNode*>(m_doc.get()),
                    made(xmlNewDocComment(m_doc.get(), reinterpret_cast<const xmlChar*>(utf8.constData()))));
    }

    // The first element is the root, and the document type names it.
    void start(const char* name)
    {
        xmlNode* node = made(xmlNewDocNode(m_doc.get(), nullptr, xmlName(name), nullptr));
        if (m_open.empty()) {
            xmlDocSetRootElement(m_doc.get(), node);
            made(xmlCreateIntSubset(m_doc.get(), xmlName(name), nullptr, xmlName(dtdFileName)));
        } else {
            xmlAddChild(m_open.back(), node);
        }
        m_open.push_back(node);
    }
    void attribute(const char* name, QStringView value)
    {
        made(xmlNewProp(m_open.back(), xmlName(name), utf8(value)));
    }
    void attribute(const char* name, const char* value)
    {
        made(xmlNewProp(m_open.back(), xmlName(name), xmlName(value)));
    }
    // A text node, never raw content: the serialiser escapes it then.
    void textElement(const char* name, QStringView text)
    {
        made(xmlNewTextChild(m_open.back(), nullptr, xmlName(name), utf8(text)));
    }
    void end() { m_open.pop_back(); }

    // The tree's bytes after `prefix`, as libxml2's serialiser writes them in UTF-8, without
    // indentation.
    BufferPtr bytes(const char* prefix) const
    {
        BufferPtr buffer(made(xmlBufferCreate()));
        xmlBufferSetAllocationScheme(buffer.get(), XML_BUFFER_ALLOC_DOUBLEIT);
        if (xmlBufferCCat(buffer.get(), prefix) != 0)
            throw OutOfMemory{};
        // Told UTF-8, libxml2 writes characters as themselves rather than as references, and
        // would name the encoding in a declaration of its own; the file's declaration names none.
        xmlSaveCtxt* save = made(xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL));
        const long written = xmlSaveDoc(save, m_doc.get());
        if (xmlSaveClose(save) < 0 || written < 0)
            throw OutOfMemory{};
        return buffer;
    }

private:
    const xmlChar* utf8(QStringView text)
    {
        m_utf8 = text.toUtf8();
        return reinterpret_cast<const xmlChar*>(m_utf8.constData());
    }

    libxml::DocPtr m_doc;
    std::vector<xmlNode*> m_open;
    QByteArray m_utf8;
};

// The bytes that libxml2's serialiser writes for TreeSink's tree, written directly: building the
// tree and freeing it again took more than twice as long as serialising it, so Save goes this
// way, and the tests hold it to the tree's bytes.
class ByteSink
{
public:
    ByteSink() { m_bytes.append(declaration); }

    void comment(const QByteArray& utf8) { m_bytes.append("<!--").append(utf8).append("-->\n"); }
    void start(const char* name)
    {
        if (m_open.empty())
            m_bytes.append("<!DOCTYPE ")
                .append(name)
                .append(" SYSTEM \"")
                .append(dtdFileName)
                .append("\">\n");
        closeStartTag();
        m_bytes.append('<').append(name);
        m_open.push_back(name);
        m_startTagOpen = true;
    }
    void attribute(const char* name, QStringView value)
    {
        m_bytes.append(' ').append(name).append("=\"");
        appendEscaped(value, true);
        m_bytes.append('"');
    }
    void attribute(const char* name, const char* value)
    {
        m_bytes.append(' ').append(name).append("=\"").append(value).append('"');
    }
    void textElement(const char* name, QStringView text)
    {
        closeStartTag();
        m_bytes.append('<').append(name).append('>');
        appendEscaped(text, false);
        m_bytes.append("</").append(name).append('>');
        // Given up as soon as the file outgrows what the reader opens.
        if (m_bytes.size() > maxXmlFileSize)
            refuseFileSize();
    }
    // An element without children is written as an empty-element tag.
    void end()
    {
        if (m_startTagOpen)
            m_bytes.append("/>");
        else
            m_bytes.append("</").append(m_open.back()).append('>');
        m_startTagOpen = false;
        m_open.pop_back();
        if (m_open.empty())
            m_bytes.append('\n');
    }

    QByteArray take() { return std::move(m_bytes); }

private:
    void closeStartTag()
    {
        if (m_startTagOpen)
            m_bytes.append('>');
        m_startTagOpen = false;
    }

    void appendEscaped(QStringView text, bool inAttribute)
    {
        // The encoder would hold back a lone surrogate at the end instead of writing "?".
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })) {
            m_utf8 = text.toUtf8();
        } else {
            m_utf8.resize(3 * text.size());
            m_utf8.truncate(m_encoder.appendToBuffer(m_utf8.data(), text) - m_utf8.constData());
        }
        const char* run = m_utf8.constBegin();
        for (const char* c = run; c != m_utf8.constEnd(); ++c) {
            const char* reference = nullptr;
            switch (*c) {
            case '<':
                reference = "&lt;";
                break;
            case '>':
                reference = "&gt;";
                break;
            case '&':
                reference = "&amp;";
                break;
            case '\r':
                reference = "&#13;";
                break;
            case '"':
                reference = inAttribute ? "&quot;" : nullptr;
                break;
            case '\t':
                reference = inAttribute ? "&#9;" : nullptr;
                break;
            case '\n':
                reference = inAttribute ? "&#10;" : nullptr;
                break;
            default:
                break;
            }
            if (reference) {
                m_bytes.append(run, c - run).append(reference);
                run = c + 1;
            }
        }
        m_bytes.append(run, m_utf8.constEnd() - run);
    }

    QByteArray m_bytes;
    QByteArray m_utf8;
    QStringEncoder m_encoder{QStringEncoder::Utf8};
    std::vector<const char*> m_open;
    bool m_startTagOpen = false;
};

// A text that libxml2 can hold, in an element and in an attribute value.
template <class Where> void checkText(QStringView text, const Where& where)
{
    checkSavable(text, where);
    // No unit makes more than three bytes, so only a long text needs counting.
    if (3 * text.size() > maxXmlTextBytes)
        if (const qint64 bytes = xmlTextBytes(text); bytes > maxXmlTextBytes)
            refuseSize(placeOf(where), bytes, maxXmlTextBytes);
}
template <class Where> void checkAttribute(QStringView value, const Where& where)
{
    checkSavable(value, where);
    // No unit makes more than six bytes ("&quot;").
    if (6 * value.size() > maxXmlAttributeBytes)
        if (const qint64 bytes = xmlAttributeBytes(value); bytes > maxXmlAttributeBytes)
            refuseSize(placeOf(where), bytes, maxXmlAttributeBytes);
}

template <class Sink, class Where>
void textElement(Sink& out, const char* name, QStringView text, const Where& where)
{
    checkText(text, where);
    out.textElement(name, text);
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

// The root element with the name and version: all that the file has besides the header comment,
// the author block and the checklists.
template <class Sink> void startRoot(Sink& out, const QString& aircraft)
{
    out.start("Aircraft");
    checkAttribute(aircraft, QStringLiteral("the aircraft name"));
    out.attribute("name", aircraft);
    out.attribute("version", "1.3");
}

// The skeleton parse is also the test that the definition is at hand.
// Whether the skeleton parses and validates against the application folder's definition; the
// parser's reason when it does not.
bool skeletonValidates(const QString& aircraft, const QString& applicationFolder, QString& problem)
{
    TreeSink skeleton;
    startRoot(skeleton, aircraft);
    skeleton.end();
    const BufferPtr bytes = skeleton.bytes("");
    const libxml::ParseResult parsed =
        libxml::parse(QByteArray(reinterpret_cast<const char*>(xmlBufferContent(bytes.get())),
                                 xmlBufferLength(bytes.get())),
                      libxml::folderUrl(applicationFolder));
    if (parsed.error)
        problem = parsed.error->reason;
    return !parsed.error && parsed.validated;
}

QString itemPlace(const Checklist& checklist, const Checkitem& item, const char* field)
{
    return QStringLiteral("the %1 of check item %2 of checklist \"%3\"")
        .arg(QLatin1String(field))
        .arg(item.zorder + 1)
        .arg(checklist.key);
}

template <class Sink> void writePrologue(Sink& out, const Prologue& prologue)
{
    if (prologue.Author.isEmpty() && prologue.Description.isEmpty())
        return;
    out.start("Prologue");
    out.attribute("version", "1.3");
    if (!prologue.Author.isEmpty()) {
        out.start("Author");
        out.attribute("version", "1.3");
        textElement(out, "Name", prologue.Author, QStringLiteral("the author's name"));
        if (!prologue.eMail.isEmpty())
            textElement(out, "e-mail", prologue.eMail, QStringLiteral("the author's e-mail address"));
        out.end();
    }
    if (!prologue.Description.isEmpty())
        textElement(out, "Description", prologue.Description, QStringLiteral("the description"));
    out.end();
}

template <class Sink> void writeItem(Sink& out, const Checklist& checklist, const Checkitem& item)
{
    const auto place = [&](const char* field) {
        return [&, field] { return itemPlace(checklist, item, field); };
    };
    out.start("CheckItem");
    out.attribute("version", "1.3");
    switch (item.kind) {
    case CheckitemKind::Link:
        textElement(out, "Link", item.challenge, place("link"));
        break;
    case CheckitemKind::Pause:
        textElement(out, "Pause", item.response, place("condition"));
        break;
    case CheckitemKind::Query:
        textElement(out, "Query", item.challenge, place("condition"));
        textElement(out, "Response", item.response, place("line break"));
        break;
    case CheckitemKind::Break:
        textElement(out, "Break", item.challenge, place("line break"));
        break;
    case CheckitemKind::CR:
    default: // a kind code outside 0 to 4 is stored as a challenge and response
        textElement(out, "Challenge", item.challenge, place("challenge"));
        textElement(out, "Response", item.response, place("response"));
        break;
    }
    if (!item.sound.isEmpty())
        textElement(out, "SoundFile", item.sound, place("sound"));
    if (!item.notes.isEmpty())
        textElement(out, "Notes", item.notes, place("notes"));
    out.end();
}

template <class Sink> void writeChecklists(Sink& out, const Checklists& document)
{
    if (document.Count() > maxElementCount)
        throw Unsavable{QStringLiteral("The checklist cannot be saved: it holds more than %1 checklists.")
                            .arg(maxElementCount)};
    for (const Checklist* checklist : document.inZorder()) {
        out.start("Checklist");
        checkAttribute(checklist->key,
                       [&] { return QStringLiteral("the name of checklist %1").arg(checklist->zorder + 1); });
        out.attribute("name", checklist->key);
        out.attribute("version", "1.3");
        if (checklist->separator)
            out.attribute("separator", "yes");
        if (checklist->items) {
            if (checklist->items->Count() > maxElementCount)
                throw Unsavable{
                    QStringLiteral("The checklist cannot be saved: checklist \"%1\" holds more than %2 "
                                   "check items.")
                        .arg(checklist->key)
                        .arg(maxElementCount)};
            for (const Checkitem* item : checklist->items->inZorder())
                writeItem(out, *checklist, *item);
        }
        if (!checklist->sound.isEmpty())
            textElement(out, "SoundFile", checklist->sound,
                        [&] { return QStringLiteral("the sound of checklist \"%1\"").arg(checklist->key); });
        out.end();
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

// The header comment, then the root element with all it holds.
template <class Sink>
void writeDocument(Sink& out, const Checklists& document, const QString& aircraft, const Prologue& prologue,
                   const QDate& date)
{
    checkSavable(prologue.eMail, QStringLiteral("the author's e-mail address"));
    // The comment is written as it is: it holds no markup, and its texts were checked.
    const QByteArray comment = headerComment(aircraft, prologue, date).toUtf8();
    // The parser counts a comment with its line ends made LF.
    if (const qint64 parsed = comment.size() - comment.count("\r\n"); parsed > maxXmlTextBytes)
        refuseSize(
            QStringLiteral("the header comment, which holds the aircraft name, the author's name and the "
                           "e-mail address,"),
            parsed, maxXmlTextBytes);
    out.comment(comment);
    startRoot(out, aircraft);
    writePrologue(out, prologue);
    writeChecklists(out, document);
    out.end();
}

SaveResult writeFailure(const QString& path, const QString& reason)
{
    return Refused{
        SaveError{SaveError::Failed, QStringLiteral("The checklist could not be saved to \"%1\": %2")
                                         .arg(QDir::toNativeSeparators(path), reason)}};
}

} // namespace

QString headerDate(const QDate& date, const QLocale& locale)
{
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(locale.monthName(date.month(), QLocale::ShortFormat))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

ChecklistBytes checklistFileBytes(const Checklists& document, const QString& aircraft,
                                  const Prologue& prologue, const QDate& date)
{
    try {
        ByteSink out;
        writeDocument(out, document, aircraft, prologue, date);
        QByteArray bytes = out.take();
        if (bytes.size() > maxXmlFileSize)
            refuseFileSize();
        return bytes;
    } catch (const Unsavable& unsavable) {
        return Refused{unsavable.message};
    }
}

ChecklistBytes checklistFileBytesByLibxml(const Checklists& document, const QString& aircraft,
                                          const Prologue& prologue, const QDate& date)
{
    try {
        TreeSink out;
        writeDocument(out, document, aircraft, prologue, date);
        const BufferPtr buffer = out.bytes(declaration);
        QByteArray bytes(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())),
                         xmlBufferLength(buffer.get()));
        if (bytes.size() > maxXmlFileSize)
            refuseFileSize();
        return bytes;
    } catch (const Unsavable& unsavable) {
        return Refused{unsavable.message};
    } catch (const OutOfMemory&) {
        return Refused{QStringLiteral("Out of memory.")};
    }
}

SaveResult writeChecklistFile(const Checklists& document, const QString& aircraft, const Prologue& prologue,
                              const QString& path, const QString& applicationFolder, const QDate& date)
{
    try {
        // The name goes into the skeleton; a character XML cannot hold must not pass for a
        // missing definition.
        QString problem;
        if (!skeletonValidates(aircraft, applicationFolder, problem)) {
            QString message = QString::fromLatin1(dtdMissingMessage);
            // One that is there but cannot be read, or does not fit, is of no use either: why not.
            if (!problem.isEmpty() && QFileInfo::exists(QDir(applicationFolder).filePath(dtdFileName)))
                message += QLatin1String("\r\n\r\n") + problem;
            return Refused{SaveError{SaveError::DtdMissing, message}};
        }
    } catch (const Unsavable& unsavable) {
        return Refused{SaveError{SaveError::Failed, unsavable.message}};
    } catch (const OutOfMemory&) {
        return writeFailure(path, QStringLiteral("Out of memory."));
    }
    const ChecklistBytes file = checklistFileBytes(document, aircraft, prologue, date);
    if (!file.ok())
        return Refused{SaveError{SaveError::Failed, file.error()}};
    if (const SaveFileResult saved = saveFileAtomically(path, *file); !saved.ok())
        return writeFailure(path, saved.error());
    return SaveResult{};
}
