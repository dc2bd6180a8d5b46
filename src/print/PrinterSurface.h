#pragma once

#include "print/PrintSurface.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>

#include <optional>

class QPagedPaintDevice;
class QPdfWriter;
class QPrinter;

// Paints on a printer in twips of its printable area, in the face the printer starts with.
class PrinterSurface : public PrintSurface
{
public:
    // Starts the job; isActive() tells whether the printer took it.
    explicit PrinterSurface(QPrinter& printer);
    // The same pages as a PDF file, for a writer that needs no printer.
    explicit PrinterSurface(QPdfWriter& writer);
    ~PrinterSurface() override;

    bool isActive() const { return m_painter.isActive(); }
    // False once the printer has reported an error, before or after the end of the job.
    bool succeeded() const;
    // Draws each dash and dot of a pattern as a line of its own. Qt's raster engine, which draws a
    // preview on screen, measures a pattern of a pen thinner than a pixel in device pixels, so
    // that a leader would show dashes many times too long.
    void setDashesAsSegments(bool segments) { m_dashesAsSegments = segments; }

    void setFontSize(double points) override;
    void setFontBold(bool bold) override;
    void setFontItalic(bool italic) override;
    double textWidth(const QString& text) override;
    double textHeight(const QString& text) override;
    void printText(double x, double y, const QString& text) override;
    void drawLine(double x1, double y1, double x2, double y2, LineStyle style, int widthPixels) override;
    double scaleWidth() const override { return m_scaleWidth; }
    double scaleHeight() const override { return m_scaleHeight; }
    int page() const override { return m_page; }
    void newPage() override;
    void endDoc() override;

private:
    PrinterSurface(QPagedPaintDevice& device, QPrinter* printer, int resolution);
    void applyFont();
    // The current font's metrics on the device, made once for each font set.
    const QFontMetricsF& metrics();
    void endJob();

    QPagedPaintDevice& m_device;
    QPrinter* m_printer; // null on a PDF writer
    QPainter m_painter;
    QFont m_font;
    std::optional<QFontMetricsF> m_metrics;
    double m_twipsPerPixel = 1;
    double m_scaleWidth = 0;
    double m_scaleHeight = 0;
    int m_page = 1;
    bool m_failed = false;
    bool m_dashesAsSegments = false;
};
