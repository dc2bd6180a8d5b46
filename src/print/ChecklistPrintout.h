#pragma once

#include <QtGlobal>

#include <functional>

class Checklists;
class PrintSurface;

// Told after each checklist title and each line how far the printout has come: lines done of
// lines in all. Returning false stops the printout there.
using PrintProgress = std::function<bool(qsizetype done, qsizetype total)>;

// Prints every checklist of the document in zorder on the surface, two columns to a page with a
// header on each page, and ends the job. Nothing in the document changes. False when progress
// stopped it; the job ends with the pages drawn so far then.
bool printDocument(const Checklists& document, PrintSurface& surface, const PrintProgress& progress = {});
