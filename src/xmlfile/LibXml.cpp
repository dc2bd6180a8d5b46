#include "xmlfile/LibXml.h"

#include "xmlfile/InputGuard.h"

#include <libxml/SAX2.h>
#include <libxml/globals.h>
#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlversion.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QUrl>

#include <optional>

namespace libxml {
namespace {

// Never XML_PARSE_NOENT (it would substitute external entities) or XML_PARSE_HUGE (it turns off
// the entity-loop protection). BIG_LINES keeps element line numbers right beyond line 65535.
constexpr int parseOptions = XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID | XML_PARSE_NONET | XML_PARSE_BIG_LINES;

struct ParserCtxtFree
{
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};
using ParserCtxtPtr = std::unique_ptr<xmlParserCtxt, ParserCtxtFree>;

// What one parse collects through its callbacks.
struct ParseState
{
    xmlParserCtxt* ctxt = nullptr;
    startElementNsSAX2Func startElementNs = nullptr;
    endElementNsSAX2Func endElementNs = nullptr;
    startDocumentSAXFunc startDocument = nullptr;
    ElementListener* listener = nullptr;
    xmlParserInput* document = nullptr; // the parsed text's own input, not the definition's
    std::optional<LoadError> firstError;
    std::optional<LoadError> firstWarning;
    bool refused = false; // we stopped the parse ourselves
    // What the document type declares, bounded: libxml2 pays for each more than in proportion.
    int declarations = 0;
    int contentParticles = 0;
    QHash<QByteArray, int> declaredAttributes; // by element
};

// Checklist13.dtd holds 24 declarations, and a file adds none or a few entities for repeated
// texts; libxml2 2.9 takes seconds for a few hundred thousand.
constexpr int maxDeclarations = 4096;
// libxml2 builds an automaton for each content model in time that grows with the cube of its
// size: 600 parts take seconds. Checklist13.dtd's largest, CheckItem's, has 17.
constexpr int maxParticlesPerModel = 64;
constexpr int maxParticles = 1024;

// libxml2 calls the entity loader without a way to pass our state, and it is global; the parse
// runs on one thread and the state is only set while it runs.
thread_local ParseState* currentParse = nullptr;

QString withoutTrailingNewline(QString text)
{
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// While libxml2 reads the external subset it gives that its own input stack, so the text's own
// input is kept from the start of the document.
xmlParserInput* documentInput(xmlParserCtxt* ctxt)
{
    if (currentParse && currentParse->document)
        return currentParse->document;
    if (ctxt->inputNr > 0 && ctxt->inputTab[0])
        return ctxt->inputTab[0];
    return ctxt->input;
}

// Errors inside entity text or another file carry that input's own line; the user needs the
// place in the file they opened, and the name of the other file.
LoadError errorAt(xmlParserCtxt* ctxt, QString reason, const char* file, int line, int column)
{
    const xmlParserInput* document = ctxt ? documentInput(ctxt) : nullptr;
    const bool inDocument = file && document && document->filename && qstrcmp(file, document->filename) == 0;
    if (!inDocument && document) {
        if (file) {
            const QUrl url = QUrl::fromEncoded(QByteArray(file));
            const QString name = url.isLocalFile() ? url.toLocalFile() : QString::fromUtf8(file);
            reason += QStringLiteral(" (in %1, line %2)").arg(QDir::toNativeSeparators(name)).arg(line);
        }
        line = document->line;
        column = document->col;
    }
    return LoadError{reason, line, column};
}

void record(ParseState& state, xmlErrorLevel level, LoadError error)
{
    auto& slot = level == XML_ERR_WARNING ? state.firstWarning : state.firstError;
    if (!slot)
        slot = std::move(error);
}

// Our own refusal: recorded like a parser error at the current place, then the parse stops.
void refuse(ParseState& state, const QString& reason)
{
    xmlParserCtxt* ctxt = state.ctxt;
    const xmlParserInput* input = ctxt->input;
    record(state, XML_ERR_FATAL,
           errorAt(ctxt, reason, input ? input->filename : nullptr, input ? input->line : 0,
                   input ? input->col : 0));
    state.refused = true;
    xmlStopParser(ctxt);
}

// Whether an entity's replacement text refers to the entity again, directly or through others.
bool refersToItself(xmlDoc* doc, xmlEntity* entity, QSet<xmlEntity*>& open, QSet<xmlEntity*>& done)
{
    if (!entity || !entity->content || done.contains(entity))
        return false;
    if (open.contains(entity))
        return true;
    open.insert(entity);
    const QByteArray content(reinterpret_cast<const char*>(entity->content));
    for (qsizetype at = 0;
         (at = content.indexOf(entity->etype == XML_INTERNAL_PARAMETER_ENTITY ? '%' : '&', at)) >= 0;) {
        const qsizetype end = content.indexOf(';', at);
        if (end < 0)
            break;
        const QByteArray name = content.mid(at + 1, end - at - 1);
        at = end;
        if (name.startsWith('#'))
            continue;
        const auto* key = reinterpret_cast<const xmlChar*>(name.constData());
        xmlEntity* referenced = entity->etype == XML_INTERNAL_PARAMETER_ENTITY
                                    ? xmlGetParameterEntity(doc, key)
                                    : xmlGetDocEntity(doc, key);
        if (refersToItself(doc, referenced, open, done))
            return true;
    }
    open.remove(entity);
    done.insert(entity);
    return false;
}

bool hasEntityLoop(xmlDoc* doc)
{
    if (!doc)
        return false;
    QSet<xmlEntity*> open, done;
    bool found = false;
    for (xmlDtd* dtd : {doc->intSubset, doc->extSubset}) {
        if (!dtd)
            continue;
        for (void* table : {dtd->entities, dtd->pentities}) {
            if (!table)
                continue;
            struct Scan
            {
                xmlDoc* doc;
                QSet<xmlEntity*>* open;
                QSet<xmlEntity*>* done;
                bool* found;
            } scan{doc, &open, &done, &found};
            xmlHashScan(
                static_cast<xmlHashTable*>(table),
                [](void* payload, void* data, const xmlChar*) {
                    auto* s = static_cast<Scan*>(data);
                    if (!*s->found)
                        *s->found =
                            refersToItself(s->doc, static_cast<xmlEntity*>(payload), *s->open, *s->done);
                },
                &scan);
        }
    }
    return found;
}

// libxml2's wording where it would puzzle a user: the option it names is one the editor never
// sets, and it calls every runaway entity expansion a loop.
QString plainReason(const xmlError& error, const QString& reason, xmlDoc* doc)
{
    if (error.code == XML_ERR_ENTITY_LOOP)
        return hasEntityLoop(doc)
                   ? QStringLiteral("An entity refers to itself.")
                   : QStringLiteral("Entity references expand to far more text than the file holds.");
    if (reason.startsWith(QLatin1String("Excessive depth in document")))
        return QStringLiteral("Elements are nested more than %1 deep.").arg(xmlParserMaxDepth);
    if (reason.startsWith(QLatin1String("xmlParseElementChildrenContentDecl")))
        return QStringLiteral("A content model of the document type is nested too deeply.");
    if (reason == QLatin1String("xmlSAX2Characters: huge text node") ||
        reason == QLatin1String("AttValue length too long") ||
        reason == QLatin1String("entity value too long"))
        return QStringLiteral("A text or attribute value is longer than %1 bytes.").arg(XML_MAX_TEXT_LENGTH);
    if (reason.endsWith(QLatin1String("Huge input lookup")))
        return QStringLiteral("A comment, processing instruction, name or other piece of markup is longer "
                              "than %1 bytes.")
            .arg(XML_MAX_LOOKUP_LIMIT);
    if (reason.startsWith(QLatin1String("Name too long")))
        return QStringLiteral("A name is longer than %1 characters.").arg(XML_MAX_NAME_LENGTH);
    if (reason.contains(QLatin1String("XML_PARSE_HUGE")))
        return QStringLiteral("The file goes beyond a limit of the XML parser.");
    return reason;
}

// libxml2 2.12 hands the structured error handler a const error.
#if LIBXML_VERSION >= 21200
using ReportedError = const xmlError*;
#else
using ReportedError = xmlError*;
#endif

void onStructuredError(void*, ReportedError error)
{
    ParseState* state = currentParse;
    if (!state || !error || error->level == XML_ERR_NONE)
        return;
    const QString reason =
        plainReason(*error, withoutTrailingNewline(QString::fromUtf8(error->message ? error->message : "")),
                    state->ctxt ? state->ctxt->myDoc : nullptr);
    record(*state, error->level, errorAt(state->ctxt, reason, error->file, error->line, error->int2));
    // Only the first error is reported; after a fatal one libxml2 would read on regardless, through
    // whatever the rest of the file holds.
    if (error->level == XML_ERR_FATAL && state->ctxt && !state->refused) {
        state->refused = true;
        xmlStopParser(state->ctxt);
    }
}

bool tooManyDeclarations(ParseState& state)
{
    if (++state.declarations <= maxDeclarations)
        return false;
    refuse(state, QStringLiteral("The document type holds more than %1 declarations.").arg(maxDeclarations));
    return true;
}

void refuseExternalEntity(ParseState& state, const xmlChar* name)
{
    refuse(state, QStringLiteral("The external entity \"%1\" is not allowed in a checklist file.")
                      .arg(toQString(name)));
}

// External entities would let a file pull any local file into the document (and onward into a
// saved file); the document type itself still loads as the external subset.
void onEntityDecl(void* ctx, const xmlChar* name, int type, const xmlChar* publicId, const xmlChar* systemId,
                  xmlChar* content)
{
    ParseState* state = currentParse;
    if (state) {
        if (tooManyDeclarations(*state))
            return;
        // The replacement text is parsed where it is referenced, with the same cost as in the file.
        if (type == XML_INTERNAL_GENERAL_ENTITY && content)
            if (InputGuard::checkText(QByteArray(reinterpret_cast<const char*>(content)))) {
                refuse(*state,
                       QStringLiteral("The entity \"%1\" holds an element with more than %2 attributes.")
                           .arg(toQString(name))
                           .arg(maxAttributes));
                return;
            }
    }
    switch (type) {
    case XML_EXTERNAL_GENERAL_PARSED_ENTITY:
    case XML_EXTERNAL_GENERAL_UNPARSED_ENTITY:
    case XML_EXTERNAL_PARAMETER_ENTITY:
        if (state) {
            refuseExternalEntity(*state, name);
            return;
        }
        break;
    default:
        break;
    }
    xmlSAX2EntityDecl(ctx, name, type, publicId, systemId, content);
}

// Unparsed entities are external too; nothing in a checklist file has a use for them.
void onUnparsedEntityDecl(void* ctx, const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId,
                          const xmlChar* notationName)
{
    if (ParseState* state = currentParse)
        refuseExternalEntity(*state, name);
    else
        xmlSAX2UnparsedEntityDecl(ctx, name, publicId, systemId, notationName);
}

// Declared attributes with a default value are added to every element of their type, each after
// the same pairwise duplicate check as the attributes in the file.
void onAttributeDecl(void* ctx, const xmlChar* element, const xmlChar* name, int type, int def,
                     const xmlChar* defaultValue, xmlEnumeration* values)
{
    ParseState* state = currentParse;
    if (state && tooManyDeclarations(*state)) {
        xmlFreeEnumeration(values);
        return;
    }
    if (state && element &&
        ++state->declaredAttributes[QByteArray(reinterpret_cast<const char*>(element))] > maxAttributes) {
        xmlFreeEnumeration(values);
        refuse(*state,
               QStringLiteral("The document type declares more than %1 attributes for element \"%2\".")
                   .arg(maxAttributes)
                   .arg(toQString(element)));
        return;
    }
    xmlSAX2AttributeDecl(ctx, element, name, type, def, defaultValue, values);
}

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

void onElementDecl(void* ctx, const xmlChar* name, int type, xmlElementContent* content)
{
    ParseState* state = currentParse;
    if (state && tooManyDeclarations(*state))
        return;
    if (state) {
        const int parts = particles(content);
        state->contentParticles += parts;
        if (parts > maxParticlesPerModel || state->contentParticles > maxParticles) {
            refuse(*state,
                   parts > maxParticlesPerModel
                       ? QStringLiteral("The content model of element \"%1\" has more than %2 parts.")
                             .arg(toQString(name))
                             .arg(maxParticlesPerModel)
                       : QStringLiteral(
                             "The content models of the document type have more than %1 parts in all.")
                             .arg(maxParticles));
            return;
        }
    }
    xmlSAX2ElementDecl(ctx, name, type, content);
}

void onNotationDecl(void* ctx, const xmlChar* name, const xmlChar* publicId, const xmlChar* systemId)
{
    if (ParseState* state = currentParse; state && tooManyDeclarations(*state))
        return;
    xmlSAX2NotationDecl(ctx, name, publicId, systemId);
}

void onStartDocument(void* ctx)
{
    ParseState* state = currentParse;
    if (state)
        state->document = static_cast<xmlParserCtxt*>(ctx)->input;
    (state && state->startDocument ? state->startDocument : xmlSAX2StartDocument)(ctx);
}

// libxml2 would fail a file without a document type with "no DTD found"; such a file is read
// unvalidated. The first start tag is the earliest point at which that is known.
void onStartElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri,
                      int namespaceCount, const xmlChar** namespaces, int attributeCount, int defaultedCount,
                      const xmlChar** attributes)
{
    auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
    if (ctxt->myDoc && !ctxt->myDoc->intSubset)
        ctxt->validate = 0;
    ParseState* state = currentParse;
    (state && state->startElementNs ? state->startElementNs : xmlSAX2StartElementNs)(
        ctx, localname, prefix, uri, namespaceCount, namespaces, attributeCount, defaultedCount, attributes);
    // An entity's content is parsed with a context of its own; only the text's own elements count.
    if (state && state->listener && ctxt == state->ctxt && ctxt->node && ctxt->nodeNr > 0)
        state->listener->elementStarted(ctxt->node, ctxt->nodeNr, ctxt->input ? ctxt->input->line : 0);
}

void onEndElementNs(void* ctx, const xmlChar* localname, const xmlChar* prefix, const xmlChar* uri)
{
    auto* ctxt = static_cast<xmlParserCtxt*>(ctx);
    ParseState* state = currentParse;
    xmlNode* element = ctxt->node;
    const int depth = ctxt->nodeNr;
    (state && state->endElementNs ? state->endElementNs : xmlSAX2EndElementNs)(ctx, localname, prefix, uri);
    if (state && state->listener && ctxt == state->ctxt && element && ctxt->node != element)
        state->listener->elementEnded(element, depth);
}

// The file in pieces, bounded in size as a whole: it may grow while it is read.
struct FileSource
{
    QFile* file = nullptr;
    qint64 total = 0;
    QString problem;
    InputGuard guard;
};

int readPiece(void* context, char* buffer, int length)
{
    auto* source = static_cast<FileSource*>(context);
    // Zero would tell libxml2 that the file has ended: read on while the guard holds back all.
    for (;;) {
        const int held = source->guard.takeHeld(buffer);
        const qint64 n = source->file->read(buffer + held, length - held);
        if (n < 0) {
            source->problem = source->file->errorString();
            return -1;
        }
        source->total += n;
        if (source->total > maxFileSize) {
            source->problem = tooLargeProblem();
            return -1;
        }
        const int given = source->guard.feed(buffer, held + static_cast<int>(n), n == 0);
        if (source->guard.refusal())
            return -1;
        if (given > 0 || n == 0)
            return given;
    }
}

int closeNothing(void*)
{
    return 0; // the caller owns the file
}

// Reads only regular local files, whole and bounded in size: no network, catalog, pipe or device
// (a FIFO or /dev/tty named as the document type would hang the program).
xmlParserInputPtr loadLocalEntity(const char* url, const char*, xmlParserCtxtPtr ctxt)
{
    ParseState* state = currentParse;
    if (!state || ctxt != state->ctxt || !url)
        return nullptr;
    const QByteArray encoded(url);
    const QUrl parsed = QUrl::fromEncoded(encoded);
    QString path;
    if (parsed.isLocalFile())
        path = parsed.toLocalFile();
    else if (parsed.scheme().isEmpty() && QDir::isAbsolutePath(QString::fromUtf8(encoded)))
        path = QString::fromUtf8(encoded);
    if (path.isEmpty()) {
        refuse(*state, QStringLiteral("\"%1\" is not a local file; only local files are read.")
                           .arg(QString::fromUtf8(encoded)));
        return nullptr;
    }
    QByteArray data;
    const QString problem = readLocalFile(path, data);
    if (!problem.isEmpty()) {
        refuse(
            *state,
            QStringLiteral("\"%1\" could not be loaded: %2.").arg(QDir::toNativeSeparators(path), problem));
        return nullptr;
    }
    xmlParserInputBufferPtr buffer = xmlParserInputBufferCreateMem(
        data.constData(), static_cast<int>(data.size()), XML_CHAR_ENCODING_NONE);
    if (!buffer)
        return nullptr;
    xmlParserInputPtr input = xmlNewIOInputStream(ctxt, buffer, XML_CHAR_ENCODING_NONE);
    if (!input) {
        xmlFreeParserInputBuffer(buffer);
        return nullptr;
    }
    // The resolved URL, so that the input's own relative references and messages name it.
    input->filename = reinterpret_cast<const char*>(xmlStrdup(reinterpret_cast<const xmlChar*>(url)));
    return input;
}

// Some failures, a failed encoding conversion among them, go to libxml2's global channel,
// which prints them; the parse's own handler has already recorded the error the user sees.
void discardGenericError(void*, const char*, ...) {}

// Installs our state, entity loader and silence for the duration of one parse.
class ParseScope
{
public:
    explicit ParseScope(ParseState& state)
        : m_previousState(currentParse), m_previousLoader(xmlGetExternalEntityLoader()),
          m_previousGenericError(xmlGenericError), m_previousGenericContext(xmlGenericErrorContext)
    {
        currentParse = &state;
        xmlSetExternalEntityLoader(loadLocalEntity);
        xmlSetGenericErrorFunc(nullptr, discardGenericError);
    }
    ~ParseScope()
    {
        xmlSetGenericErrorFunc(m_previousGenericContext, m_previousGenericError);
        xmlSetExternalEntityLoader(m_previousLoader);
        currentParse = m_previousState;
    }
    ParseScope(const ParseScope&) = delete;
    ParseScope& operator=(const ParseScope&) = delete;

private:
    ParseState* m_previousState;
    xmlExternalEntityLoader m_previousLoader;
    xmlGenericErrorFunc m_previousGenericError;
    void* m_previousGenericContext;
};

} // namespace

QString tooLargeProblem()
{
    return QStringLiteral("it is larger than %1 MB").arg(maxFileSize >> 20);
}

QString openLocalFile(const QString& path, QFile& file)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("it does not exist");
    if (!info.isFile())
        return QStringLiteral("it is not a file");
    if (info.size() > maxFileSize)
        return tooLargeProblem();
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    return QString();
}

QString readLocalFile(const QString& path, QByteArray& contents)
{
    const QString tooLarge = tooLargeProblem();
    QFile file;
    if (const QString problem = openLocalFile(path, file); !problem.isEmpty())
        return problem;
    const qint64 size = file.size();
    // In pieces: the size on disk may be wrong (a growing file, /proc), and one read of the
    // largest size would allocate all of it every time.
    contents.clear();
    // Room for the size on disk at once: growing piece by piece copied a large file several times.
    contents.reserve(size);
    char piece[64 * 1024];
    for (qint64 n; (n = file.read(piece, sizeof piece)) > 0;) {
        contents.append(piece, n);
        if (contents.size() > maxFileSize)
            return tooLarge;
    }
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    return QString();
}

QByteArray fileUrl(const QString& path)
{
    // QUrl::toEncoded() leaves "[" and "]" as they are.
    return "file://" + QFile::encodeName(QFileInfo(path).absoluteFilePath()).toPercentEncoding("/");
}

QByteArray folderUrl(const QString& folder)
{
    QByteArray url = fileUrl(folder);
    if (!url.endsWith('/'))
        url += '/';
    return url;
}

namespace {

// One parse with our handlers; `read` runs libxml2's reading function on the prepared context.
template <class Read> ParseResult parseWith(ElementListener* listener, Read read)
{
    ParseResult result;
    xmlInitParser();
    ParserCtxtPtr ctxt(xmlNewParserCtxt());
    if (!ctxt || !ctxt->sax) {
        result.error = LoadError{QStringLiteral("Out of memory."), 0, 0};
        return result;
    }
    ParseState state;
    state.ctxt = ctxt.get();
    state.listener = listener;
    state.startElementNs = ctxt->sax->startElementNs;
    state.endElementNs = ctxt->sax->endElementNs;
    state.startDocument = ctxt->sax->startDocument;
    ctxt->sax->serror = onStructuredError;
    ctxt->sax->entityDecl = onEntityDecl;
    ctxt->sax->unparsedEntityDecl = onUnparsedEntityDecl;
    ctxt->sax->attributeDecl = onAttributeDecl;
    ctxt->sax->elementDecl = onElementDecl;
    ctxt->sax->notationDecl = onNotationDecl;
    ctxt->sax->startDocument = onStartDocument;
    ctxt->sax->startElementNs = onStartElementNs;
    ctxt->sax->endElementNs = onEndElementNs;

    DocPtr doc;
    {
        ParseScope scope(state);
        doc.reset(read(ctxt.get()));
    }

    const bool ok = doc && !state.refused && ctxt->wellFormed && ctxt->valid && !state.firstError;
    if (!ok) {
        if (state.firstError)
            result.error = *state.firstError;
        else if (state.firstWarning)
            result.error = *state.firstWarning;
        else
            result.error = LoadError{QStringLiteral("The file could not be parsed."), 0, 0};
        return result;
    }
    result.validated = doc->intSubset != nullptr;
    result.doc = std::move(doc);
    return result;
}

LoadError unreadable(const QString& path, const QString& problem)
{
    return LoadError{QStringLiteral("The file \"%1\" could not be loaded: %2.")
                         .arg(QDir::toNativeSeparators(path), problem),
                     0, 0};
}

} // namespace

ParseResult parse(const QByteArray& text, const QByteArray& baseUrl)
{
    if (text.size() > maxFileSize) {
        ParseResult result;
        result.error =
            LoadError{QStringLiteral("The file is larger than %1 MB.").arg(maxFileSize >> 20), 0, 0};
        return result;
    }
    return parseWith(nullptr, [&](xmlParserCtxt* ctxt) {
        return xmlCtxtReadMemory(ctxt, text.constData(), static_cast<int>(text.size()), baseUrl.constData(),
                                 nullptr, parseOptions);
    });
}

ParseResult parseFile(const QString& path, ElementListener* listener)
{
    QFile file;
    if (const QString problem = openLocalFile(path, file); !problem.isEmpty()) {
        ParseResult result;
        result.error = unreadable(path, problem);
        return result;
    }
    FileSource source;
    source.file = &file;
    const QByteArray url = fileUrl(path);
    ParseResult result = parseWith(listener, [&](xmlParserCtxt* ctxt) {
        // COMPACT keeps short texts inside their nodes: one allocation fewer for most values.
        return xmlCtxtReadIO(ctxt, readPiece, closeNothing, &source, url.constData(), nullptr,
                             parseOptions | XML_PARSE_COMPACT);
    });
    // libxml2 reports a failed read as an error of its own; the user needs to know why.
    if (const std::optional<Refusal>& refusal = source.guard.refusal()) {
        result.doc.reset();
        result.error = LoadError{refusal->reason, refusal->line, refusal->position};
    } else if (!source.problem.isEmpty()) {
        result.doc.reset();
        result.error = unreadable(path, source.problem);
    }
    return result;
}

} // namespace libxml
