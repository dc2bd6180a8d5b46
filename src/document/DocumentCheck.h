#pragma once

#include "model/Checklists.h"

#include <QList>
#include <QString>

// Something in a document that the editor lets stand but that will not work as its author
// meant: it reads and keeps such documents, and the checks point them out.
struct DocumentProblem
{
    enum class Kind {
        MissingLinkTarget, // a link names no checklist
        MissingSkipTarget, // an "IF ..., SKIP TO ..." line names no line break of its checklist
        SkipTargetAbove,   // ... or only ones above it, where nothing can skip to
        DuplicateName,     // links and commands find the first checklist of a name
        NameDiffersInCase,
        NewEntryName,  // "(new)" is the chooser's entry that adds a checklist
        ExportChanges, // Export LCR Format would write a text that reads back otherwise
        NoItems,
    };

    Kind kind;
    int checklist = 0; // its 1-based position in the document; 0 for the aircraft
    int row = -1;      // the line's zorder; -1 for the checklist or the aircraft itself
    QString description;

    bool operator==(const DocumentProblem&) const = default;
};

// Every problem of the document: the aircraft's first, then checklist by checklist in display
// order, each one's own before those of its lines, and the lines in display order.
QList<DocumentProblem> checkDocument(const Checklists& document);
