#pragma once

#include "model/Limits.h"
#include "xmlfile/LoadError.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// libxml2's global state while a pass runs over a text: the pass whose hooks get what the parser
// reports, the entity loader that reads only local files, and libxml2's silenced channels. All of
// it is set here and nowhere else.
namespace libxml {

// Never XML_PARSE_NOENT (it would substitute external entities) or XML_PARSE_HUGE (it turns off
// the entity-loop protection). BIG_LINES keeps text line numbers right beyond line 65535.
constexpr int parseOptions = XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID | XML_PARSE_NONET | XML_PARSE_BIG_LINES;

// libxml2 2.12 hands the structured error handler a const error.
#if LIBXML_VERSION >= 21200
using ReportedError = const xmlError*;
#else
using ReportedError = xmlError*;
#endif

struct ParserCtxtFree
{
    void operator()(xmlParserCtxt* ctxt) const
    {
        xmlCtxtReset(ctxt); // frees the document it built
        xmlFreeParserCtxt(ctxt);
    }
};
using ParserCtxtPtr = std::unique_ptr<xmlParserCtxt, ParserCtxtFree>;

// The largest file the parser reads, checklist or document type.
constexpr qint64 maxFileSize = maxXmlFileSize;

// One pass of libxml2 over the text, and what its hooks report. The entity loader is global and
// called without a way to pass our state; a pass runs on one thread, and the state is only set
// while it runs.
class Pass
{
public:
    Pass(QByteArray url, QString ownDefinitions)
        : m_url(std::move(url)), m_ownDefinitions(std::move(ownDefinitions))
    {
    }
    virtual ~Pass() = default;

    const QByteArray& url() const { return m_url; }
    // The folder of the document types the editor ships; empty: none.
    const QString& ownDefinitions() const { return m_ownDefinitions; }
    // The first fatal error, or else the first error: a file that is not even well-formed is
    // told so before what the validator found.
    const std::optional<LoadError>& error() const { return m_fatal ? m_fatal : m_error; }
    const std::optional<LoadError>& warning() const { return m_warning; }
    bool stopped() const { return m_fatal.has_value(); }

    void record(xmlErrorLevel level, LoadError error)
    {
        auto& slot = level == XML_ERR_WARNING ? m_warning : level == XML_ERR_ERROR ? m_error : m_fatal;
        if (!slot)
            slot = std::move(error);
    }

    // Errors inside the document type or an entity's text carry that input's own line; the
    // user needs the place in the file they opened, and the name of the other file.
    LoadError placed(QString reason, const char* file, int line, int column) const;

    // Our own refusal, at the place the parser has reached in the text: the pass ends there.
    void refuse(xmlParserCtxt* ctxt, const QString& reason);

    // The entity loader has read the input at `url`.
    virtual void loaded(const char*) {}

    // What libxml2 reports while the pass runs.
    void onError(const xmlError& error);

    // The pass that runs on this thread, if one does.
    static Pass* current();

protected:
    virtual std::pair<int, int> documentPlace() const = 0;
    virtual xmlDoc* document() const = 0;
    // Where the element's start tag begins in the file: its line and the position of its "<".
    virtual std::pair<int, int> nodePlace(const xmlNode*) const { return {0, 0}; }
    // What the parser calls the end of the text, told as this program tells it; none: as it is.
    virtual std::optional<LoadError> atDocumentEnd(const xmlError&) const { return std::nullopt; }
    // The content of `element` breaks its content model; the error just recorded says so.
    virtual void contentModelBroken(const xmlNode*) {}

    // Only the first error is told; after it libxml2 would read on through whatever the rest holds.
    virtual void stop() = 0;

private:
    QByteArray m_url;
    QString m_ownDefinitions;
    std::optional<LoadError> m_fatal;
    std::optional<LoadError> m_error;
    std::optional<LoadError> m_warning;
};

// Hands what libxml2 reports to the pass that runs; a reader's or SAX handler's error hook.
void onStructuredError(void*, ReportedError error);

// Installs a pass's state, the entity loader and silence while it runs.
class PassScope
{
public:
    explicit PassScope(Pass& pass);
    ~PassScope();
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    Pass* m_previousPass;
    xmlExternalEntityLoader m_previousLoader;
    xmlGenericErrorFunc m_previousGenericError;
    void* m_previousGenericContext;
};

// A pass whose errors nobody reads: a text read again that has been read before.
class QuietPass final : public Pass
{
public:
    using Pass::Pass;

protected:
    std::pair<int, int> documentPlace() const override { return {0, 0}; }
    xmlDoc* document() const override { return nullptr; }
    void stop() override {}
};

// What libxml2's own check of `element` and its children against the document type says of its
// content, in full: the content model expected and the children found.
QString contentModelReason(xmlDoc* doc, const xmlNode* element);

} // namespace libxml
