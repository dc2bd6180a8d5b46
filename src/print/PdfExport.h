#pragma once

#include <QByteArray>
#include <QString>

class Checklists;
class CommonDialog;
class EditorContext;

// The pages of Print as a PDF file on the locale's paper, landscape, its fonts embedded; empty
// when they could not be made.
QByteArray checklistsPdf(const Checklists& document, const QString& title);

// Export PDF: asks for a file with the shared file dialog and writes the pages of Print to it.
// A file that cannot be written is left as it was, and a message says why. Changes nothing in
// the document.
void exportChecklistsToPdf(EditorContext& editor, CommonDialog& dialog);
