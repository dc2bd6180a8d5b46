#pragma once

#include <QList>
#include <QSizeF>
#include <QString>

// What poppler's pdftotext and pdfinfo read from a PDF file; positions in points from the top
// left corner of the page.
struct PdfWord
{
    int page; // from 1
    double xMin;
    double yMin;
    double xMax;
    double yMax;
    QString text;
};

struct PdfText
{
    QList<QSizeF> pages;
    QList<PdfWord> words;
    QString error; // empty when the file could be read

    // The words of the line that begins with first on page (in the order printed).
    QList<PdfWord> lineStartingWith(const QString& first, int page = 0) const;
    const PdfWord* word(const QString& text) const;
};

PdfText readPdfText(const QString& path);
// The page count pdfinfo gives, or -1.
int pdfPageCount(const QString& path);
