#include "xmlfile/ElementContent.h"

#include "model/Limits.h"

#include <libxml/entities.h>

namespace libxml {
namespace {

// Text that entity references may produce in all, on top of the file's own text. libxml2 stops
// exponential entity bombs while parsing; this stops one large entity referenced many times.
constexpr qsizetype maxExpandedText = 16 * 1024 * 1024;
constexpr int maxEntityDepth = 32;

} // namespace

// The node whose children are the entity's replacement. A reference in the file counts the
// whole expansion; the references inside an entity's text are part of that.
xmlNode* ElementContent::entityContent(xmlNode* reference, const xmlNode* context, int depth)
{
    if (depth >= maxEntityDepth)
        fail(QStringLiteral("Entity references are nested too deeply."), context);
    xmlEntity* entity = xmlGetDocEntity(m_doc, reference->name);
    if (!entity)
        return nullptr;
    if (!insideEntity(reference))
        spend(expandedLength(entity, context, 0), context);
    return reinterpret_cast<xmlNode*>(entity);
}

bool ElementContent::insideEntity(const xmlNode* node)
{
    for (const xmlNode* parent = node->parent; parent; parent = parent->parent)
        if (parent->type == XML_ENTITY_DECL)
            return true;
    return false;
}

// The text an entity stands for, its elements' texts and attribute values included; once
// per entity however often it is referenced.
qsizetype ElementContent::expandedLength(xmlEntity* entity, const xmlNode* context, int depth)
{
    if (const auto known = m_expansions.constFind(entity); known != m_expansions.cend())
        return *known;
    if (depth >= maxEntityDepth)
        fail(QStringLiteral("Entity references are nested too deeply."), context);
    m_expansions.insert(entity, 0); // a loop, which the parser refuses, adds nothing
    const qsizetype length = entity->children
                                 ? subtreeLength(reinterpret_cast<xmlNode*>(entity), context, depth)
                                 : qsizetype(entity->length);
    m_expansions.insert(entity, length);
    return length;
}

qsizetype ElementContent::subtreeLength(xmlNode* parent, const xmlNode* context, int depth)
{
    qsizetype length = 0;
    for (xmlNode* node = parent->children; node; node = node->next) {
        switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            length += node->content ? qstrlen(reinterpret_cast<const char*>(node->content)) : 0;
            break;
        case XML_ELEMENT_NODE:
            length += subtreeLength(node, context, depth);
            for (xmlAttr* attribute = node->properties; attribute; attribute = attribute->next)
                length += subtreeLength(reinterpret_cast<xmlNode*>(attribute), context, depth);
            break;
        case XML_ENTITY_REF_NODE:
            if (xmlEntity* nested = xmlGetDocEntity(m_doc, node->name))
                length += qMax<qsizetype>(expandedLength(nested, context, depth + 1), 1);
            break;
        default:
            break;
        }
    }
    return length;
}

void ElementContent::spend(qsizetype amount, const xmlNode* context)
{
    m_expanded += qMax<qsizetype>(amount, 1);
    if (m_expanded > maxExpandedText)
        fail(
            QStringLiteral("Entity references expand to more than %1 MB of text.").arg(maxExpandedText >> 20),
            context);
}

// The whole text content, exactly as it stands: never trimmed.
QString ElementContent::text(xmlNode* element)
{
    if (const xmlNode* only = singleText(element))
        return libxml::toQString(only->content);
    QByteArray utf8;
    appendText(element, utf8, element, 0);
    // libxml2 limits the texts of the file itself; one made of entity references could be
    // larger, and then the document would open but never save.
    if (utf8.size() > maxXmlTextBytes)
        failTooLong(element);
    return libxml::fromUtf8Text(utf8);
}

void ElementContent::failTooLong(const xmlNode* at) const
{
    fail(QStringLiteral("A text is longer than a checklist file can hold."), at);
}

// Nearly every element and attribute holds one plain text node; it is read without
// gathering, which halves what a load allocates.
const xmlNode* ElementContent::singleText(const xmlNode* parent)
{
    const xmlNode* only = parent->children;
    if (!only || only->next || !only->content)
        return nullptr;
    return only->type == XML_TEXT_NODE || only->type == XML_CDATA_SECTION_NODE ? only : nullptr;
}

void ElementContent::appendText(xmlNode* parent, QByteArray& utf8, const xmlNode* context, int depth)
{
    for (xmlNode* node = parent->children; node; node = node->next) {
        switch (node->type) {
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
            if (node->content) {
                const auto* content = reinterpret_cast<const char*>(node->content);
                utf8.append(content, qstrlen(content));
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
std::optional<QString> ElementContent::attribute(xmlNode* element, const char* name)
{
    xmlAttr* found = xmlHasNsProp(element, reinterpret_cast<const xmlChar*>(name), nullptr);
    if (!found)
        return std::nullopt;
    if (found->type == XML_ATTRIBUTE_DECL)
        return libxml::toQString(reinterpret_cast<xmlAttribute*>(found)->defaultValue);
    QString value;
    if (const xmlNode* only = singleText(reinterpret_cast<xmlNode*>(found))) {
        value = libxml::toQString(only->content);
    } else {
        QByteArray utf8;
        appendText(reinterpret_cast<xmlNode*>(found), utf8, element, 0);
        value = libxml::fromUtf8Text(utf8);
    }
    // As the writer writes it: quotes and line ends take more room than they do here.
    if (xmlAttributeBytes(value) > maxXmlAttributeBytes)
        failTooLong(element);
    return value;
}

void ElementContent::fail(const QString& reason, const xmlNode* at) const
{
    const auto [line, position] = m_stream.placeOf(at);
    throw ReadFailure{LoadError{reason, line, position}};
}

} // namespace libxml
