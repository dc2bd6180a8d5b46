/*
 * Lets the layout run without a printer: the size of a text follows from its length, the font size
 * and the weight alone, so the layout gets the same measurements in every run, and the public
 * counters tell afterwards how much was drawn and whether the document was ended.
 */
#pragma once

#include "print/PrintSurface.h"

// A print surface with fixed metrics that only counts what is drawn: the layout's own cost,
// without any painting.
class CountingSurface : public PrintSurface
{
public:
    void setFontSize(double points) override { m_points = points; }
    void setFontBold(bool bold) override { m_bold = bold; }
    void setFontItalic(bool) override {}
    double textWidth(const QString& text) override
    {
        // Ten units per character and point, eleven in bold: 20 characters at 10 points measure
        // 2000, or 2200 in bold.
        return static_cast<double>(text.size()) * m_points * (m_bold ? 11 : 10);
    }
    double textHeight(const QString&) override { return m_points * 23; }
    void printText(double, double, const QString& text) override
    {
        ++texts;
        characters += text.size();
    }
    void drawLine(double, double, double, double, LineStyle, int) override { ++lines; }
    double scaleWidth() const override { return 15120; }
    double scaleHeight() const override { return 11520; }
    int page() const override { return m_page; }
    void newPage() override { ++m_page; }
    void endDoc() override { ended = true; }

    qint64 texts = 0;
    qint64 characters = 0;
    qint64 lines = 0;
    bool ended = false;

private:
    double m_points = 10;
    bool m_bold = false;
    int m_page = 1;
};
