#pragma once

#include "model/Limits.h"
#include "xmlfile/LoadError.h"

#include <libxml/tree.h>

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>

// A thin RAII layer over libxml2 and the one way this program parses XML: validating against
// the document type the text names, silent, local files only, no external entities.
namespace libxml {

struct DocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

struct ParseResult
{
    DocPtr doc;             // null after a failure
    LoadError error;        // where and why the parse failed
    bool validated = false; // the text had a document type declaration and was checked against it
};

// Parses `text`, whose relative references (the document type's system identifier) resolve
// against `baseUrl`, an encoded file:// URL; a folder URL needs its trailing slash.
// A text without a document type declaration is parsed without validation.
ParseResult parse(const QByteArray& text, const QByteArray& baseUrl);

// Told of the parsed text's elements as the parse builds them, so that a reader can take what it
// needs and free the rest instead of holding the whole tree. Elements that entity references
// produce are not reported: they belong to the entity and are seen through its references.
class ElementListener
{
public:
    virtual ~ElementListener() = default;
    // The element with its attributes, linked into the tree; `depth` is 1 for the root, `line` is
    // where its start tag ends.
    virtual void elementStarted(xmlNode* element, int depth, int line) = 0;
    // The element is complete and has been validated; its children may be freed now, the element
    // itself must stay (its parent is validated against it).
    virtual void elementEnded(xmlNode* element, int depth) = 0;
};

// Parses the file at `path` as parse() parses a text, reading it in pieces rather than whole.
// The document returned holds what `listener` left of the tree. A file that cannot be read fails
// with "The file ... could not be loaded: ..." and line 0.
ParseResult parseFile(const QString& path, ElementListener* listener);

// The encoded file:// URL that libxml2 needs, every byte but the unreserved ones and "/"
// percent-encoded: a plain path with a space, "#" or a non-ASCII character would make it resolve
// the document type in the wrong folder, and it cannot resolve against a "[" or "]" at all.
QByteArray fileUrl(const QString& path);
QByteArray folderUrl(const QString& folder);

// QString::fromUtf8 drops a leading U+FEFF as a byte order mark; in a parsed text it is a
// character of the value, and texts are never trimmed.
inline QString fromUtf8Text(QByteArrayView utf8)
{
    qsizetype marks = 0;
    while (utf8.sliced(3 * marks).startsWith("\xEF\xBB\xBF"))
        ++marks;
    if (!marks)
        return QString::fromUtf8(utf8);
    return QString(marks, QChar(0xFEFF)) + QString::fromUtf8(utf8.sliced(3 * marks));
}

inline QString toQString(const xmlChar* text)
{
    return text ? fromUtf8Text(reinterpret_cast<const char*>(text)) : QString();
}

// The largest file the parser reads, checklist or document type.
constexpr qint64 maxFileSize = maxXmlFileSize;

// Reads a whole regular file of at most maxFileSize bytes into `contents`. Returns what stood in
// the way ("it does not exist", ...), empty on success. A pipe or device is never opened: it
// would block the read.
QString readLocalFile(const QString& path, QByteArray& contents);

// Opens a regular file of at most maxFileSize bytes for reading, as readLocalFile does, without
// reading it. Returns what stood in the way, empty on success.
QString openLocalFile(const QString& path, QFile& file);

// What readLocalFile and openLocalFile return for a file beyond maxFileSize.
QString tooLargeProblem();

} // namespace libxml
