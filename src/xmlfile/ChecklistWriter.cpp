#include "xmlfile/ChecklistWriter.h"

#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/LibXml.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <optional>

namespace {

// A text that XML 1.0 cannot hold at all, even as a character reference, would make a file that
// never opens again; such a save is refused before anything is written.
struct Unsavable
{
    QString message;
};

bool isXmlChar(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD) ||
           (c >= 0x10000 && c <= 0x10FFFF);
}

void checkSavable(const QString& text, const QString& where)
{
    for (char32_t c : text.toUcs4())
        if (!isXmlChar(c))
            throw Unsavable{QStringLiteral("The character U+%1 in %2 cannot be stored in a checklist file.")
                                .arg(QString::number(static_cast<uint>(c), 16)
                                         .toUpper()
                                         .rightJustified(4, QLatin1Char('0')),
                                     where)};
}

// Attribute values of the skeleton: references for what would end or change the value.
QByteArray attributeEscaped(const QString& value)
{
    QByteArray out;
    for (char c : value.toUtf8()) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\t':
            out += "&#9;";
            break;
        case '\n':
            out += "&#10;";
            break;
        case '\r':
            out += "&#13;";
            break;
        default:
            out += c;
            break;
        }
    }
    return out;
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
    const QByteArray skeleton = "<!DOCTYPE Aircraft SYSTEM \"" + QByteArray(dtdFileName) +
                                "\"><Aircraft name=\"" + attributeEscaped(aircraft) +
                                "\" version=\"1.3\"></Aircraft>";
    const libxml::ParseResult parsed = libxml::parse(skeleton, libxml::folderUrl(applicationFolder));
    return parsed.doc && parsed.validated;
}

class TreeBuilder
{
public:
    explicit TreeBuilder(xmlDoc* doc) : m_doc(doc) {}

    xmlNode* element(xmlNode* parent, const char* name)
    {
        xmlNode* node = xmlNewDocNode(m_doc, nullptr, xmlName(name), nullptr);
        xmlAddChild(parent, node);
        return node;
    }

    // Text goes in as a text node, never as raw content: the serialiser escapes it then.
    xmlNode* textElement(xmlNode* parent, const char* name, const QString& text, const QString& where)
    {
        checkSavable(text, where);
        const QByteArray utf8 = text.toUtf8();
        return xmlNewTextChild(parent, nullptr, xmlName(name), libxml::xmlText(utf8));
    }

    void attribute(xmlNode* element, const char* name, const QString& value, const QString& where)
    {
        checkSavable(value, where);
        const QByteArray utf8 = value.toUtf8();
        xmlNewProp(element, xmlName(name), libxml::xmlText(utf8));
    }

    void attribute(xmlNode* element, const char* name, const char* value)
    {
        xmlNewProp(element, xmlName(name), reinterpret_cast<const xmlChar*>(value));
    }

private:
    static const xmlChar* xmlName(const char* name) { return reinterpret_cast<const xmlChar*>(name); }
    xmlDoc* m_doc;
};

QString itemPlace(const Checklist& checklist, const Checkitem& item, const char* field)
{
    return QStringLiteral("the %1 of check item %2 of checklist \"%3\"")
        .arg(QLatin1String(field))
        .arg(item.zorder + 1)
        .arg(checklist.key);
}

void writePrologue(TreeBuilder& tree, xmlNode* root, const Prologue& prologue)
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

void writeItem(TreeBuilder& tree, xmlNode* element, const Checklist& checklist, const Checkitem& item)
{
    const auto place = [&](const char* field) { return itemPlace(checklist, item, field); };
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

void writeItems(TreeBuilder& tree, xmlNode* element, const Checklist& checklist)
{
    if (!checklist.items)
        return;
    for (const Checkitem* item : checklist.items->inZorder()) {
        xmlNode* itemElement = tree.element(element, "CheckItem");
        tree.attribute(itemElement, "version", "1.3");
        writeItem(tree, itemElement, checklist, *item);
    }
}

void writeChecklists(TreeBuilder& tree, xmlNode* root, const Checklists& document)
{
    for (const Checklist* checklist : document.inZorder()) {
        xmlNode* element = tree.element(root, "Checklist");
        tree.attribute(element, "name", checklist->key,
                       QStringLiteral("the name of checklist %1").arg(checklist->zorder + 1));
        tree.attribute(element, "version", "1.3");
        if (checklist->separator)
            tree.attribute(element, "separator", "yes");
        writeItems(tree, element, *checklist);
        if (!checklist->sound.isEmpty())
            tree.textElement(element, "SoundFile", checklist->sound,
                             QStringLiteral("the sound of checklist \"%1\"").arg(checklist->key));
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

libxml::DocPtr buildDocument(const Checklists& document, const QString& aircraft, const Prologue& prologue,
                             const QDate& date)
{
    libxml::DocPtr doc(xmlNewDoc(reinterpret_cast<const xmlChar*>("1.0")));
    TreeBuilder tree(doc.get());

    xmlNode* root = xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("Aircraft"), nullptr);
    xmlDocSetRootElement(doc.get(), root);
    tree.attribute(root, "name", aircraft, QStringLiteral("the aircraft name"));
    tree.attribute(root, "version", "1.3");

    xmlDtd* dtd = xmlCreateIntSubset(doc.get(), reinterpret_cast<const xmlChar*>("Aircraft"), nullptr,
                                     reinterpret_cast<const xmlChar*>(dtdFileName));
    checkSavable(prologue.eMail, QStringLiteral("the author's e-mail address"));
    const QByteArray comment = headerComment(aircraft, prologue, date).toUtf8();
    xmlAddPrevSibling(reinterpret_cast<xmlNode*>(dtd), xmlNewDocComment(doc.get(), libxml::xmlText(comment)));

    writePrologue(tree, root, prologue);
    writeChecklists(tree, root, document);
    return doc;
}

struct Output
{
    QSaveFile* file;
    bool failed = false;
};

int writeToSaveFile(void* context, const char* buffer, int length)
{
    auto* output = static_cast<Output*>(context);
    if (output->file->write(buffer, length) != length) {
        output->failed = true;
        return -1;
    }
    return length;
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
    libxml::DocPtr doc;
    try {
        // The name goes into the skeleton; a character XML cannot hold must not pass for a
        // missing definition.
        checkSavable(aircraft, QStringLiteral("the aircraft name"));
        if (!skeletonValidates(aircraft, applicationFolder))
            return SaveResult{SaveStatus::DtdMissing, QString::fromLatin1(dtdMissingMessage)};
        doc = buildDocument(document, aircraft, prologue, date);
    } catch (const Unsavable& unsavable) {
        return SaveResult{SaveStatus::Failed, unsavable.message};
    }

    // QSaveFile replaces the target by renaming; over a device or pipe that would put a plain
    // file in its place.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeFailure(path, QStringLiteral("it is not a file"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(path, file.errorString());
    // libxml2 writes the declaration with an encoding once it is told UTF-8; ours names none.
    Output output{&file};
    const QByteArray declaration("<?xml version=\"1.0\"?>\n");
    if (file.write(declaration) != declaration.size())
        return writeFailure(path, file.errorString());
    xmlSaveCtxtPtr save = xmlSaveToIO(writeToSaveFile, nullptr, &output, "UTF-8", XML_SAVE_NO_DECL);
    if (!save)
        return writeFailure(path, QStringLiteral("Out of memory."));
    const long written = xmlSaveDoc(save, doc.get());
    const int closed = xmlSaveClose(save);
    if (written < 0 || closed < 0 || output.failed)
        return writeFailure(path, file.errorString());
    // commit() ignores a failure of the last buffered write and would put the cut-off file in
    // place of the old one; a full disk often shows only here.
    if (!file.flush() || !file.commit())
        return writeFailure(path, file.errorString());
    return SaveResult{};
}
