#include "xmlfile/ElementNumbers.h"

#include <libxml/xmlreader.h>

#include <algorithm>

namespace libxml {
namespace {

// The elements of the file below `parent`, as the reader would number them: an entity's
// elements are the entity's.
qint64 elementsBelow(const xmlNode* parent, const xmlNode* until, bool* found)
{
    qint64 count = 0;
    for (const xmlNode* node = parent->children; node; node = node->next) {
        if (node->type != XML_ELEMENT_NODE)
            continue;
        ++count;
        if (node == until) {
            *found = true;
            return count;
        }
        count += elementsBelow(node, until, found);
        if (found && *found)
            return count;
    }
    return count;
}

const xmlNode* nextInDocument(const xmlNode* node, bool intoChildren)
{
    if (intoChildren && node->type == XML_ELEMENT_NODE && node->children)
        return node->children;
    while (node && !node->next)
        node = node->parent;
    return node ? node->next : nullptr;
}

void collectBelow(const xmlNode* parent, std::vector<const xmlNode*>& elements)
{
    for (const xmlNode* node = parent->children; node; node = node->next)
        if (node->type == XML_ELEMENT_NODE) {
            elements.push_back(node);
            collectBelow(node, elements);
        }
}

} // namespace

// Numbers the elements of the file in document order, for their lines.
void ElementNumbers::landed()
{
    if (xmlTextReaderNodeType(reader) != XML_READER_TYPE_ELEMENT)
        return;
    ++ordinal;
    open.resize(static_cast<std::size_t>(xmlTextReaderDepth(reader)));
    open.push_back({xmlTextReaderCurrentNode(reader), ordinal});
}

// The number of `node` among the elements of the file. `standing`: the stream stands on the
// current node, whose subtree is whole; else libxml2 is reporting while the reader moves, and
// has freed what it passed.
qint64 ElementNumbers::ordinalOf(const xmlNode* node, bool standing) const
{
    for (const auto& [element, number] : open)
        if (element == node)
            return number;
    if (standing) {
        if (open.empty())
            return 0;
        const auto& [current, number] = open.back();
        bool found = false;
        const qint64 offset = elementsBelow(current, node, &found);
        return found ? number + offset : 0;
    }
    // Inside the subtree being skipped, numbered before the reader went through it; parents
    // are compared, never followed beyond the node's own.
    if (skipping) {
        for (const xmlNode* parent = node->parent; parent; parent = parent->parent)
            if (parent == skipping) {
                const auto at = std::find(skipped.begin(), skipped.end(), node);
                return at == skipped.end() ? 0 : skippedFrom + (at - skipped.begin()) + 1;
            }
    }
    return aheadOrdinal(node);
}

// The number of an element the parser has built ahead of the reader: the elements from the
// reader's node on in document order are all there, unread.
qint64 ElementNumbers::aheadOrdinal(const xmlNode* node) const
{
    const xmlNode* current = xmlTextReaderCurrentNode(reader);
    const bool onStartTag = current && current->type == XML_ELEMENT_NODE &&
                            xmlTextReaderNodeType(reader) == XML_READER_TYPE_ELEMENT;
    qint64 number = ordinal;
    const xmlNode* at = nullptr;
    if (!current)
        at = xmlDocGetRootElement(node->doc);
    else if (onStartTag && !open.empty() && open.back().first == current)
        at = nextInDocument(current, true); // counted; its children are not
    else if (onStartTag)
        at = current; // about to be handed out
    else
        at = nextInDocument(current, false);
    for (; at; at = nextInDocument(at, true)) {
        if (at->type != XML_ELEMENT_NODE)
            continue;
        ++number;
        if (at == node)
            return number;
    }
    return 0;
}

// The element of the file that stands for `node`: an element of an entity's text is told
// at the element that holds the first reference to the entity from the reader's node on.
const xmlNode* ElementNumbers::inFile(const xmlNode* node) const
{
    const xmlNode* entity = node;
    while (entity && entity->type != XML_ENTITY_DECL)
        entity = entity->parent;
    if (entity) {
        node = nullptr;
        const xmlNode* current = xmlTextReaderCurrentNode(reader);
        for (const xmlNode* at = current ? current : xmlDocGetRootElement(entity->doc); at;
             at = nextInDocument(at, true))
            if (at->type == XML_ENTITY_REF_NODE && at->children == entity) {
                node = at;
                break;
            }
    }
    while (node && node->type != XML_ELEMENT_NODE)
        node = node->parent;
    return node;
}

void ElementNumbers::beginSkip(const xmlNode* subtree)
{
    skipped.clear();
    collectBelow(subtree, skipped);
    skipping = subtree;
    skippedFrom = ordinal;
    ordinal += static_cast<qint64>(skipped.size());
}

void ElementNumbers::endSkip()
{
    skipping = nullptr;
}

} // namespace libxml
