#include "xmlfile/LibXml.h"

#include "fileio/BoundedFile.h"
#include "xmlfile/ContentModelReason.h"
#include "xmlfile/DeclarationPass.h"
#include "xmlfile/ElementNumbers.h"
#include "xmlfile/InputGuard.h"
#include "xmlfile/LibXmlPass.h"
#include "xmlfile/LoadMessages.h"
#include "xmlfile/PageRelease.h"

#include <libxml/xmlreader.h>

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <utility>

namespace libxml {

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

struct DocumentStream::Impl final : Pass
{
    Impl(QByteArray url, QString path, QString ownDefinitions)
        : Pass(std::move(url), std::move(ownDefinitions)), path(std::move(path))
    {
    }
    ~Impl() override
    {
        if (reader)
            xmlFreeTextReader(reader);
    }

    // Guards the text, checks its declarations, then starts the reader on it.
    void start()
    {
        // libxml2's reader calls an empty text extra content.
        if (text.isEmpty()) {
            problem = LoadError{noChecklistElement(), 1, 1};
            return;
        }
        if (std::optional<LoadError> refusal = InputGuard::guardWhole(text)) {
            problem = std::move(refusal);
            return;
        }
        {
            const Declarations declarations = readDeclarations(text, url(), ownDefinitions());
            if (declarations.error) {
                problem = declarations.error;
                return;
            }
            if (declarations.warning)
                record(XML_ERR_WARNING, *declarations.warning);
            validated = declarations.hasDocumentType;
        }
        // Without a document type nothing is validated; libxml2 would fail it with "no DTD found".
        // COMPACT keeps short texts inside their nodes: one allocation fewer for most values.
        const int options =
            (validated ? parseOptions : parseOptions & ~XML_PARSE_DTDVALID) | XML_PARSE_COMPACT;
        // For the stream's whole life: the reader parses whenever it is moved.
        scope.emplace(*this);
        reader = xmlReaderForMemory(text.constData(), static_cast<int>(text.size()), url().constData(),
                                    nullptr, options);
        if (!reader) {
            problem = LoadError{QStringLiteral("Out of memory."), 0, 0};
            return;
        }
        xmlTextReaderSetStructuredErrorHandler(reader, onStructuredError, nullptr);
    }

    // Takes the result of one move of the reader.
    bool moved(int result)
    {
        if (result == 1 && !stopped()) {
            numbers.landed();
            return true;
        }
        if (!problem) {
            if (error()) {
                problem = error();
                if (!stopped() && (brokenInEntity || brokenOrdinal > 0))
                    if (const QString full = fullContentModelReason(); !full.isEmpty())
                        problem->reason = shortened(full, problem->reason);
            } else if (result < 0 || (validated && xmlTextReaderIsValid(reader) != 1))
                problem = warning() ? warning()
                                    : LoadError{QStringLiteral("The file could not be parsed."),
                                                documentPlace().first, qMax(documentPlace().second, 1)};
        }
        return false;
    }

    bool move(int (*step)(xmlTextReaderPtr))
    {
        if (problem || !reader)
            return false;
        const bool onward = moved(step(reader));
        if (releasing && ++moves % 1024 == 0) {
            const qsizetype consumed = xmlTextReaderByteConsumed(reader);
            if (consumed - released >= releaseStep) {
                releaseRead(text, released, consumed);
                released = consumed;
            }
        }
        return onward;
    }

    // The text as the parser read it: the text held has been handed back as it was parsed.
    QByteArray textAgain() const
    {
        QByteArray again = original;
        if (!path.isEmpty()) {
            FileBytes read = readBoundedFile(path, maxFileSize);
            if (!read.ok())
                return QByteArray();
            again = std::move(*read);
        }
        InputGuard::guardWhole(again);
        return again;
    }

    // The guard followed through the text as it was read, to tell places exactly: guarding it
    // did not follow its lines.
    InputGuard scanAgain(qint64 watchedTag = 0) const
    {
        InputGuard scan;
        QByteArray again = textAgain();
        scan.watchStartTag(watchedTag);
        scan.feed(again.data(), static_cast<int>(again.size()));
        return scan;
    }

    std::pair<int, int> placeOf(const xmlNode* node, bool standing) const
    {
        node = node ? numbers.inFile(node) : nullptr;
        if (!node)
            return {0, 0};
        if (const qint64 number = numbers.ordinalOf(node, standing); number > 0) {
            const InputGuard scan = scanAgain(number);
            if (scan.watchedTagLine() > 0)
                return {scan.watchedTagLine(), scan.watchedTagPosition()};
        }
        // Where the start tag ends, as libxml2 keeps it.
        const long line = xmlGetLineNo(node);
        return {line > 0 && line <= INT_MAX ? static_cast<int>(line) : 0, 1};
    }

    std::pair<int, int> documentPlace() const override
    {
        return {xmlTextReaderGetParserLineNumber(reader), xmlTextReaderGetParserColumnNumber(reader)};
    }
    // Not xmlTextReaderCurrentDoc: it would leave the document to us, kept whole.
    xmlDoc* document() const override
    {
        const xmlNode* node = reader ? xmlTextReaderCurrentNode(reader) : nullptr;
        return node ? node->doc : nullptr;
    }
    std::pair<int, int> nodePlace(const xmlNode* node) const override { return placeOf(node, false); }

    // The reader's parser takes the text in pieces, and tells a text that ends inside an
    // element as one with more after its end.
    std::optional<LoadError> atDocumentEnd(const xmlError& error) const override
    {
        if (error.code != XML_ERR_DOCUMENT_END)
            return std::nullopt;
        const InputGuard whole = scanAgain();
        if (whole.openElements() == 0)
            return std::nullopt;
        // Every element after an open one's start tag is inside it: the open ones are each the
        // last child of the one before.
        const xmlDoc* doc = document();
        const xmlNode* open = doc ? xmlDocGetRootElement(doc) : nullptr;
        for (int depth = 1; open && depth < whole.openElements(); ++depth)
            open = open->last && open->last->type == XML_ELEMENT_NODE ? open->last : nullptr;
        // The place is where the text ends, just after its last character.
        if (!open)
            return LoadError{QStringLiteral("Premature end of data"), whole.line(), whole.position() + 1};
        return LoadError{QStringLiteral("Premature end of data in tag %1 line %2")
                             .arg(toQString(open->name))
                             .arg(placeOf(open, false).first),
                         whole.line(), whole.position() + 1};
    }

    void contentModelBroken(const xmlNode* element) override
    {
        brokenInEntity = numbers.inFile(element) != element ? element : nullptr;
        brokenOrdinal = brokenInEntity ? 0 : numbers.ordinalOf(element, false);
        brokenName = reinterpret_cast<const char*>(element->name);
    }

    // libxml2's full wording of why the broken element's content does not follow its content
    // model, what the model expects and what the element holds, from xmlValidateOneElement over
    // the element with its children; empty if it cannot be had. An element of the file has been
    // freed as the reader passed it: the text is read again up to it, and its children are
    // copied without their own content, which the check does not look into.
    QString fullContentModelReason() const
    {
        if (brokenInEntity)
            return contentModelReason(brokenInEntity->doc, brokenInEntity);
        if (brokenOrdinal <= 0)
            return QString();
        const QByteArray again = textAgain();
        if (again.isEmpty())
            return QString();
        return elementContentModelReason(again, url(), ownDefinitions(), brokenOrdinal, brokenName);
    }

    void stop() override {} // the stream moves no further once an error is recorded

    std::optional<PassScope> scope; // ends after the destructor has freed the reader
    QString path;                   // empty for a text given in memory
    QByteArray text;                // as the guard let it through
    QByteArray original;            // a text given in memory, as it was
    bool releasing = false;         // the text's memory goes back as it is parsed
    qsizetype released = 0;
    quint64 moves = 0;
    static constexpr qsizetype releaseStep = 256 * 1024;
    xmlTextReaderPtr reader = nullptr;
    ElementNumbers numbers{reader};
    bool validated = false;
    std::optional<LoadError> problem;
    const xmlNode* brokenInEntity = nullptr; // the element of an entity's text whose content is wrong
    qint64 brokenOrdinal = 0;                // the same for an element of the file
    QByteArray brokenName;
};

DocumentStream::DocumentStream(const QString& path, const QString& ownDefinitions)
    : d(std::make_unique<Impl>(fileUrl(path), path, ownDefinitions))
{
    FileBytes read = readBoundedFile(path, maxFileSize);
    if (!read.ok()) {
        d->problem = unreadable(path, read.error());
        return;
    }
    d->text = std::move(*read);
    d->releasing = true;
    d->start();
}

DocumentStream::DocumentStream(const QByteArray& text, const QByteArray& baseUrl)
    : d(std::make_unique<Impl>(baseUrl, QString(), QString()))
{
    d->text = text;
    d->original = text;
    d->start();
}

DocumentStream::~DocumentStream() = default;

bool DocumentStream::read()
{
    return d->move(xmlTextReaderRead);
}

bool DocumentStream::skip()
{
    // The reader reads through the subtree; its elements are counted here, and kept for the
    // places of what the validator finds in them.
    if (nodeType() == XML_READER_TYPE_ELEMENT && !isEmptyElement())
        if (const xmlNode* subtree = expand())
            d->numbers.beginSkip(subtree);
    const bool onward = d->move(xmlTextReaderNext);
    d->numbers.endSkip();
    return onward;
}

bool DocumentStream::finish()
{
    while (read()) {
    }
    return !d->problem;
}

xmlNode* DocumentStream::node() const
{
    return d->reader ? xmlTextReaderCurrentNode(d->reader) : nullptr;
}

int DocumentStream::nodeType() const
{
    return d->reader ? xmlTextReaderNodeType(d->reader) : -1;
}

int DocumentStream::depth() const
{
    return d->reader ? xmlTextReaderDepth(d->reader) : -1;
}

bool DocumentStream::isEmptyElement() const
{
    return d->reader && xmlTextReaderIsEmptyElement(d->reader) == 1;
}

xmlNode* DocumentStream::expand()
{
    if (d->problem || !d->reader)
        return nullptr;
    xmlNode* subtree = xmlTextReaderExpand(d->reader);
    if (!subtree || d->error()) {
        d->moved(-1);
        return nullptr;
    }
    return subtree;
}

xmlDoc* DocumentStream::document() const
{
    return d->document();
}

bool DocumentStream::validated() const
{
    return d->validated;
}

std::pair<int, int> DocumentStream::placeOf(const xmlNode* node) const
{
    return d->placeOf(node, true);
}

const std::optional<LoadError>& DocumentStream::problem() const
{
    return d->problem;
}

ParseResult parse(const QByteArray& text, const QByteArray& baseUrl)
{
    ParseResult result;
    if (text.size() > maxFileSize) {
        result.error =
            LoadError{QStringLiteral("The file is larger than %1 MB.").arg(maxFileSize >> 20), 0, 0};
        return result;
    }
    DocumentStream stream(text, baseUrl);
    if (!stream.finish())
        result.error = stream.problem();
    result.validated = stream.validated();
    return result;
}

} // namespace libxml
