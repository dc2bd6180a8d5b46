#pragma once

#include <QString>

// What the printout draws on: a page in twips of its printable area, y growing downwards, with
// a current font of which only size, bold and italic are ever set.
class PrintSurface
{
public:
    enum class LineStyle { Solid, DashDotDot };

    virtual ~PrintSurface() = default;

    virtual void setFontSize(double points) = 0;
    virtual void setFontBold(bool bold) = 0;
    virtual void setFontItalic(bool italic) = 0;

    // Measured in the current font, as one line.
    virtual double textWidth(const QString& text) = 0;
    virtual double textHeight(const QString& text) = 0;

    // One line of text in the current font, its top-left corner at x, y.
    virtual void printText(double x, double y, const QString& text) = 0;
    // A line of the given width in printer pixels.
    virtual void drawLine(double x1, double y1, double x2, double y2, LineStyle style, int widthPixels) = 0;

    virtual double scaleWidth() const = 0;
    virtual double scaleHeight() const = 0;
    // The number of the page being drawn, counted from 1.
    virtual int page() const = 0;
    virtual void newPage() = 0;
    // Ends the last page and the job.
    virtual void endDoc() = 0;
};
