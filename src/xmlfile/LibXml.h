#pragma once

#include "model/Limits.h"
#include "xmlfile/LoadError.h"

#include <libxml/tree.h>

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

// The one way this program parses XML: validating against the document type the text names,
// silent, local files only, no external entities.
namespace libxml {

struct DocFree
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

struct ParseResult
{
    std::optional<LoadError> error; // where and why the parse failed; none after success
    bool validated = false;         // the text had a document type declaration and was checked against it
};

// Parses `text` whole, as DocumentStream reads a file; relative references (the document type's
// system identifier) resolve against `baseUrl`, an encoded file:// URL; a folder URL needs its
// trailing slash.
ParseResult parse(const QByteArray& text, const QByteArray& baseUrl);

// A checklist text read node by node with libxml2's xmlTextReader, validated against the
// document type it names; a text without a document type declaration is read unvalidated.
// Before the reader starts, the declarations of the document type are checked in a pass of
// their own: libxml2 spends time out of all proportion on some of them, and external entities
// are refused there, before anything could load them. Only local files are read, and the first
// problem, the parser's or ours, ends the reading.
class DocumentStream
{
public:
    // The file at `path`. A file that cannot be read fails with "The file ... could not be
    // loaded: ..." and line 0. A document type the editor ships that is not where the file
    // names it is read from `ownDefinitions`, when given.
    explicit DocumentStream(const QString& path, const QString& ownDefinitions = QString());
    DocumentStream(const QByteArray& text, const QByteArray& baseUrl);
    ~DocumentStream();
    DocumentStream(const DocumentStream&) = delete;
    DocumentStream& operator=(const DocumentStream&) = delete;

    // To the next node in document order; false at the end of the text and after a problem.
    bool read();
    // Past the current node and its subtree.
    bool skip();
    // Reads what is left, so that the validator sees the whole text; false after a problem.
    bool finish();

    xmlNode* node() const;
    int nodeType() const; // an xmlReaderTypes value
    int depth() const;    // 0 for the root
    bool isEmptyElement() const;
    // The current node with its whole subtree, which lasts until the stream moves on; null
    // after a problem.
    xmlNode* expand();

    xmlDoc* document() const;
    bool validated() const;

    // Where the element's start tag begins, its line and the position of its "<", for the nodes
    // of the file the stream stands on or has expanded (an entity's, at the reference);
    // {0, 0} for none.
    std::pair<int, int> placeOf(const xmlNode* node) const;

    // The first problem, once the stream has stopped on it.
    const std::optional<LoadError>& problem() const;

    struct Impl;

private:
    std::unique_ptr<Impl> d;
};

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

} // namespace libxml
