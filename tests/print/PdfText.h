#pragma once

#include <QImage>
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
    // The words of the line on page that reads text, its words joined by single blanks.
    QList<PdfWord> line(const QString& text, int page) const;
    const PdfWord* word(const QString& text) const;

private:
    // The word at first and those after it on the same line.
    QList<PdfWord> lineFrom(qsizetype first) const;
};

PdfText readPdfText(const QString& path);
// Every page's text as pdftotext extracts it, characters as the file maps them (a ligature
// stays one character), or empty.
QString pdfPlainText(const QString& path);
// The value pdfinfo gives for field ("Title", "Creator", ...), or empty.
QString pdfInfoField(const QString& path, const QString& field);
// The page count pdfinfo gives, or -1.
int pdfPageCount(const QString& path);

// A run of text in one font as poppler's pdftohtml reads it; positions and size in points.
struct PdfTextRun
{
    int page; // from 1
    double left;
    double top;
    double size;
    QString font; // the name of the font in the file, such as "DejaVuSans-BoldOblique"
    QString text;

    bool bold() const;
    bool italic() const;
};

// The runs of every page, or an error.
QList<PdfTextRun> readPdfTextRuns(const QString& path, QString& error);

// A font of the file as pdffonts lists it.
struct PdfFont
{
    QString name;
    bool embedded;
};

// Every font the file uses, or an error.
QList<PdfFont> readPdfFonts(const QString& path, QString& error);

// One page drawn in black and white without smoothing, so that every line the page draws, however
// thin, is a row or column of black pixels and nothing else is grey.
QImage renderPdfPage(const QString& path, int page, int dotsPerInch, QString& error);
