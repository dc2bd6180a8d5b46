/*
 * Builds the checklists that the print tests use and a printer that writes to a PDF file. The
 * document is filled through addChecklist, and the caller owns both results.
 */
#include "PrintTestDocuments.h"

#include "support/Documents.h"

#include <QPrinter>

std::unique_ptr<Checklists> multiPageDocument()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Socata TBM-700");
    std::vector<ItemSpec> items;
    // Numbers are padded to two digits, so that i = 7 gives C07 and R07 and no label is the
    // beginning of another.
    for (int i = 1; i <= 60; ++i)
        items.push_back({CheckitemKind::CR, QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')),
                         QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0'))});
    addChecklist(*document, QStringLiteral("Before Engine Start"), items);
    // The query and the break share the text "Engine Start", and the link names the checklist
    // added above.
    addChecklist(
        *document, QStringLiteral("Takeoff"),
        {{CheckitemKind::CR, QStringLiteral("Flaps"), QStringLiteral("UP"),
          QStringLiteral("Check the flap position indicator against the lever before every takeoff; the "
                         "indicator reads UP with the lever in the top detent.")},
         {CheckitemKind::Query, QStringLiteral("Aircraft Is Powered"), QStringLiteral("Engine Start")},
         {CheckitemKind::Pause, QStringLiteral("STOP UNTIL"), QStringLiteral("Fuel Truck Departed")},
         {CheckitemKind::Break, QStringLiteral("Engine Start"), QString()},
         {CheckitemKind::Link, QStringLiteral("Before Engine Start"), QStringLiteral("COMPLETE")}});
    return document;
}

std::unique_ptr<QPrinter> pdfPrinter(const QString& path)
{
    // The format is set explicitly, so the output is a PDF whatever suffix the path has.
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(QPageSize::A4));
    printer->setPageMargins(QMarginsF(36, 36, 36, 36), QPageLayout::Point);
    return printer;
}
