#include "xmlfile/ChecklistReader.h"

#include "xmlfile/ItemText.h"
#include "xmlfile/LibXml.h"

#include <libxml/entities.h>
#include <libxml/tree.h>

#include <QDir>

#include <climits>
#include <string_view>

namespace {

// Thrown by the walkers below and caught at the top: a reading problem that ends the load.
struct ReadFailure
{
    LoadError error;
};

// Text that entity references may produce in all, on top of the file's own text. libxml2 stops
// exponential entity bombs while parsing; this stops one large entity referenced many times.
constexpr qsizetype maxExpandedText = 16 * 1024 * 1024;
constexpr int maxEntityDepth = 32;

bool isElement(const xmlNode* node, std::string_view name)
{
    return node->type == XML_ELEMENT_NODE && node->name &&
           std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

int lineOf(const xmlNode* node)
{
    const long line = xmlGetLineNo(node);
    return line > 0 && line <= INT_MAX ? static_cast<int>(line) : 0;
}

QString elementName(const xmlNode* node)
{
    return libxml::toQString(node->name);
}

// Walks one document: the per-generation steps, over element children only (with entity
// references seen through, as the validator saw them) and with a budget for entity text.
class Reader
{
public:
    Reader(xmlDoc* doc, bool validated) : m_doc(doc), m_validated(validated) {}

    ReadResult read()
    {
        ReadResult result;
        result.document = std::make_unique<Checklists>();
        m_document = result.document.get();
        for (xmlNode* node = m_doc->children; node; node = node->next) {
            if (!isElement(node, "Aircraft"))
                continue;
            const std::optional<QString> version = attribute(node, "version");
            if (!version) {
                m_document->aircraft = requiredAttribute(node, "name");
                readUnversionedChecklists(node);
            } else if (*version == QLatin1String("1.2")) {
                m_document->aircraft = requiredAttribute(node, "name");
                readChecklists12(node);
            } else if (*version == QLatin1String("1.3")) {
                readAircraft13(node);
            }
        }
        result.author = m_author;
        return result;
    }

private:
    template <class Visit> void forEachElement(xmlNode* parent, Visit visit, int depth = 0)
    {
        for (xmlNode* node = parent->children; node; node = node->next) {
            if (node->type == XML_ELEMENT_NODE)
                visit(node);
            else if (node->type == XML_ENTITY_REF_NODE)
                if (xmlNode* content = entityContent(node, parent, depth))
                    forEachElement(content, visit, depth + 1);
        }
    }

    // The node whose children are the entity's replacement; counts that content as expanded.
    xmlNode* entityContent(xmlNode* reference, const xmlNode* context, int depth)
    {
        if (depth >= maxEntityDepth)
            fail(QStringLiteral("Entity references are nested too deeply."), context);
        xmlEntity* entity = xmlGetDocEntity(m_doc, reference->name);
        if (!entity)
            return nullptr;
        spend(entity->length, context);
        return reinterpret_cast<xmlNode*>(entity);
    }

    void spend(qsizetype amount, const xmlNode* context)
    {
        m_expanded += qMax<qsizetype>(amount, 1);
        if (m_expanded > maxExpandedText)
            fail(QStringLiteral("Entity references expand to more than %1 MB of text.")
                     .arg(maxExpandedText >> 20),
                 context);
    }

    // The whole text content, exactly as it stands: never trimmed.
    QString text(xmlNode* element)
    {
        if (const xmlNode* only = singleText(element))
            return libxml::toQString(only->content);
        QByteArray utf8;
        appendText(element, utf8, element, 0);
        return QString::fromUtf8(utf8);
    }

    // Nearly every element and attribute holds one plain text node; it is read without
    // gathering, which halves what a load allocates.
    static const xmlNode* singleText(const xmlNode* parent)
    {
        const xmlNode* only = parent->children;
        if (!only || only->next || !only->content)
            return nullptr;
        return only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE ? only : nullptr;
    }

    void appendText(xmlNode* parent, QByteArray& utf8, const xmlNode* context, int depth)
    {
        for (xmlNode* node = parent->children; node; node = node->next) {
            switch (node->type) {
            case XML_TEXT_NODE:
            case XML_CDATA_SECTION_NODE:
                if (node->content) {
                    const auto* content = reinterpret_cast<const char*>(node->content);
                    const qsizetype length = qstrlen(content);
                    if (depth > 0)
                        spend(length, context);
                    utf8.append(content, length);
                }
                break;
            case XML_ELEMENT_NODE:
                appendText(node, utf8, context, depth);
                break;
            case XML_ENTITY_REF_NODE:
                if (xmlNode* content = entityContent(node, context, depth))
                    appendText(content, utf8, context, depth + 1);
                break;
            default:
                break;
            }
        }
    }

    // The attribute's value, the document type's default when it declares one; none when absent.
    std::optional<QString> attribute(xmlNode* element, const char* name)
    {
        xmlAttr* found = xmlHasNsProp(element, reinterpret_cast<const xmlChar*>(name), nullptr);
        if (!found)
            return std::nullopt;
        if (found->type == XML_ATTRIBUTE_DECL)
            return libxml::toQString(reinterpret_cast<xmlAttribute*>(found)->defaultValue);
        if (const xmlNode* only = singleText(reinterpret_cast<xmlNode*>(found)))
            return libxml::toQString(only->content);
        QByteArray utf8;
        appendText(reinterpret_cast<xmlNode*>(found), utf8, element, 0);
        return QString::fromUtf8(utf8);
    }

    // Without a document type nothing guarantees the attributes the reader needs; a missing one
    // fails the load rather than silently dropping or renaming what the file holds.
    QString requiredAttribute(xmlNode* element, const char* name)
    {
        std::optional<QString> value = attribute(element, name);
        if (!value && !m_validated)
            fail(QStringLiteral("Element %1 does not carry attribute %2")
                     .arg(elementName(element), QString::fromLatin1(name)),
                 element);
        return value.value_or(QString());
    }

    bool isVersion13(xmlNode* element)
    {
        return requiredAttribute(element, "version") == QLatin1String("1.3");
    }

    [[noreturn]] void fail(const QString& reason, const xmlNode* at)
    {
        throw ReadFailure{LoadError{reason, lineOf(at), 0}};
    }

    Checklist& addChecklist(xmlNode* element, bool separator)
    {
        if (m_document->Count() >= maxElementCount)
            fail(QStringLiteral("The file holds more than %1 checklists.").arg(maxElementCount), element);
        Checklist& checklist =
            m_document->add(requiredAttribute(element, "name"), QString(), false, separator);
        checklist.zorder = static_cast<qint16>(m_document->Count() - 1);
        checklist.ensureItems();
        return checklist;
    }

    Checkitem& addItem(Checklist& checklist, xmlNode* element, const QString& challenge,
                       const QString& response, const QString& sound, const QString& notes,
                       CheckitemKind kind)
    {
        Checkitems& items = *checklist.items;
        if (items.Count() >= maxElementCount)
            fail(QStringLiteral("Checklist \"%1\" holds more than %2 check items.")
                     .arg(checklist.key)
                     .arg(maxElementCount),
                 element);
        const int ordinal = items.Count();
        Checkitem& item = items.add(QStringLiteral("CI") + QString::number(ordinal), challenge, response,
                                    sound, notes, kind);
        item.zorder = static_cast<qint16>(ordinal);
        return item;
    }

    void addItemText(Checklist& checklist, xmlNode* element)
    {
        const ItemText parsed = parseItemText(text(element));
        addItem(checklist, element, parsed.challenge, parsed.response, QString(), QString(),
                CheckitemKind::CR);
    }

    // Unversioned generation.

    void readUnversionedChecklists(xmlNode* aircraft)
    {
        forEachElement(aircraft, [this](xmlNode* node) {
            if (isElement(node, "CheckList"))
                readUnversionedItems(addChecklist(node, false), node);
        });
    }

    void readUnversionedItems(Checklist& checklist, xmlNode* element)
    {
        forEachElement(element, [&](xmlNode* node) {
            if (isElement(node, "CheckItem"))
                addItemText(checklist, node);
        });
    }

    // Version 1.2: no version below the root means anything, and the author block may stand
    // anywhere among the checklists.

    void readChecklists12(xmlNode* aircraft)
    {
        forEachElement(aircraft, [this](xmlNode* node) {
            if (isElement(node, "Checklist"))
                readChecklist12(addChecklist(node, false), node);
            else if (isElement(node, "Prologue"))
                readPrologue12(node);
        });
    }

    void readChecklist12(Checklist& checklist, xmlNode* element)
    {
        forEachElement(element, [&](xmlNode* node) {
            if (isElement(node, "SoundFile"))
                checklist.sound = text(node);
            else if (isElement(node, "CheckItem")) {
                if (hasElementChild(node))
                    readItem12(checklist, node);
                else
                    addItemText(checklist, node);
            }
        });
    }

    bool hasElementChild(xmlNode* element)
    {
        bool found = false;
        forEachElement(element, [&found](xmlNode*) { found = true; });
        return found;
    }

    void readItem12(Checklist& checklist, xmlNode* element)
    {
        QString challenge, response, sound, notes;
        forEachElement(element, [&](xmlNode* node) {
            if (isElement(node, "Challenge"))
                challenge = text(node);
            else if (isElement(node, "Response"))
                response = text(node);
            else if (isElement(node, "SoundFile"))
                sound = text(node);
            else if (isElement(node, "Notes"))
                notes = text(node);
        });
        addItem(checklist, element, challenge, response, sound, notes, CheckitemKind::CR);
    }

    void readPrologue12(xmlNode* element)
    {
        forEachElement(element, [this](xmlNode* node) {
            if (isElement(node, "Author"))
                readAuthor(node);
            else if (isElement(node, "Description"))
                m_author.Description = text(node);
        });
    }

    // The author's children read the same in 1.2 and 1.3.
    void readAuthor(xmlNode* element)
    {
        forEachElement(element, [this](xmlNode* node) {
            if (isElement(node, "Name"))
                m_author.Author = text(node);
            else if (isElement(node, "e-mail"))
                m_author.eMail = text(node);
        });
    }

    // Version 1.3: elements of another version are skipped.

    void readAircraft13(xmlNode* aircraft)
    {
        m_document->aircraft = requiredAttribute(aircraft, "name");
        forEachElement(aircraft, [this](xmlNode* node) {
            if (isElement(node, "Checklist") && isVersion13(node))
                readChecklist13(node);
            else if (isElement(node, "Prologue") && isVersion13(node))
                readPrologue13(node);
        });
    }

    void readChecklist13(xmlNode* element)
    {
        const bool separator = attribute(element, "separator") == QLatin1String("yes");
        Checklist& checklist = addChecklist(element, separator);
        forEachElement(element, [&](xmlNode* node) {
            if (isElement(node, "SoundFile"))
                checklist.sound = text(node);
            else if (isElement(node, "CheckItem") && isVersion13(node))
                readItem13(checklist, node);
        });
    }

    void readItem13(Checklist& checklist, xmlNode* element)
    {
        QString challenge, response, sound, notes;
        CheckitemKind kind = CheckitemKind::CR;
        forEachElement(element, [&](xmlNode* node) {
            if (isElement(node, "Challenge")) {
                challenge = text(node);
            } else if (isElement(node, "Response")) {
                response = text(node);
            } else if (isElement(node, "Link")) {
                challenge = text(node);
                response = QStringLiteral("COMPLETE");
                kind = CheckitemKind::Link;
            } else if (isElement(node, "Pause")) {
                response = text(node);
                challenge = QStringLiteral("STOP UNTIL");
                kind = CheckitemKind::Pause;
            } else if (isElement(node, "Query")) {
                challenge = text(node);
                kind = CheckitemKind::Query;
            } else if (isElement(node, "Break")) {
                challenge = text(node);
                response.clear();
                kind = CheckitemKind::Break;
            } else if (isElement(node, "SoundFile")) {
                sound = text(node);
            } else if (isElement(node, "Notes")) {
                notes = text(node);
            }
        });
        addItem(checklist, element, challenge, response, sound, notes, kind);
    }

    void readPrologue13(xmlNode* element)
    {
        forEachElement(element, [this](xmlNode* node) {
            if (isElement(node, "Author") && isVersion13(node))
                readAuthor(node);
            else if (isElement(node, "Description"))
                m_author.Description = text(node);
        });
    }

    xmlDoc* m_doc;
    bool m_validated;
    Checklists* m_document = nullptr;
    AuthorFields m_author;
    qsizetype m_expanded = 0;
};

} // namespace

void AuthorFields::applyTo(std::unique_ptr<Prologue>& prologue) const
{
    if (isEmpty())
        return;
    if (!prologue)
        prologue = std::make_unique<Prologue>();
    if (Author)
        prologue->Author = *Author;
    if (eMail)
        prologue->eMail = *eMail;
    if (Description)
        prologue->Description = *Description;
}

ReadResult readChecklistFile(const QString& path)
{
    ReadResult result;
    QByteArray contents;
    if (const QString problem = libxml::readLocalFile(path, contents); !problem.isEmpty()) {
        result.error = LoadError{QStringLiteral("The file \"%1\" could not be loaded: %2.")
                                     .arg(QDir::toNativeSeparators(path), problem)};
        return result;
    }
    libxml::ParseResult parsed = libxml::parse(contents, libxml::fileUrl(path));
    // The tree holds copies of everything; the file's bytes need not stay while it is read.
    contents = QByteArray();
    if (!parsed.doc) {
        result.error = LoadError{parsed.error.reason, parsed.error.line, parsed.error.position};
        return result;
    }
    try {
        return Reader(parsed.doc.get(), parsed.validated).read();
    } catch (const ReadFailure& failure) {
        result.error = failure.error;
        return result;
    }
}

QString loadErrorMessage(const LoadError& error)
{
    return error.reason + QLatin1Char('\n') +
           QStringLiteral("(Line = %1, Position = %2)").arg(error.line).arg(error.position);
}
