#pragma once

#include "xmlfile/LibXml.h"
#include "xmlfile/LoadError.h"

#include <libxml/tree.h>

#include <QHash>
#include <QString>

#include <optional>

namespace libxml {

// Thrown by the reading steps and caught at the top: a reading problem that ends the load.
struct ReadFailure
{
    LoadError error;
};

// The content of the elements the stream hands out: their texts and attribute values and their
// element children, with entity references seen through as the validator saw them, and with a
// budget for the text that entities add.
class ElementContent
{
public:
    explicit ElementContent(DocumentStream& stream) : m_stream(stream) {}

    // The document the stream reads into, whose entities the references name.
    void setDocument(xmlDoc* doc) { m_doc = doc; }

    // Calls `visit` with `node` when it is an element, and with the elements of the entity it
    // refers to when it is a reference; `parent` holds it.
    template <class Visit> void visitChild(xmlNode* node, xmlNode* parent, int depth, const Visit& visit)
    {
        if (node->type == XML_ELEMENT_NODE)
            visit(node);
        else if (node->type == XML_ENTITY_REF_NODE)
            if (xmlNode* content = entityContent(node, parent, depth))
                forEachElement(content, visit, depth + 1);
    }

    // The same for each child of `parent`.
    template <class Visit> void forEachElement(xmlNode* parent, Visit visit, int depth = 0)
    {
        for (xmlNode* node = parent->children; node; node = node->next)
            visitChild(node, parent, depth, visit);
    }

    // The whole text content, exactly as it stands: never trimmed.
    QString text(xmlNode* element);
    // The attribute's value, the document type's default when it declares one; none when absent.
    std::optional<QString> attribute(xmlNode* element, const char* name);
    // Nearly every element and attribute holds one plain text node; it is read without
    // gathering, which halves what a load allocates.
    static const xmlNode* singleText(const xmlNode* parent);

    // Ends the load with `reason`, at the element `at`.
    [[noreturn]] void fail(const QString& reason, const xmlNode* at) const;

protected:
    DocumentStream& m_stream;

private:
    xmlNode* entityContent(xmlNode* reference, const xmlNode* context, int depth);
    static bool insideEntity(const xmlNode* node);
    qsizetype expandedLength(xmlEntity* entity, const xmlNode* context, int depth);
    qsizetype subtreeLength(xmlNode* parent, const xmlNode* context, int depth);
    void spend(qsizetype amount, const xmlNode* context);
    [[noreturn]] void failTooLong(const xmlNode* at) const;
    void appendText(xmlNode* parent, QByteArray& utf8, const xmlNode* context, int depth);

    xmlDoc* m_doc = nullptr;
    qsizetype m_expanded = 0;
    QHash<const xmlEntity*, qsizetype> m_expansions;
};

} // namespace libxml
