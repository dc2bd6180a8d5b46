#pragma once

#include "document/ChecklistDocument.h"
#include "document/DocumentSearch.h"
#include "model/Result.h"

#include <QString>

#include <optional>
#include <vector>

// What Replace looks at and how it compares. A link's challenge names a checklist and follows
// its name, and the texts a kind fixes ("COMPLETE", "STOP UNTIL") are never replaced.
struct ReplaceOptions
{
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    bool wholeWords = false;     // only where neither neighbour is a letter, digit or underscore
    bool itemTexts = true;       // each line's challenge, response and notes
    bool checklistNames = false; // renamed as Edit Checklist does, carrying the links to them
    bool soundFiles = false;     // each checklist's and each line's sound file
};

// `text` with every match of `find` replaced by `with`, and how many there were.
QString replaceMatches(const QString& text, const QString& find, const QString& with,
                       const ReplaceOptions& options, int& count);

// The changes a replacement makes: the new values of each line it changes, and each checklist's
// values before and after.
struct ReplacePlan
{
    struct Line
    {
        Position checklist;
        Position item;
        CheckitemValues values;
    };
    struct Name
    {
        Position checklist;
        ChecklistValues before;
        ChecklistValues after;
    };
    std::vector<Line> lines;
    std::vector<Name> checklists;
    int replacements = 0;
};

// The replacements of `find` by `with` in the whole document, or only at `only` (a checklist's
// name and sound file, or one line); or why none may be made, for the user: a text a file could
// not hold, or a checklist name left empty or taken by another checklist.
Result<ReplacePlan, QString> planReplace(const ChecklistDocument& document, const QString& find,
                                         const QString& with, const ReplaceOptions& options,
                                         std::optional<SearchPlace> only = std::nullopt);
