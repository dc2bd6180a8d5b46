#include "xmlfile/ChecklistWriter.h"

#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/LibXml.h"

#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringEncoder>

#include <algorithm>
#include <optional>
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

// Checks the UTF-16 code units in place, without converting the text. Surrogates pass: a pair
// is a character of the supplementary planes, which XML allows, and a lone one is written as "?".
template <class Where> void checkSavable(QStringView text, const Where& where)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool allowed =
            u >= 0x20 ? u < 0xFFFE : u == 0x9 || u == 0xA || u == 0xD; // U+FFFE, U+FFFF and controls are not
        if (!allowed)
            throw Unsavable{QStringLiteral("The character U+%1 in %2 cannot be stored in a checklist file.")
                                .arg(QString::number(static_cast<uint>(u), 16)
                                         .toUpper()
                                         .rightJustified(4, QLatin1Char('0')),
                                     placeOf(where))};
    }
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
    explicit TreeBuilder(xmlDoc* doc) : m_doc(doc)
    {
        // Element and attribute names are then shared by all nodes instead of copied into each.
        m_doc->dict = xmlDictCreate();
    }

    xmlNode* element(xmlNode* parent, const char* name)
    {
        xmlNode* node = xmlNewDocNode(m_doc, nullptr, xmlName(name), nullptr);
        xmlAddChild(parent, node);
        return node;
    }

    // Text goes in as a text node, never as raw content: the serialiser escapes it then.
    template <class Where>
    xmlNode* textElement(xmlNode* parent, const char* name, const QString& text, const Where& where)
    {
        checkSavable(text, where);
        return xmlNewTextChild(parent, nullptr, xmlName(name), utf8(text));
    }

    template <class Where>
    void attribute(xmlNode* element, const char* name, const QString& value, const Where& where)
    {
        checkSavable(value, where);
        xmlNewProp(element, xmlName(name), utf8(value));
    }

    void attribute(xmlNode* element, const char* name, const char* value)
    {
        xmlNewProp(element, xmlName(name), reinterpret_cast<const xmlChar*>(value));
    }

private:
    static const xmlChar* xmlName(const char* name) { return reinterpret_cast<const xmlChar*>(name); }

    // The text as UTF-8 in one buffer used for every text: libxml2 copies it anyway, and a
    // conversion of its own for each of the document's texts cost a good part of the save.
    const xmlChar* utf8(const QString& text)
    {
        if (std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); })) {
            m_utf8 = text.toUtf8(); // writes a lone surrogate as "?", which the encoder would not
        } else {
            m_utf8.resize(m_encoder.requiredSpace(text.size()));
            m_utf8.resize(m_encoder.appendToBuffer(m_utf8.data(), text) - m_utf8.constData());
        }
        return libxml::xmlText(m_utf8);
    }

    xmlDoc* m_doc;
    QStringEncoder m_encoder{QStringEncoder::Utf8, QStringEncoder::Flag::Stateless};
    QByteArray m_utf8;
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
    const auto place = [&](const char* field) {
        return [&, field] { return itemPlace(checklist, item, field); };
    };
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
                       [&] { return QStringLiteral("the name of checklist %1").arg(checklist->zorder + 1); });
        tree.attribute(element, "version", "1.3");
        if (checklist->separator)
            tree.attribute(element, "separator", "yes");
        writeItems(tree, element, *checklist);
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
