#pragma once

#include <QMarginsF>
#include <QPageLayout>
#include <QString>

#include <functional>
#include <memory>

class EditorContext;
class QPrinter;

// Where Print sends the document: a printer, or none when there is nowhere to print.
using PrinterSource = std::function<std::unique_ptr<QPrinter>()>;

// The system's default printer at its own resolution; none when no printer is the default.
std::unique_ptr<QPrinter> defaultPrinter();

// Print: every checklist of the open document, landscape, at once and without a print dialog.
// Without a printer, or when the printer reports an error, a message says so; the document and
// the editor's state never change.
void printChecklists(EditorContext& editor);
// The same on the printer that source gives.
void printChecklists(EditorContext& editor, const PrinterSource& source);

// The margins of a PDF page without a default printer, in points: what a printer leaves
// unprinted at most.
inline QMarginsF pdfPageMargins()
{
    return {36, 36, 36, 36};
}
// A PDF page: landscape, on Letter where the user's locale measures in US units, A4 elsewhere,
// with the margins the default printer leaves on that paper, so that Export PDF makes the pages
// Print makes on it; without a default printer, pdfPageMargins().
QPageLayout pdfPageLayout();
// The name of a print job and the title of a PDF file: the aircraft's name, cut to a length a
// print queue takes, or the program's name for a document without one.
QString printTitle(const QString& aircraft);

// The default printer, or without one a PDF printer on the locale's paper: the pages Print or
// Export PDF would make.
std::unique_ptr<QPrinter> previewPrinter();

// Print Preview: the pages of Print in Qt's preview dialog, whose own print button asks for a
// printer and prints there. Changes nothing in the document.
void previewChecklists(EditorContext& editor);
// The same on the printer that source gives; without one the preview is not shown.
void previewChecklists(EditorContext& editor, const PrinterSource& source);
