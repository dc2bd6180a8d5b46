#include "xmlfile/LibXmlPass.h"

#include "fileio/BoundedFile.h"
#include "xmlfile/LibXml.h"
#include "xmlfile/LoadMessages.h"

#include <libxml/SAX2.h>
#include <libxml/valid.h>

#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include <tuple>

namespace libxml {
namespace {

thread_local Pass* currentPass = nullptr;

} // namespace

Pass* Pass::current()
{
    return currentPass;
}

void onStructuredError(void*, ReportedError error)
{
    if (currentPass && error)
        currentPass->onError(*error);
}

namespace {

// The editor's copy of the definition at `path` when none lies there and it is one the editor
// ships; empty otherwise.
QString shippedDefinition(const QString& path, const QString& ownDefinitions)
{
    const QFileInfo named(path);
    if (ownDefinitions.isEmpty() || named.exists())
        return QString();
    const QString name = named.fileName();
    if (name != QLatin1String("Checklist13.dtd") && name != QLatin1String("Checklist12.dtd"))
        return QString();
    const QFileInfo own(QDir(ownDefinitions).filePath(name));
    return own.isFile() ? own.filePath() : QString();
}

// Reads only regular local files, whole and bounded in size: no network, catalog, pipe or device
// (a FIFO or /dev/tty named as the document type would hang the program).
xmlParserInputPtr loadLocalEntity(const char* url, const char*, xmlParserCtxtPtr ctxt)
{
    Pass* pass = currentPass;
    if (!pass || !url)
        return nullptr;
    const QByteArray encoded(url);
    const QUrl parsed = QUrl::fromEncoded(encoded);
    QString path;
    if (parsed.isLocalFile())
        path = parsed.toLocalFile();
    else if (parsed.scheme().isEmpty() && QDir::isAbsolutePath(QString::fromUtf8(encoded)))
        path = QString::fromUtf8(encoded);
    if (path.isEmpty()) {
        pass->refuse(ctxt, QStringLiteral("\"%1\" is not a local file; only local files are read.")
                               .arg(QString::fromUtf8(encoded)));
        return nullptr;
    }
    // A file saved into a folder of its own names a definition that is not beside it; one the
    // editor ships is read from the editor's own copy. One that is beside it is the one used.
    QByteArray resolved = encoded;
    if (const QString own = shippedDefinition(path, pass->ownDefinitions()); !own.isEmpty()) {
        path = own;
        resolved = fileUrl(own);
    }
    const FileBytes data = readBoundedFile(path, maxFileSize);
    if (!data.ok()) {
        pass->refuse(ctxt, QStringLiteral("\"%1\" could not be loaded: %2.")
                               .arg(QDir::toNativeSeparators(path), data.error()));
        return nullptr;
    }
    xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateMem(
        data->constData(), static_cast<int>(data->size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // The resolved URL, so that the input's own relative references and messages name it.
    input->filename =
        reinterpret_cast<const char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(resolved.constData())));
    pass->loaded(resolved.constData());
    return input;
}

// Some failures, a failed encoding conversion among them, go to libxml2's global channel,
// which prints them; the pass's own handler has already recorded the error the user sees.
void discardGenericError(void*, const char*, ...) {}

} // namespace

PassScope::PassScope(Pass& pass)
    : m_previousPass(currentPass), m_previousLoader(xmlGetExternalEntityLoader()),
      m_previousGenericError(xmlGenericError), m_previousGenericContext(xmlGenericErrorContext)
{
    currentPass = &pass;
    xmlSetExternalEntityLoader(loadLocalEntity);
    xmlSetGenericErrorFunc(nullptr, discardGenericError);
}

PassScope::~PassScope()
{
    xmlSetGenericErrorFunc(m_previousGenericContext, m_previousGenericError);
    xmlSetExternalEntityLoader(m_previousLoader);
    currentPass = m_previousPass;
}

LoadError Pass::placed(QString reason, const char* file, int line, int column) const
{
    if (!file || qstrcmp(file, m_url) != 0) {
        if (file) {
            const QUrl url = QUrl::fromEncoded(QByteArray(file));
            const QString name = url.isLocalFile() ? url.toLocalFile() : QString::fromUtf8(file);
            reason += QStringLiteral(" (in %1, line %2)").arg(QDir::toNativeSeparators(name)).arg(line);
        }
        std::tie(line, column) = documentPlace();
    }
    return LoadError{reason, line, column};
}

void Pass::refuse(xmlParserCtxt* ctxt, const QString& reason)
{
    record(XML_ERR_FATAL,
           placed(reason, m_url.constData(), xmlSAX2GetLineNumber(ctxt), xmlSAX2GetColumnNumber(ctxt)));
    stop();
}

void Pass::onError(const xmlError& error)
{
    if (error.level == XML_ERR_NONE)
        return;
    // Only the first error of each level is told. libxml2 may raise tens of thousands more
    // (an entity's errors again at each reference), and each would be worked out in vain.
    if (m_fatal || (error.level == XML_ERR_ERROR && m_error) || (error.level == XML_ERR_WARNING && m_warning))
        return;
    if (std::optional<LoadError> own = atDocumentEnd(error)) {
        record(XML_ERR_FATAL, *own);
        stop();
        return;
    }
    const QString reason = plainReason(
        error, withoutTrailingNewline(QString::fromUtf8(error.message ? error.message : "")), document());
    LoadError found = placed(reason, error.file, error.line, error.int2);
    // The validator names the element but tells the place the parser has reached, which the
    // reader keeps ahead of the elements it hands out: the element's start tag is the place.
    if (error.domain == XML_FROM_VALID && error.node && error.file && qstrcmp(error.file, m_url) == 0) {
        const auto* node = static_cast<const xmlNode*>(error.node);
        if (const auto [line, position] = nodePlace(node); line > 0) {
            found.line = line;
            found.position = position;
        }
        // The streaming validator tells only "Misplaced X" or "Expecting more child".
        if (error.code == XML_DTD_CONTENT_MODEL && !reason.contains(QLatin1String(", expecting ")))
            contentModelBroken(node);
        else if (error.code == XML_DTD_CONTENT_MODEL)
            found.reason = shortened(reason, QString());
    }
    record(error.level, std::move(found));
    if (error.level == XML_ERR_FATAL)
        stop();
}

QString contentModelReason(xmlDoc* doc, const xmlNode* element)
{
    QString reason;
    const xmlStructuredErrorFunc previous = xmlStructuredError;
    void* const previousContext = xmlStructuredErrorContext;
    xmlSetStructuredErrorFunc(&reason, [](void* data, ReportedError error) {
        auto* found = static_cast<QString*>(data);
        if (error && error->code == XML_DTD_CONTENT_MODEL && found->isEmpty())
            *found = withoutTrailingNewline(QString::fromUtf8(error->message ? error->message : ""));
    });
    if (xmlValidCtxtPtr validation = xmlNewValidCtxt()) {
        xmlValidateOneElement(validation, doc, const_cast<xmlNode*>(element));
        xmlFreeValidCtxt(validation);
    }
    xmlSetStructuredErrorFunc(previousContext, previous);
    return reason;
}

} // namespace libxml
