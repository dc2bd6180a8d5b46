#pragma once

#include "model/Checklists.h"

#include <memory>

class QPrinter;

// A document of several pages: "Before Engine Start" with the challenges C01 to C60 and the
// responses R01 to R60, then "Takeoff" with one line of each kind and notes.
std::unique_ptr<Checklists> multiPageDocument();

// Prints into a PDF file on A4 with half-inch margins, as Print would on a printer.
std::unique_ptr<QPrinter> pdfPrinter(const QString& path);
