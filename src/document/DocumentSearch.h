#pragma once

#include "model/Checklists.h"

#include <QString>

#include <optional>

// A place a search can stop at: a checklist's name or one of its lines.
struct SearchPlace
{
    int checklist = 0; // the checklist's 1-based position in the document; 0 is before the first
    int row = -1;      // the line's zorder; -1 is the checklist's name

    bool operator==(const SearchPlace&) const = default;
};

struct SearchHit
{
    SearchPlace place;
    bool wrapped = false; // found only after going round from the end to the start
};

// The first place after `after` whose checklist name, or whose line's challenge, response or
// notes, hold `text`: checklists in display order, each one's name before its lines, and the
// lines in display order. At the end the search goes on from the first checklist, back up to
// `after` itself. Nothing is found for an empty text, nor in a document that does not hold it.
std::optional<SearchHit> findNext(const Checklists& document, const QString& text, Qt::CaseSensitivity cs,
                                  const SearchPlace& after);
