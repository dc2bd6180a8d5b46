#include "xmlfile/DeclarationPass.h"

#include "xmlfile/InputGuard.h"
#include "xmlfile/LibXml.h"
#include "xmlfile/LibXmlPass.h"
#include "xmlfile/LoadMessages.h"

#include <libxml/SAX2.h>
#include <libxml/entities.h>
#include <libxml/parser.h>

#include <QHash>

namespace libxml {
namespace {

// Checklist13.dtd holds 24 declarations, and a file adds none or a few entities for repeated
// texts; libxml2 2.9 takes seconds for a few hundred thousand.
constexpr int maxDeclarations = 4096;
// libxml2 builds an automaton for each content model in time that grows with the cube of its
// size: 600 parts take seconds. Checklist13.dtd's largest, CheckItem's, has 17.
constexpr int maxParticlesPerModel = 64;
constexpr int maxParticles = 1024;

int particles(const xmlElementContent* content)
{
    // Iterative along the second branch: a long sequence nests there, one level per part.
    int count = 0;
    for (; content; content = content->c2) {
        ++count;
        if (content->c1)
            count += particles(content->c1);
        if (count > maxParticles)
            break;
    }
    return count;
}

// The declarations of the document type, internal subset and external, read before the text
// itself: libxml2 pays for some of them far more than in proportion, and an external entity is
// refused where it is declared, before anything could load it. libxml2's own SAX2 handlers
// build the declarations; ours count and check each first. The pass ends at the root's start
// tag.
class DeclarationPass final : public Pass
{
public:
    using Pass::Pass;

    // Reads `text` up to the root's start tag.
    void run(const QByteArray& text)
    {
        xmlSAXHandler sax;
        xmlSAXVersion(&sax, 2);
        sax.serror = onStructuredError;
        sax.internalSubset = onInternalSubset;
        sax.externalSubset = onExternalSubset;
        sax.entityDecl = onEntityDecl;
        sax.unparsedEntityDecl = onUnparsedEntityDecl;
        sax.attributeDecl = onAttributeDecl;
        sax.elementDecl = onElementDecl;
        sax.notationDecl = onNotationDecl;
        sax.startElementNs = onStartElementNs;
        ParserCtxtPtr ctxt(xmlCreatePushParserCtxt(&sax, nullptr, nullptr, 0, url().constData()));
        if (!ctxt) {
            record(XML_ERR_FATAL, LoadError{QStringLiteral("Out of memory."), 0, 0});
            return;
        }
        xmlCtxtUseOptions(ctxt.get(), parseOptions);
        m_ctxt = ctxt.get();
        PassScope scope(*this);
        // All at once: a parser given pieces looks for the end of the internal subset afresh in
        // each, and takes a long one for markup that is too long.
        xmlParseChunk(m_ctxt, text.constData(), static_cast<int>(text.size()), 1);
        m_ctxt = nullptr;
    }

    bool hasDocumentType() const { return m_hasDocumentType; }

protected:
    std::pair<int, int> documentPlace() const override
    {
        if (m_external)
            return m_beforeExternal;
        return {xmlSAX2GetLineNumber(m_ctxt), xmlSAX2GetColumnNumber(m_ctxt)};
    }
    xmlDoc* document() const override { return m_doc; }
    // The pass ends at the root's start tag: one that reaches the end of the text found none.
    std::optional<LoadError> atDocumentEnd(const xmlError& error) const override
    {
        if (error.code != XML_ERR_DOCUMENT_EMPTY && error.code != XML_ERR_DOCUMENT_END)
            return std::nullopt;
        return LoadError{noChecklistElement(), error.line, qMax(error.int2, 1)};
    }
    void loaded(const char* url) override { m_externalUrl = url; }
    void stop() override
    {
        m_stopped = true;
        if (m_ctxt)
            xmlStopParser(m_ctxt);
    }

private:
    static DeclarationPass& pass() { return *static_cast<DeclarationPass*>(Pass::current()); }

    // Refuses at the declaration just read, which may stand in the external subset.
    void refuseHere(void* ctx, const QString& reason)
    {
        record(XML_ERR_FATAL, placed(reason, m_external ? m_externalUrl.constData() : url().constData(),
                                     xmlSAX2GetLineNumber(ctx), xmlSAX2GetColumnNumber(ctx)));
        stop();
    }

    bool tooManyDeclarations(void* ctx)
    {
        if (++m_declarations <= maxDeclarations)
            return false;
        refuseHere(ctx,
                   QStringLiteral("The document type holds more than %1 declarations.").arg(maxDeclarations));
        return true;
    }

    void refuseExternalEntity(void* ctx, const xmlChar* name)
    {
        refuseHere(ctx, QStringLiteral("The external entity \"%1\" is not allowed in a checklist file.")
                            .arg(toQString(name)));
    }

    static void onInternalSubset(void* ctx, const xmlChar* name, const xmlChar* publicId,
                                 const xmlChar* systemId)
    {
        pass().m_hasDocumentType = true;
        xmlSAX2InternalSubset(ctx, name, publicId, systemId);
    }

    static void onExternalSubset(void* ctx, const xmlChar* name, const xmlChar* publicId,
                                 const xmlChar* systemId)
    {
        DeclarationPass& self = pass();
        self.m_beforeExternal = {xmlSAX2GetLineNumber(ctx), xmlSAX2GetColumnNumber(ctx)};
        self.m_external = true;
        xmlSAX2ExternalSubset(ctx, name, publicId, systemId);
        self.m_external = false;
    }

    // External entities would let a file pull any local file into the document (and onward
    // into a saved file); the document type itself still loads as the external subset.
    static void onEntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId,
                             const xmlChar* systemId, xmlChar* content)
    {
        DeclarationPass& self = pass();
        if (self.tooManyDeclarations(ctx))
            return;
        switch (type) {
        case XML_EXTERNAL_GENERAL_PARSED_ENTITY:
        case XML_EXTERNAL_GENERAL_UNPARSED_ENTITY:
        case XML_EXTERNAL_PARAMETER_ENTITY:
            self.refuseExternalEntity(ctx, name);
            return;
        default:
            break;
        }
        // The replacement text is parsed where it is referenced, with the same cost as in the file.
        if (type == XML_INTERNAL_GENERAL_ENTITY && content &&
            InputGuard::checkText(QByteArray(reinterpret_cast<const char*>(content)))) {
            self.refuseHere(ctx,
                            QStringLiteral("The entity \"%1\" holds an element with more than %2 attributes.")
                                .arg(toQString(name))
                                .arg(maxAttributes));
            return;
        }
        xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
        const xmlEntity* entity = type == XML_INTERNAL_PARAMETER_ENTITY ? xmlSAX2GetParameterEntity(ctx, name)
                                                                        : xmlSAX2GetEntity(ctx, name);
        if (entity && entity->doc)
            self.m_doc = entity->doc;
    }

    // Unparsed entities are external too; nothing in a checklist file has a use for them.
    static void onUnparsedEntityDecl(void* ctx, const xmlChar* name, const xmlChar*, const xmlChar*,
                                     const xmlChar*)
    {
        pass().refuseExternalEntity(ctx, name);
    }

    // Declared attributes with a default value are added to every element of their type, each
    // after the same pairwise duplicate check as the attributes in the file.
    static void onAttributeDecl(void* ctx, const xmlChar* element, const xmlChar* name, int type, int def,
                                const xmlChar* defaultValue, xmlEnumeration* values)
    {
        DeclarationPass& self = pass();
        if (self.tooManyDeclarations(ctx)) {
            xmlFreeEnumeration(values);
            return;
        }
        if (element &&
            ++self.m_declaredAttributes[QByteArray(reinterpret_cast<const char*>(element))] > maxAttributes) {
            xmlFreeEnumeration(values);
            self.refuseHere(
                ctx, QStringLiteral("The document type declares more than %1 attributes for element \"%2\".")
                         .arg(maxAttributes)
                         .arg(toQString(element)));
            return;
        }
        xmlSAX2AttributeDecl(ctx, element, name, type, def, defaultValue, values);
    }

    static void onElementDecl(void* ctx, const xmlChar* name, int type, xmlElementContent* content)
    {
        DeclarationPass& self = pass();
        if (self.tooManyDeclarations(ctx))
            return;
        const int parts = particles(content);
        self.m_particles += parts;
        if (parts > maxParticlesPerModel) {
            self.refuseHere(ctx, QStringLiteral("The content model of element \"%1\" has more than %2 parts.")
                                     .arg(toQString(name))
                                     .arg(maxParticlesPerModel));
            return;
        }
        if (self.m_particles > maxParticles) {
            self.refuseHere(
                ctx, QStringLiteral("The content models of the document type have more than %1 parts in all.")
                         .arg(maxParticles));
            return;
        }
        xmlSAX2ElementDecl(ctx, name, type, content);
    }

    static void onNotationDecl(void* ctx, const xmlChar* name, const xmlChar* publicId,
                               const xmlChar* systemId)
    {
        if (!pass().tooManyDeclarations(ctx))
            xmlSAX2NotationDecl(ctx, name, publicId, systemId);
    }

    // The declarations are all read. libxml2 finds an entity that refers to itself only when it
    // has expanded it 40 deep, each level with every other reference it holds: a loop is
    // refused before anything is expanded.
    static void onStartElementNs(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*, int,
                                 const xmlChar**, int, int, const xmlChar**)
    {
        DeclarationPass& self = pass();
        if (hasEntityLoop(self.m_doc))
            self.refuseHere(ctx, entityLoop());
        else
            self.stop();
    }

    xmlParserCtxt* m_ctxt = nullptr;
    xmlDoc* m_doc = nullptr; // the document the declarations go into, once one is made
    bool m_stopped = false;
    bool m_hasDocumentType = false;
    bool m_external = false; // reading the external subset
    QByteArray m_externalUrl;
    std::pair<int, int> m_beforeExternal; // where the text stands while the external subset is read
    int m_declarations = 0;
    int m_particles = 0;
    QHash<QByteArray, int> m_declaredAttributes; // by element
};

} // namespace

Declarations readDeclarations(const QByteArray& text, const QByteArray& url, const QString& ownDefinitions)
{
    DeclarationPass pass(url, ownDefinitions);
    pass.run(text);
    return Declarations{pass.error(), pass.warning(), pass.hasDocumentType()};
}

} // namespace libxml
