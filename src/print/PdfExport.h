#pragma once

#include "print/ChecklistPrintout.h"

#include <QByteArray>
#include <QString>

class Checklists;
class EditorContext;

// The pages of Print as a PDF file on the locale's paper, landscape, its fonts embedded; empty
// when they could not be made or progress stopped them.
QByteArray checklistsPdf(const Checklists& document, const QString& title,
                         const PrintProgress& progress = {});

// Export PDF: asks for a file with the shared file dialog and writes the pages of Print to it.
// A file that cannot be written is left as it was, and a message says why; a long export shows
// its progress and can be cancelled, which writes nothing. Changes nothing in the document.
void exportChecklistsToPdf(EditorContext& editor);
