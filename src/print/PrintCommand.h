#pragma once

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
