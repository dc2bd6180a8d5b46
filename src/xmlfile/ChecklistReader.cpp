#include "xmlfile/ChecklistReader.h"

#include "model/FixedTexts.h"
#include "model/SharedTexts.h"
#include "xmlfile/ElementContent.h"
#include "xmlfile/ItemText.h"
#include "xmlfile/LibXml.h"

#include <libxml/tree.h>
#include <libxml/xmlreader.h>

#include <cstring>
#include <string_view>
#include <utility>

namespace {

// Items try up to eight names per child: the first character turns most of them away.
bool isElement(const xmlNode* node, std::string_view name)
{
    if (node->type != XML_ELEMENT_NODE || !node->name)
        return false;
    const auto* own = reinterpret_cast<const char*>(node->name);
    return own[0] == name[0] && std::strncmp(own, name.data(), name.size()) == 0 && own[name.size()] == '\0';
}

QString elementName(const xmlNode* node)
{
    return libxml::toQString(node->name);
}

// Thrown when the stream stops on a problem of the parser's, which the stream keeps.
struct Stopped
{
};

// Builds the document as the stream passes the file: a checklist when its start tag is read,
// each of its items whole, anything else below the root whole. The stream frees what it has
// passed, so that only the current item's subtree exists, not the whole tree. The steps of each
// generation see element children only, with entity references seen through as the validator
// saw them, and with a budget for entity text.
class Reader : private libxml::ElementContent
{
public:
    explicit Reader(libxml::DocumentStream& stream)
        : ElementContent(stream), m_document(std::make_unique<Checklists>())
    {
    }

    ReadResult read()
    {
        std::optional<LoadError> failure;
        try {
            readAircraft();
        } catch (const libxml::ReadFailure& found) {
            failure = found.error;
        } catch (const Stopped&) {
        }
        // Read to the end in any case: a parser error later in the file comes before what the
        // reading steps found earlier.
        m_stream.finish();
        if (m_stream.problem())
            return Refused{*m_stream.problem()};
        if (failure)
            return Refused{*failure};
        return ChecklistFile{std::move(m_document), m_author};
    }

private:
    void readAircraft()
    {
        while (m_stream.nodeType() != XML_READER_TYPE_ELEMENT)
            if (!m_stream.read())
                throw Stopped{};
        xmlNode* root = m_stream.node();
        setDocument(m_stream.document());
        m_validated = m_stream.validated();
        if (!isElement(root, "Aircraft"))
            return;
        const std::optional<QString> version = attribute(root, "version");
        if (version && *version != QLatin1String("1.2") && *version != QLatin1String("1.3"))
            return;
        m_document->aircraft = requiredAttribute(root, "name");
        if (!version)
            readUnversioned();
        else if (*version == QLatin1String("1.2"))
            readVersion12();
        else
            readVersion13();
    }

    // Unversioned files: CheckList elements whose CheckItem texts hold challenge and response in one.
    void readUnversioned()
    {
        readChecklists(
            [this](xmlNode* node) {
                return isElement(node, "CheckList") ? &addChecklist(node, false) : nullptr;
            },
            [this](Checklist& checklist, xmlNode* node) {
                if (isElement(node, "CheckItem"))
                    addItemText(checklist, node);
            },
            [](xmlNode*) {});
    }

    // Version 1.2: a prologue with the author, a sound file per checklist, and items whose texts
    // are elements of their own or, as before, one text.
    void readVersion12()
    {
        readChecklists(
            [this](xmlNode* node) {
                return isElement(node, "Checklist") ? &addChecklist(node, false) : nullptr;
            },
            [this](Checklist& checklist, xmlNode* node) {
                if (isElement(node, "SoundFile"))
                    checklist.sound = text(node);
                else if (isElement(node, "CheckItem") && hasElementChild(node))
                    readItem12(checklist, node);
                else if (isElement(node, "CheckItem"))
                    addItemText(checklist, node);
            },
            [this](xmlNode* node) {
                if (isElement(node, "Prologue"))
                    readPrologue12(node);
            });
    }

    // Version 1.3: items of five kinds, separators, and elements of another version passed over.
    void readVersion13()
    {
        readChecklists(
            [this](xmlNode* node) -> Checklist* {
                if (!isElement(node, "Checklist") || !isVersion13(node))
                    return nullptr;
                return &addChecklist(node, attribute(node, "separator") == QLatin1String("yes"));
            },
            [this](Checklist& checklist, xmlNode* node) {
                if (isElement(node, "SoundFile"))
                    checklist.sound = text(node);
                else if (isElement(node, "CheckItem") && isVersion13(node))
                    readItem13(checklist, node);
            },
            [this](xmlNode* node) {
                if (isElement(node, "Prologue") && isVersion13(node))
                    readPrologue13(node);
            });
    }

    // The root's children as the stream passes them: a checklist item by item, anything else
    // whole. What an entity reference stands for is read from the entity, whole.
    // `openChecklist` adds the checklist an element stands for, or returns null.
    template <class Open, class ChecklistChild, class OtherChild>
    void readChecklists(const Open& openChecklist, const ChecklistChild& checklistChild,
                        const OtherChild& otherChild)
    {
        xmlNode* root = m_stream.node();
        const auto readWhole = [&](xmlNode* node) {
            if (Checklist* checklist = openChecklist(node))
                forEachElement(node, [&](xmlNode* child) { checklistChild(*checklist, child); });
            else
                otherChild(node);
        };
        streamChildren([&](xmlNode* node) {
            if (node->type != XML_ELEMENT_NODE) {
                visitChild(node, root, 0, readWhole);
            } else if (Checklist* checklist = openChecklist(node)) {
                streamChildren([&](xmlNode* child) {
                    visitChild(child->type == XML_ELEMENT_NODE ? expanded() : child, node, 0,
                               [&](xmlNode* element) { checklistChild(*checklist, element); });
                });
            } else {
                otherChild(expanded());
            }
        });
    }

    // Calls `visit` with each child element or entity reference of the element the stream
    // stands on, the stream standing on that child.
    template <class Visit> void streamChildren(const Visit& visit)
    {
        const int depth = m_stream.depth();
        if (m_stream.isEmptyElement())
            return;
        bool more = m_stream.read();
        while (more && m_stream.depth() > depth) {
            const int type = m_stream.nodeType();
            if (m_stream.depth() == depth + 1 &&
                (type == XML_READER_TYPE_ELEMENT || type == XML_READER_TYPE_ENTITY_REFERENCE)) {
                visit(m_stream.node());
                // On the child still, or on its end tag once its children were read.
                more = m_stream.nodeType() == XML_READER_TYPE_ELEMENT ? m_stream.skip() : m_stream.read();
            } else {
                more = m_stream.read();
            }
        }
        if (!more)
            throw Stopped{};
    }

    xmlNode* expanded()
    {
        xmlNode* node = m_stream.expand();
        if (!node)
            throw Stopped{};
        return node;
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

    // Asked of every item; a plain value is compared where it stands.
    bool isVersion13(xmlNode* element)
    {
        const xmlAttr* found = xmlHasNsProp(element, reinterpret_cast<const xmlChar*>("version"), nullptr);
        if (found && found->type == XML_ATTRIBUTE_NODE)
            if (const xmlNode* only = singleText(reinterpret_cast<const xmlNode*>(found)))
                return qstrcmp(reinterpret_cast<const char*>(only->content), "1.3") == 0;
        return requiredAttribute(element, "version") == QLatin1String("1.3");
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
        Checkitem& item =
            items.add(Checkitems::keyFor(ordinal), challenge, m_texts.share(response), sound, notes, kind);
        item.zorder = static_cast<qint16>(ordinal);
        return item;
    }

    void addItemText(Checklist& checklist, xmlNode* element)
    {
        const ItemText parsed = parseItemText(text(element));
        addItem(checklist, element, parsed.challenge, parsed.response, QString(), QString(),
                CheckitemKind::CR);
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
                response = FixedText::string(FixedText::linkResponse);
                kind = CheckitemKind::Link;
            } else if (isElement(node, "Pause")) {
                response = text(node);
                challenge = FixedText::string(FixedText::pauseChallenge);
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

    bool m_validated = false;
    std::unique_ptr<Checklists> m_document;
    AuthorFields m_author;
    SharedTexts m_texts;
};

} // namespace

void AuthorFields::applyTo(Prologue& prologue) const
{
    if (Author)
        prologue.Author = *Author;
    if (eMail)
        prologue.eMail = *eMail;
    if (Description)
        prologue.Description = *Description;
}

ReadResult readChecklistFile(const QString& path, const QString& applicationFolder)
{
    libxml::DocumentStream stream(path, applicationFolder);
    return Reader(stream).read();
}

QString loadErrorMessage(const LoadError& error)
{
    return error.reason + QLatin1String("\r\n") +
           QStringLiteral("(Line = %1, Position = %2)").arg(error.line).arg(error.position);
}
