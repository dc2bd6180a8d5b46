#pragma once

#include "model/Checklists.h"

#include <QString>

#include <optional>

// A place a search can stop at: a checklist's name or one of its lines, or the aircraft's name.
struct SearchPlace
{
    Position checklist; // the checklist's position in the document; none is the aircraft's name,
                        // before the first checklist
    DisplayRow row;     // the line's zorder; none is the checklist's name

    bool operator==(const SearchPlace&) const = default;
};

// Where a search looks besides the checklists' names and their lines' challenges, responses and
// notes, and how it compares.
struct SearchOptions
{
    Qt::CaseSensitivity cs = Qt::CaseInsensitive;
    bool aircraft = false;   // the aircraft's name
    bool soundFiles = false; // each checklist's sound file, found at its name, and each line's
    bool wholeWords = false; // only where neither neighbour is a letter, digit or underscore
    bool itemTexts = true;   // the lines' challenges, responses and notes
    bool names = true;       // the checklists' names
    // The texts a line's kind fixes, and a link's challenge, which names its checklist: Replace
    // never changes them, so while replacing the search passes them by.
    bool fixedTexts = true;
};

// Whether the `length` units at `at` stand as a word of their own: no word goes on past either
// end.
bool standsAlone(const QString& text, qsizetype at, qsizetype length);
// Where the next match of `find` in `text` starts, from `from` on; -1 when there is none.
qsizetype nextMatch(const QString& text, const QString& find, Qt::CaseSensitivity cs, bool wholeWords,
                    qsizetype from);

struct SearchHit
{
    SearchPlace place;
    bool wrapped = false;   // found only after going round, past the last checklist or the first
    bool soundFile = false; // at a checklist's name: the match is in its sound file, not its name
};

// The first place after `after` whose checklist name, or whose line's challenge, response or
// notes, hold `text`: checklists in display order, each one's name before its lines, and the
// lines in display order. At the end the search goes on from the first checklist, back up to
// `after` itself. Nothing is found for an empty text, nor in a document that does not hold it.
std::optional<SearchHit> findNext(const Checklists& document, const QString& text, Qt::CaseSensitivity cs,
                                  const SearchPlace& after);
// As above, looking also where the options say: the aircraft's name comes before the first
// checklist, a checklist's sound file at its name, a line's sound file at the line.
std::optional<SearchHit> findNext(const Checklists& document, const QString& text,
                                  const SearchOptions& options, const SearchPlace& after);
// The same walk the other way: the last place before `before`, and at the start the search goes
// on from the last checklist's last line.
std::optional<SearchHit> findPrevious(const Checklists& document, const QString& text,
                                      const SearchOptions& options, const SearchPlace& before);
