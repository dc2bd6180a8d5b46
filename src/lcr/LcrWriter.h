#pragma once

#include "model/Checklists.h"
#include "model/Result.h"

#include <QString>

// Done, or what to tell the user, titled with the program's title.
using LcrWriteResult = Result<void, QString>;

// Writes `document` as an LCR text file at `path`, checklists and items in zorder order. A line
// break inside a text is written as a space, so that every record keeps to its line. The file is
// replaced only once it is complete, so after a failure it is as it was. Shows nothing.
LcrWriteResult writeLcrFile(const Checklists& document, const QString& path);

// The lines that writeLcrFile writes for the item, each ended by CR LF, as text.
QString lcrItemLines(const Checkitem& item);
// The records of the checklist and its lines, as Export writes them after the aircraft's.
QString lcrChecklistLines(const Checklist& checklist);

// The column in which the text of a "B:" record starts (1-based).
inline constexpr int breakTextColumn = 15;
