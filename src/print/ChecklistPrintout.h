#pragma once

class Checklists;
class PrintSurface;

// Prints every checklist of the document in zorder on the surface, two columns to a page with a
// header on each page, and ends the job. Nothing in the document changes.
void printDocument(const Checklists& document, PrintSurface& surface);
