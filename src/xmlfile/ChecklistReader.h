#pragma once

#include "model/Checklists.h"
#include "model/Limits.h"
#include "model/Prologue.h"
#include "model/Result.h"
#include "xmlfile/LoadError.h"

#include <QString>

#include <memory>
#include <optional>

// The author fields a checklist file actually holds. Only these overwrite the window's author
// block; a field the file lacks keeps the value it had.
struct AuthorFields
{
    std::optional<QString> Author;
    std::optional<QString> eMail;
    std::optional<QString> Description;

    // Creates the author block when there is none and the file has at least one field.
    void applyTo(Prologue& prologue) const;
};

// What a checklist file holds: a new document, and the author fields found.
struct ChecklistFile
{
    std::unique_ptr<Checklists> document; // never null
    AuthorFields author;
};

// The file read, or why it could not be loaded.
using ReadResult = Result<ChecklistFile, LoadError>;

// Reads a checklist file of any generation (unversioned, 1.2 or 1.3), validating it against the
// document type its declaration names, which must lie beside it. A file without a document type
// declaration is read unvalidated. Shows nothing: the caller reports the error, titled
// loadChecklistTitle, with loadErrorMessage.
// A definition the editor ships (Checklist13.dtd, Checklist12.dtd) that is not where the file
// names it is read from `applicationFolder`, the editor's own copies, when given.
ReadResult readChecklistFile(const QString& path, const QString& applicationFolder = QString());

// The text of the load failure message: the reason, a line break, then the place.
QString loadErrorMessage(const LoadError& error);

inline constexpr const char* loadChecklistTitle = "Load Checklist";
