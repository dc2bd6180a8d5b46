#include "xmlfile/ChecklistWriter.h"

#include "fileio/SaveFile.h"
#include "model/Limits.h"
#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/LibXml.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <QDir>

#include <memory>
#include <type_traits>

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
    throw Unsavable{
        QStringLiteral("The character U+%1 in %2 cannot be stored in a checklist file.")
            .arg(QString::number(static_cast<uint>(u), 16).toUpper().rightJustified(4, QLatin1Char('0')),
                 place)};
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

// The document as libxml2's tree, every text checked on the way in, so that libxml2's serialiser
// writes what the reader opens again: references for < > & and CR in text, and also for " tab and
// LF in attribute values.
class TreeBuilder
{
public:
    TreeBuilder() : m_doc(made(xmlNewDoc(xmlName("1.0")))) {}

    xmlDoc* doc() const { return m_doc.get(); }

    xmlNode* element(xmlNode* parent, const char* name)
    {
        xmlNode* node = made(xmlNewDocNode(m_doc.get(), nullptr, xmlName(name), nullptr));
        xmlAddChild(parent, node);
        return node;
    }

    // Text goes in as a text node, never as raw content: the serialiser escapes it then.
    template <class Where>
    void textElement(xmlNode* parent, const char* name, QStringView text, const Where& where)
    {
        checkSavable(text, where);
        // No unit makes more than three bytes, so only a long text needs counting.
        if (3 * text.size() > maxXmlTextBytes)
            if (const qint64 bytes = xmlTextBytes(text); bytes > maxXmlTextBytes)
                refuseSize(placeOf(where), bytes, maxXmlTextBytes);
        made(xmlNewTextChild(parent, nullptr, xmlName(name), utf8(text)));
    }

    template <class Where>
    void attribute(xmlNode* element, const char* name, QStringView value, const Where& where)
    {
        checkSavable(value, where);
        // No unit makes more than six bytes ("&quot;").
        if (6 * value.size() > maxXmlAttributeBytes)
            if (const qint64 bytes = xmlAttributeBytes(value); bytes > maxXmlAttributeBytes)
                refuseSize(placeOf(where), bytes, maxXmlAttributeBytes);
        made(xmlNewProp(element, xmlName(name), utf8(value)));
    }

    void attribute(xmlNode* element, const char* name, const char* value)
    {
        made(xmlNewProp(element, xmlName(name), xmlName(value)));
    }

private:
    const xmlChar* utf8(QStringView text)
    {
        m_utf8 = text.toUtf8(); // a lone surrogate becomes "?"
        // The file holds at least the texts: a document far beyond what the reader opens is
        // given up before all of it is in the tree.
        m_textBytes += m_utf8.size();
        if (m_textBytes > maxXmlFileSize)
            refuseFileSize();
        return reinterpret_cast<const xmlChar*>(m_utf8.constData());
    }

    libxml::DocPtr m_doc;
    QByteArray m_utf8;
    qint64 m_textBytes = 0;
};

// The tree's bytes after `prefix`, as libxml2's serialiser writes them in UTF-8, without
// indentation.
BufferPtr serialised(xmlDoc* doc, const char* prefix)
{
    BufferPtr buffer(made(xmlBufferCreate()));
    xmlBufferSetAllocationScheme(buffer.get(), XML_BUFFER_ALLOC_DOUBLEIT);
    if (xmlBufferCCat(buffer.get(), prefix) != 0)
        throw OutOfMemory{};
    // Told UTF-8, libxml2 writes characters as themselves rather than as references, and would
    // name the encoding in a declaration of its own; the file's declaration names none.
    xmlSaveCtxt* save = made(xmlSaveToBuffer(buffer.get(), "UTF-8", XML_SAVE_NO_DECL));
    const long written = xmlSaveDoc(save, doc);
    if (xmlSaveClose(save) < 0 || written < 0)
        throw OutOfMemory{};
    return buffer;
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

// The root element, under the document type, with the name and version: all that the file has
// before the author block and the checklists.
xmlNode* addRoot(TreeBuilder& tree, const QString& aircraft)
{
    xmlNode* root = made(xmlNewDocNode(tree.doc(), nullptr, xmlName("Aircraft"), nullptr));
    xmlDocSetRootElement(tree.doc(), root);
    tree.attribute(root, "name", aircraft, QStringLiteral("the aircraft name"));
    tree.attribute(root, "version", "1.3");
    made(xmlCreateIntSubset(tree.doc(), xmlName("Aircraft"), nullptr, xmlName(dtdFileName)));
    return root;
}

// The skeleton parse is also the test that the definition is at hand.
bool skeletonValidates(xmlDoc* skeleton, const QString& applicationFolder)
{
    const BufferPtr bytes = serialised(skeleton, "");
    const libxml::ParseResult parsed =
        libxml::parse(QByteArray(reinterpret_cast<const char*>(xmlBufferContent(bytes.get())),
                                 xmlBufferLength(bytes.get())),
                      libxml::folderUrl(applicationFolder));
    return parsed.doc && parsed.validated;
}

QString itemPlace(const Checklist& checklist, const Checkitem& item, const char* field)
{
    return QStringLiteral("the %1 of check item %2 of checklist \"%3\"")
        .arg(QLatin1String(field))
        .arg(item.zorder + 1)
        .arg(checklist.key);
}

void addPrologue(TreeBuilder& tree, xmlNode* root, const Prologue& prologue)
{
    if (prologue.Author.isEmpty() && prologue.Description.isEmpty())
        return;
    xmlNode* element = tree.element(root, "Prologue");
    tree.attribute(element, "version", "1.3");
    if (!prologue.Author.isEmpty()) {
        xmlNode* author = tree.element(element, "Author");
        tree.attribute(author, "version", "1.3");
        tree.textElement(author, "Name", prologue.Author, QStringLiteral("the author's name"));
        if (!prologue.eMail.isEmpty())
            tree.textElement(author, "e-mail", prologue.eMail, QStringLiteral("the author's e-mail address"));
    }
    if (!prologue.Description.isEmpty())
        tree.textElement(element, "Description", prologue.Description, QStringLiteral("the description"));
}

void addItem(TreeBuilder& tree, xmlNode* parent, const Checklist& checklist, const Checkitem& item)
{
    const auto place = [&](const char* field) {
        return [&, field] { return itemPlace(checklist, item, field); };
    };
    xmlNode* element = tree.element(parent, "CheckItem");
    tree.attribute(element, "version", "1.3");
    switch (item.kind) {
    case CheckitemKind::Link:
        tree.textElement(element, "Link", item.challenge, place("link"));
        break;
    case CheckitemKind::Pause:
        tree.textElement(element, "Pause", item.response, place("condition"));
        break;
    case CheckitemKind::Query:
        tree.textElement(element, "Query", item.challenge, place("condition"));
        tree.textElement(element, "Response", item.response, place("line break"));
        break;
    case CheckitemKind::Break:
        tree.textElement(element, "Break", item.challenge, place("line break"));
        break;
    case CheckitemKind::CR:
    default: // a kind code outside 0 to 4 is stored as a challenge and response
        tree.textElement(element, "Challenge", item.challenge, place("challenge"));
        tree.textElement(element, "Response", item.response, place("response"));
        break;
    }
    if (!item.sound.isEmpty())
        tree.textElement(element, "SoundFile", item.sound, place("sound"));
    if (!item.notes.isEmpty())
        tree.textElement(element, "Notes", item.notes, place("notes"));
}

// A checklist without items or sound is an empty element.
void addChecklists(TreeBuilder& tree, xmlNode* root, const Checklists& document)
{
    if (document.Count() > maxElementCount)
        throw Unsavable{QStringLiteral("The checklist cannot be saved: it holds more than %1 checklists.")
                            .arg(maxElementCount)};
    for (const Checklist* checklist : document.inZorder()) {
        xmlNode* element = tree.element(root, "Checklist");
        tree.attribute(element, "name", checklist->key,
                       [&] { return QStringLiteral("the name of checklist %1").arg(checklist->zorder + 1); });
        tree.attribute(element, "version", "1.3");
        if (checklist->separator)
            tree.attribute(element, "separator", "yes");
        if (checklist->items) {
            if (checklist->items->Count() > maxElementCount)
                throw Unsavable{
                    QStringLiteral("The checklist cannot be saved: checklist \"%1\" holds more than %2 "
                                   "check items.")
                        .arg(checklist->key)
                        .arg(maxElementCount)};
            for (const Checkitem* item : checklist->items->inZorder())
                addItem(tree, element, *checklist, *item);
        }
        if (!checklist->sound.isEmpty())
            tree.textElement(element, "SoundFile", checklist->sound, [&] {
                return QStringLiteral("the sound of checklist \"%1\"").arg(checklist->key);
            });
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

// The header comment before the document type.
void addComment(TreeBuilder& tree, const QString& aircraft, const Prologue& prologue, const QDate& date)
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
    xmlNode* node = made(xmlNewDocComment(tree.doc(), reinterpret_cast<const xmlChar*>(comment.constData())));
    xmlAddPrevSibling(reinterpret_cast<xmlNode*>(xmlGetIntSubset(tree.doc())), node);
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
    BufferPtr bytes;
    try {
        TreeBuilder tree;
        // The name goes into the skeleton; a character XML cannot hold must not pass for a
        // missing definition.
        xmlNode* root = addRoot(tree, aircraft);
        if (!skeletonValidates(tree.doc(), applicationFolder))
            return SaveResult{SaveStatus::DtdMissing, QString::fromLatin1(dtdMissingMessage)};
        addComment(tree, aircraft, prologue, date);
        addPrologue(tree, root, prologue);
        addChecklists(tree, root, document);
        // The declaration of every checklist file, which names no encoding.
        bytes = serialised(tree.doc(), "<?xml version=\"1.0\"?>\n");
        if (xmlBufferLength(bytes.get()) > maxXmlFileSize)
            refuseFileSize();
    } catch (const Unsavable& unsavable) {
        return SaveResult{SaveStatus::Failed, unsavable.message};
    } catch (const OutOfMemory&) {
        return writeFailure(path, QStringLiteral("Out of memory."));
    }
    const QByteArrayView file(xmlBufferContent(bytes.get()), xmlBufferLength(bytes.get()));
    if (const QString failed = saveFileAtomically(path, file); !failed.isEmpty())
        return writeFailure(path, failed);
    return SaveResult{};
}
