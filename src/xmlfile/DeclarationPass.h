#pragma once

#include "xmlfile/LoadError.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace libxml {

// What the declarations of a text's document type came to.
struct Declarations
{
    std::optional<LoadError> error; // the first problem, which ends the reading
    std::optional<LoadError> warning;
    bool hasDocumentType = false;
};

// The declarations of the document type, internal subset and external, read before the text
// itself, as far as the root's start tag: libxml2 pays for some of them far more than in
// proportion, and an external entity is refused where it is declared, before anything could
// load it. `url` and `ownDefinitions` as for the pass that reads the text.
Declarations readDeclarations(const QByteArray& text, const QByteArray& url, const QString& ownDefinitions);

} // namespace libxml
