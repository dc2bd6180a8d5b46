#include "print/PrinterSurface.h"

#include "model/Measure.h"

#include <QFontMetricsF>
#include <QLibrary>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include <cups/ipp.h>

namespace {

// Whether CUPS refused this thread's last request. Qt's CUPS printing brings libcups with it, so
// the editor looks it up once a job has gone there: linked into the program, libcups and the
// libraries it needs (TLS, Kerberos, mDNS) would load at every start.
bool cupsRefusedLastRequest()
{
    using LastError = ipp_status_t (*)();
    const auto lastError =
        reinterpret_cast<LastError>(QLibrary::resolve(QStringLiteral("cups"), 2, "cupsLastError"));
    return lastError && lastError() > IPP_STATUS_OK_EVENTS_COMPLETE;
}

constexpr int twipsPerPoint = 20;

// One line: the printout never breaks a text, so a line break inside one prints as a blank.
QString asOneLine(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String(" "));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

PrinterSurface::PrinterSurface(QPrinter& printer) : PrinterSurface(printer, &printer, printer.resolution()) {}

PrinterSurface::PrinterSurface(QPdfWriter& writer) : PrinterSurface(writer, nullptr, writer.resolution()) {}

PrinterSurface::PrinterSurface(QPagedPaintDevice& device, QPrinter* printer, int resolution)
    : m_device(device), m_printer(printer)
{
    if (!m_painter.begin(&device)) {
        m_failed = true;
        return;
    }
    m_font = m_painter.font();
    // A ligature becomes one glyph that a PDF reader extracts as U+FB02 and the like, so a search
    // for "Preflight" would not find the word: the printout draws every letter on its own.
#if QT_VERSION >= QT_VERSION_CHECK(6, 7, 0)
    m_font.setFeature(QFont::Tag("liga"), 0);
    m_font.setFeature(QFont::Tag("clig"), 0);
#else
    // Qt shapes without ligatures once a letter spacing is set; 100 % leaves every advance as it is.
    m_font.setLetterSpacing(QFont::PercentageSpacing, 100);
#endif
    m_twipsPerPixel = twipsPerInch / resolution;
    // The painter's window is the printable area in twips, so the layout's numbers need no scaling.
    const int widthPixels = device.width();
    const int heightPixels = device.height();
    const int widthTwips = static_cast<int>(std::lround(widthPixels * m_twipsPerPixel));
    const int heightTwips = static_cast<int>(std::lround(heightPixels * m_twipsPerPixel));
    m_painter.setViewport(0, 0, widthPixels, heightPixels);
    m_painter.setWindow(0, 0, widthTwips, heightTwips);
    m_scaleWidth = widthTwips;
    m_scaleHeight = heightTwips;
    applyFont();
}

PrinterSurface::~PrinterSurface()
{
    endJob();
}

bool PrinterSurface::succeeded() const
{
    return !m_failed && (!m_printer || m_printer->printerState() != QPrinter::Error);
}

const QFontMetricsF& PrinterSurface::metrics()
{
    if (!m_metrics)
        m_metrics.emplace(m_font, &m_device);
    return *m_metrics;
}

void PrinterSurface::applyFont()
{
    m_metrics.reset();
    if (m_painter.isActive())
        m_painter.setFont(m_font);
}

void PrinterSurface::setFontSize(double points)
{
    // In twips a pixel of the window is a twip; a point size would be scaled by the printer's
    // resolution a second time.
    const int pixels = static_cast<int>(std::lround(points * twipsPerPoint));
    if (m_font.pixelSize() == pixels)
        return;
    m_font.setPixelSize(pixels);
    applyFont();
}

void PrinterSurface::setFontBold(bool bold)
{
    if (m_font.bold() == bold)
        return;
    m_font.setBold(bold);
    applyFont();
}

void PrinterSurface::setFontItalic(bool italic)
{
    if (m_font.italic() == italic)
        return;
    m_font.setItalic(italic);
    applyFont();
}

double PrinterSurface::textWidth(const QString& text)
{
    return metrics().horizontalAdvance(asOneLine(text));
}

double PrinterSurface::textHeight(const QString&)
{
    return metrics().height();
}

void PrinterSurface::printText(double x, double y, const QString& text)
{
    if (!m_painter.isActive())
        return;
    m_painter.drawText(QPointF(x, y + metrics().ascent()), asOneLine(text));
}

void PrinterSurface::drawLine(double x1, double y1, double x2, double y2, LineStyle style, int widthPixels)
{
    if (!m_painter.isActive())
        return;
    const double width = widthPixels * m_twipsPerPixel;
    QPen pen(Qt::black, width, Qt::SolidLine, Qt::FlatCap);
    // Dash, dot, dot in lengths that stay visible at any resolution.
    constexpr double dash = 90, dot = 15, gap = 45;
    if (style == LineStyle::DashDotDot && m_dashesAsSegments) {
        m_painter.setPen(pen);
        const QLineF line(x1, y1, x2, y2);
        const double length = line.length();
        constexpr double pattern[] = {dash, gap, dot, gap, dot, gap};
        double at = 0;
        for (int i = 0; at < length; i = (i + 1) % 6) {
            const double end = std::min(at + pattern[i], length);
            if (i % 2 == 0)
                m_painter.drawLine(line.pointAt(at / length), line.pointAt(end / length));
            at = end;
        }
        return;
    }
    if (style == LineStyle::DashDotDot)
        pen.setDashPattern({dash / width, gap / width, dot / width, gap / width, dot / width, gap / width});
    m_painter.setPen(pen);
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void PrinterSurface::newPage()
{
    if (m_painter.isActive() && !m_device.newPage())
        m_failed = true;
    ++m_page;
}

void PrinterSurface::endDoc()
{
    endJob();
}

void PrinterSurface::endJob()
{
    if (!m_painter.isActive())
        return;
    if (!m_painter.end())
        m_failed = true;
    // Qt hands the finished job to CUPS when the painter ends and drops CUPS's answer, so a queue
    // that refuses the job would go unnoticed; CUPS keeps that answer for this thread.
    if (m_printer && m_printer->outputFormat() == QPrinter::NativeFormat && cupsRefusedLastRequest())
        m_failed = true;
}
