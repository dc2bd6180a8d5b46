/*
 * Walks a text a second time with a streaming reader, counting start tags until the wanted
 * element, then rebuilds that element one level deep as a detached node and hands it to
 * contentModelReason. The reader moves forward only, so the counting loop and the copying share
 * its position, and its document supplies the declarations.
 */
#include "xmlfile/ContentModelReason.h"

#include "xmlfile/LibXmlPass.h"

#include <libxml/xmlreader.h>

namespace libxml {
namespace {

// The element `second` stands on, with a copy of each child but no grandchild, checked.
QString shallowContentModelReason(xmlTextReaderPtr second)
{
    xmlNode* element = xmlTextReaderCurrentNode(second);
    xmlDoc* doc = element->doc;
    // By the name as written: the document type declares prefixed names as they stand.
    xmlNode* copy = xmlNewDocNode(doc, nullptr, xmlTextReaderConstName(second), nullptr);
    if (!copy)
        return QString();
    const int depth = xmlTextReaderDepth(second);
    // An empty tag such as <a/> has no end tag, so reading on would land on what follows it and
    // not on a child.
    bool more = !xmlTextReaderIsEmptyElement(second) && xmlTextReaderRead(second) == 1;
    while (more && xmlTextReaderDepth(second) > depth) {
        const xmlNode* child = xmlTextReaderCurrentNode(second);
        xmlNode* added = nullptr;
        switch (xmlTextReaderNodeType(second)) {
        case XML_READER_TYPE_ELEMENT:
            added = xmlNewDocNode(doc, nullptr, xmlTextReaderConstName(second), nullptr);
            break;
        case XML_READER_TYPE_TEXT:
        case XML_READER_TYPE_CDATA:
            // Only whether it is blank counts.
            added = xmlNewDocText(doc, reinterpret_cast<const xmlChar*>(xmlIsBlankNode(child) ? " " : "x"));
            break;
        case XML_READER_TYPE_ENTITY_REFERENCE:
            added = xmlNewReference(doc, child->name);
            break;
        default:
            break;
        }
        if (added)
            xmlAddChild(copy, added);
        // A child element is skipped with its whole subtree; the element's own end tag, back at
        // its depth, ends the loop.
        more = xmlTextReaderNodeType(second) == XML_READER_TYPE_ELEMENT ? xmlTextReaderNext(second) == 1
                                                                        : xmlTextReaderRead(second) == 1;
    }
    QString reason = contentModelReason(doc, copy);
    // The copy hangs in no tree, so freeing the reader would leave it behind; it goes while its
    // document still exists.
    xmlFreeNode(copy);
    return reason;
}

} // namespace

QString elementContentModelReason(const QByteArray& text, const QByteArray& url,
                                  const QString& ownDefinitions, qint64 ordinal, const QByteArray& name)
{
    QuietPass quiet(url, ownDefinitions);
    PassScope silence(quiet);
    xmlTextReaderPtr second =
        xmlReaderForMemory(text.constData(), static_cast<int>(text.size()), url.constData(), nullptr,
                           (parseOptions & ~XML_PARSE_DTDVALID) | XML_PARSE_COMPACT);
    if (!second)
        return QString();
    xmlTextReaderSetStructuredErrorHandler(second, onStructuredError, nullptr);
    QString reason;
    qint64 number = 0;
    // Counts from 1 in document order: in <a><b/><c/></a>, ordinal 3 is c.
    while (xmlTextReaderRead(second) == 1 && !quiet.error())
        if (xmlTextReaderNodeType(second) == XML_READER_TYPE_ELEMENT && ++number == ordinal) {
            // A different name at that number leaves the reason empty.
            if (qstrcmp(reinterpret_cast<const char*>(xmlTextReaderConstLocalName(second)), name) == 0)
                reason = shallowContentModelReason(second);
            break;
        }
    xmlFreeTextReader(second);
    return reason;
}

} // namespace libxml
