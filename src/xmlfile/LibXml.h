#pragma once

#include <libxml/tree.h>

#include <QByteArray>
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

struct XmlCharFree
{
    void operator()(xmlChar* text) const { xmlFree(text); }
};
using XmlCharPtr = std::unique_ptr<xmlChar, XmlCharFree>;

// Where and why a parse failed. Line and position are 1-based and refer to the parsed text;
// 0 where there is none (the file could not be read at all).
struct ParseError
{
    QString reason; // without a trailing line break
    int line = 0;
    int position = 0;
};

struct ParseResult
{
    DocPtr doc; // null after a failure
    ParseError error;
    bool validated = false; // the text had a document type declaration and was checked against it
};

// Parses `text`, whose relative references (the document type's system identifier) resolve
// against `baseUrl`, an encoded file:// URL; a folder URL needs its trailing slash.
// A text without a document type declaration is parsed without validation.
ParseResult parse(const QByteArray& text, const QByteArray& baseUrl);

// The encoded file:// URL that libxml2 needs: a plain path with a space, "#" or a non-ASCII
// character would make it resolve the document type in the wrong folder.
QByteArray fileUrl(const QString& path);
QByteArray folderUrl(const QString& folder);

inline QString toQString(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

inline const xmlChar* xmlText(const QByteArray& utf8)
{
    return reinterpret_cast<const xmlChar*>(utf8.constData());
}

// The largest file the parser reads, checklist or document type.
constexpr qint64 maxFileSize = 64 * 1024 * 1024;

// Reads a whole regular file of at most maxFileSize bytes into `contents`. Returns what stood in
// the way ("it does not exist", ...), empty on success. A pipe or device is never opened: it
// would block the read.
QString readLocalFile(const QString& path, QByteArray& contents);

} // namespace libxml
