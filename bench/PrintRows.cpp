/*
 * Times PDF export and Print Preview of long documents against a floor that repeats the same
 * drawing with no layout. Each row first runs the printout once, untimed, through a surface that
 * records the texts and lines of every page. timePair then alternates the real command with a
 * replay of that record into a PDF in memory. The export floor, the replay and the preview's
 * printer share one page layout, so the page counts can be compared. A row whose command did not
 * do its work carries a problem text with its times.
 */
#include "PrintRows.h"

#include "BenchRunner.h"
#include "Inputs.h"
#include "mainwindow/MainForm.h"
#include "print/ChecklistPrintout.h"
#include "print/PdfExport.h"
#include "print/PrintAction.h"
#include "print/PrinterSurface.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <tuple>
#include <variant>

namespace {

constexpr double target = 2.5;
// A point is 20 twips and an inch 1440. The replay paints in twips, so a size of 10 points becomes
// 200 units.
constexpr int twipsPerPoint = 20;
// Pixels per inch. At 1200 a pixel is 1440 / 1200 = 1.2 twips, the factor drawPdf uses for its
// window and its pen widths.
constexpr int pdfResolution = 1200;

// What the printout drew, in the order drawn, to be drawn again without any layout.
struct DrawnPage
{
    // x and y give the top left corner in twips, not the baseline; drawPdf adds the ascent. Each
    // text carries its whole font, so the replay needs no earlier calls.
    struct Text
    {
        double x, y;
        double points;
        bool bold, italic;
        QString text;
    };
    // The ends are in twips but the width is in device pixels, so drawPdf has to convert the
    // width.
    struct Line
    {
        double x1, y1, x2, y2;
        bool dashed;
        int widthPixels;
    };
    std::vector<std::variant<Text, Line>> items;
};

// Passes everything on to the PDF surface and keeps what is drawn.
class KeepingSurface : public PrintSurface
{
public:
    // The first page has to exist before anything is drawn, because newPage adds only the later
    // ones and printText and drawLine write to pages.back().
    explicit KeepingSurface(PrinterSurface& surface) : m_surface(surface) { pages.emplace_back(); }

    void setFontSize(double points) override
    {
        // printText is given no font, so the font in force is remembered here and copied into each
        // recorded text.
        m_points = points;
        m_surface.setFontSize(points);
    }
    void setFontBold(bool bold) override
    {
        m_bold = bold;
        m_surface.setFontBold(bold);
    }
    void setFontItalic(bool italic) override
    {
        m_italic = italic;
        m_surface.setFontItalic(italic);
    }
    // Measuring goes to the real surface, so lines and pages break as they do on a PDF. It is not
    // recorded, which keeps it out of the floor.
    double textWidth(const QString& text) override { return m_surface.textWidth(text); }
    double textHeight(const QString& text) override { return m_surface.textHeight(text); }
    void printText(double x, double y, const QString& text) override
    {
        pages.back().items.emplace_back(DrawnPage::Text{x, y, m_points, m_bold, m_italic, text});
        m_surface.printText(x, y, text);
    }
    void drawLine(double x1, double y1, double x2, double y2, LineStyle style, int widthPixels) override
    {
        // The line style shrinks to one flag: whatever is not DashDotDot is replayed as a solid
        // line.
        pages.back().items.emplace_back(
            DrawnPage::Line{x1, y1, x2, y2, style == LineStyle::DashDotDot, widthPixels});
        m_surface.drawLine(x1, y1, x2, y2, style, widthPixels);
    }
    double scaleWidth() const override { return m_surface.scaleWidth(); }
    double scaleHeight() const override { return m_surface.scaleHeight(); }
    int page() const override { return m_surface.page(); }
    void newPage() override
    {
        pages.emplace_back();
        m_surface.newPage();
    }
    void endDoc() override { m_surface.endDoc(); }

    std::vector<DrawnPage> pages;

private:
    PrinterSurface& m_surface;
    // These values go into the recorded texts until the printout sets a font of its own.
    double m_points = 10;
    bool m_bold = false;
    bool m_italic = false;
};

// Lays the whole document out once into a PDF that is thrown away, and returns what was drawn on
// each page.
std::vector<DrawnPage> drawnPages(const Checklists& document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(pdfResolution);
    writer.setPageLayout(pdfPageLayout());
    PrinterSurface surface(writer);
    KeepingSurface keeping(surface);
    printDocument(document, keeping);
    // A member of a local object is not moved on return by itself; without the move every recorded
    // page would be copied.
    return std::move(keeping.pages);
}

// The floor: a QPdfWriter on the same paper drawing the same texts and lines in the same fonts,
// in memory, with nothing measured but each font's ascent.
qint64 drawPdf(const std::vector<DrawnPage>& pages)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(pdfResolution);
    writer.setPageLayout(pdfPageLayout());
    QPainter painter(&writer);
    const double twipsPerPixel = 1440.0 / pdfResolution;
    // The viewport is the page in pixels and the window the same page in twips, so recorded
    // positions can be used unchanged. A page 10000 pixels wide becomes 12000 units wide.
    painter.setViewport(0, 0, writer.width(), writer.height());
    painter.setWindow(0, 0, int(std::lround(writer.width() * twipsPerPixel)),
                      int(std::lround(writer.height() * twipsPerPixel)));
    QFont base = painter.font();
    base.setLetterSpacing(QFont::PercentageSpacing, 100);
    // One entry for each size, bold and italic that occurs, with the ascent beside the font, so
    // that metrics are read once per font and not once per text.
    std::map<std::tuple<double, bool, bool>, std::pair<QFont, double>> fonts;
    // A size of -1 stands for no font chosen yet, so that the first text selects its own.
    std::tuple<double, bool, bool> current{-1, false, false};
    double ascent = 0;
    bool first = true;
    for (const DrawnPage& page : pages) {
        if (!first)
            writer.newPage();
        first = false;
        for (const auto& item : page.items) {
            if (const auto* text = std::get_if<DrawnPage::Text>(&item)) {
                const std::tuple<double, bool, bool> type{text->points, text->bold, text->italic};
                if (type != current) {
                    auto found = fonts.find(type);
                    if (found == fonts.end()) {
                        QFont font = base;
                        // A pixel size counts window units, which are twips here; a size in points
                        // would be scaled by the resolution as well.
                        font.setPixelSize(int(std::lround(text->points * twipsPerPoint)));
                        font.setBold(text->bold);
                        font.setItalic(text->italic);
                        found =
                            fonts.emplace(type, std::pair{font, QFontMetricsF(font, &writer).ascent()}).first;
                    }
                    painter.setFont(found->second.first);
                    ascent = found->second.second;
                    current = type;
                }
                // drawText places the baseline at the given point, while the recorded y is the top
                // of the text.
                painter.drawText(QPointF(text->x, text->y + ascent), text->text);
            } else {
                const auto& line = std::get<DrawnPage::Line>(item);
                const double width = line.widthPixels * twipsPerPixel;
                QPen pen(Qt::black, width, Qt::SolidLine, Qt::FlatCap);
                // Qt counts a dash pattern in pen widths. Dividing by the width gives dashes of 90
                // twips and dots of 15 with gaps of 45, whatever the width; at 1.2 twips the dash
                // is 75 widths.
                if (line.dashed)
                    pen.setDashPattern(
                        {90 / width, 45 / width, 15 / width, 45 / width, 15 / width, 45 / width});
                painter.setPen(pen);
                painter.drawLine(QPointF(line.x1, line.y1), QPointF(line.x2, line.y2));
            }
        }
    }
    // Ending the painter finishes the PDF, so the size is read after it.
    painter.end();
    return bytes.size();
}

// Resident memory of this process in kB, or 0 where /proc cannot be read or has no such line.
double residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // A line such as "VmRSS:   2048 kB" loses its six-character label and its padding, and the
    // part before the next space, 2048, is the number.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble();
    return 0;
}

PrintRowTimes exportRow(const QString& label, const Checklists& document, int repetitions)
{
    PrintRowTimes row{QStringLiteral("Export PDF %1 (checklistsPdf)").arg(label),
                      QStringLiteral("QPdfWriter, same pages"),
                      {},
                      target,
                      {}};
    // Recorded before the timing starts, so the floor pays for the drawing alone.
    const std::vector<DrawnPage> pages = drawnPages(document);
    // Stays false after one failed export: each run combines its own result with the earlier ones,
    // with the export on the left so that it is always carried out.
    bool made = true;
    row.times = timePair(
        repetitions,
        [&] {
            return timeMs(
                [&] { made = !checklistsPdf(document, QStringLiteral("Bench")).isEmpty() && made; });
        },
        [&] { return timeMs([&] { drawPdf(pages); }); });
    if (!made)
        row.problem = QStringLiteral("the PDF was not made");
    return row;
}

// Print Preview from the command until its dialog has laid out and shown the pages.
PrintRowTimes previewRow(const QString& label, std::unique_ptr<Checklists> document, int repetitions)
{
    PrintRowTimes row{QStringLiteral("Print Preview %1 (until shown)").arg(label),
                      QStringLiteral("QPdfWriter, same pages"),
                      {},
                      target,
                      {}};
    const std::vector<DrawnPage> pages = drawnPages(*document);
    BenchRunner runner;
    MainForm form(&runner);
    form.show();
    // The window is shown and filled before the timing, so its first painting does not count as
    // part of the preview.
    QApplication::processEvents();
    form.document().reset(std::move(document), {}, false);
    QApplication::processEvents();
    int shownPages = 0;
    const auto product = [&] {
        return timeMs([&] {
            // Set anew in every run, because BenchRunner clears the answer as it uses it. A second
            // prompt in the same run would count as unexpected.
            runner.next = [&](QDialog& dialog) {
                dialog.show();
                QApplication::processEvents();
                if (auto* preview = dialog.findChild<QPrintPreviewWidget*>())
                    shownPages = preview->pageCount();
                // The preview command waits on this dialog, so closing it is what ends the timed
                // run.
                dialog.reject();
            };
            previewChecklists(form, [] {
                // A PDF printer on the paper Export PDF uses, so that both draw the same pages.
                auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
                printer->setOutputFormat(QPrinter::PdfFormat);
                printer->setPageLayout(pdfPageLayout());
                return printer;
            });
        });
    };
    const double before = residentKb();
    row.times = timePair(repetitions, product, [&] { return timeMs([&] { drawPdf(pages); }); });
    // What the previews took is handed back once each has closed.
    std::printf("  memory around the previews %s: resident %.1f MB before, %.1f MB after\n",
                qPrintable(label), before / 1024, residentKb() / 1024);
    // A preview of fewer or more pages than the floor draws is no fair comparison, so the row
    // reports both numbers instead.
    if (runner.unexpected || shownPages != int(pages.size()))
        row.problem = QStringLiteral("the preview showed %1 pages of %2").arg(shownPages).arg(pages.size());
    return row;
}

} // namespace

std::vector<PrintRowTimes> printOutputRows(int repetitions)
{
    // Between one and five runs however many are asked for: the default 11 becomes 5.
    const int runs = std::max(1, std::min(repetitions, 5));
    std::vector<PrintRowTimes> rows;
    const QString label = QStringLiteral("2 x 8192");
    const auto document = makeDocument(QStringLiteral("Bench Print"), 2, 8192);
    rows.push_back(exportRow(label, *document, runs));
    // previewRow takes ownership of its document, so it gets a second one of the same content
    // while the first stays with this function.
    rows.push_back(previewRow(label, makeDocument(QStringLiteral("Bench Print"), 2, 8192), runs));
    // The longest name a file holds: 10,000,000 bytes, drawn on every page as far as it shows.
    auto named = makeDocument(QString(10'000'000, QLatin1Char('N')), 4, 200);
    rows.push_back(exportRow(QStringLiteral("4 x 200, a 10 MB name"), *named, runs));
    return rows;
}
