#include "print/PrintAction.h"

#include "document/ChecklistDocument.h"
#include "model/AppIdentity.h"
#include "print/ChecklistPrintout.h"
#include "print/PrintProgress.h"
#include "print/PrinterSurface.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"

#include <QAction>
#include <QCoreApplication>
#include <QLocale>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPrinterInfo>
#include <QTextBoundaryFinder>

#include <algorithm>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <utility>

namespace {

const QString applicationTitle = QString::fromLatin1(AppIdentity::title);
const QString previewTitle = QStringLiteral("Print Preview");

void reportPrinterError(EditorContext& editor, const QPrinter& printer)
{
    const QString name = printer.printerName();
    editor.dialogs().message(
        editor.dialogParent(), QMessageBox::Critical, applicationTitle,
        QStringLiteral("The printer%1 reported an error. The checklists could not be printed.")
            .arg(name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name)),
        QMessageBox::Ok);
}

enum class Painted { Whole, Cancelled, Failed };

// Paints the document on the printer, with a progress window once it takes a while. Only the
// preview can be cancelled: Qt hands a job to the printer at its end, even after an abort, and
// a file printed to would be left with only some of the pages.
Painted paintChecklists(const Checklists& document, QPrinter& printer, QWidget* parent, const QString& title,
                        bool onScreen = false)
{
    PrinterSurface surface(printer);
    surface.setDashesAsSegments(onScreen);
    if (surface.isActive()) {
        PrintProgressWindow progress(parent, title,
                                     onScreen ? QStringLiteral("Laying out the pages...")
                                              : QStringLiteral("Printing the checklists..."),
                                     onScreen);
        if (!printDocument(document, surface, progress.progress()))
            return Painted::Cancelled;
    }
    return surface.succeeded() ? Painted::Whole : Painted::Failed;
}

// Glibc keeps what a large printout freed for the process; the preview's pages can be several
// times the document's size.
void returnFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

// One of the preview dialog's own toolbar actions, by its caption.
QAction* previewAction(QPrintPreviewDialog& dialog, const char* caption)
{
    const QString text = QCoreApplication::translate("QPrintPreviewDialog", caption);
    for (QAction* action : dialog.findChildren<QAction*>())
        if (action->text() == text)
            return action;
    return nullptr;
}

} // namespace

std::unique_ptr<QPrinter> defaultPrinter()
{
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        return nullptr;
    return std::make_unique<QPrinter>(info, QPrinter::HighResolution);
}

void printChecklists(EditorContext& editor)
{
    printChecklists(editor, defaultPrinter);
}

void printChecklists(EditorContext& editor, const PrinterSource& source)
{
    const ChecklistDocument& document = std::as_const(editor).document();
    if (!document.isLoaded())
        return;

    const std::unique_ptr<QPrinter> printer = source();
    if (!printer) {
        editor.dialogs().message(
            editor.dialogParent(), QMessageBox::Warning, applicationTitle,
            QStringLiteral("There is no default printer to print on. Install a printer or make "
                           "one the default printer, then print again."),
            QMessageBox::Ok);
        return;
    }
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setDocName(printTitle(document.aircraft()));

    if (paintChecklists(document.checklists(), *printer, editor.dialogParent(), QStringLiteral("Print")) ==
        Painted::Failed)
        reportPrinterError(editor, *printer);
}

QPageLayout pdfPageLayout()
{
    const QPageSize paper(QLocale().measurementSystem() == QLocale::ImperialUSSystem ? QPageSize::Letter
                                                                                     : QPageSize::A4);
    if (const std::unique_ptr<QPrinter> printer = defaultPrinter()) {
        printer->setPageSize(paper);
        printer->setPageOrientation(QPageLayout::Landscape);
        // A printer without that paper keeps its own: then only the margins are taken.
        if (printer->pageLayout().pageSize().isEquivalentTo(paper))
            return printer->pageLayout();
        return QPageLayout(paper, QPageLayout::Landscape, printer->pageLayout().margins(QPageLayout::Point));
    }
    return QPageLayout(paper, QPageLayout::Landscape, pdfPageMargins());
}

QString printTitle(const QString& aircraft)
{
    // IPP takes a job name of up to 255 bytes; a longer one ends in an ellipsis.
    constexpr qsizetype longest = 255;
    const QString name = aircraft.simplified();
    if (name.isEmpty())
        return applicationTitle;
    if (name.toUtf8().size() <= longest)
        return name;
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name.constData(),
                                  std::min<qsizetype>(name.size(), longest));
    qsizetype cut = 0;
    const QString ellipsis = QStringLiteral("\u2026");
    const qsizetype room = longest - ellipsis.toUtf8().size();
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        if (QStringView(name).left(at).toUtf8().size() > room)
            break;
        cut = at;
    }
    return name.left(cut) + ellipsis;
}

std::unique_ptr<QPrinter> previewPrinter()
{
    if (std::unique_ptr<QPrinter> printer = defaultPrinter())
        return printer;
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setPageLayout(pdfPageLayout());
    return printer;
}

void previewChecklists(EditorContext& editor)
{
    previewChecklists(editor, previewPrinter);
}

namespace {

// Qt's preview lays out every page before it shows the first. For thousands of pages it asks
// first, with a count of the pages from the number of lines (a title, an item and its notes
// at one line each).
bool previewWanted(EditorContext& editor, const QPrinter& printer)
{
    constexpr qsizetype askFrom = 1000;
    // A line with the space below it; the header and the margins.
    constexpr double lineTwips = 400;
    constexpr double headerTwips = 3000;
    qsizetype lines = 0;
    for (const Checklist* checklist : std::as_const(editor).document().checklists().inZorder()) {
        lines += 1 + checklist->itemCount();
        if (checklist->items)
            for (const auto& item : *checklist->items)
                lines += !item->notes.isEmpty();
    }
    const double heightTwips = printer.pageLayout().paintRect(QPageLayout::Point).height() * 20;
    const qsizetype perColumn = std::max<qsizetype>(1, qsizetype((heightTwips - headerTwips) / lineTwips));
    const qsizetype pages = lines / (2 * perColumn) + 1;
    if (pages < askFrom)
        return true;
    return editor.dialogs().message(editor.dialogParent(), QMessageBox::Question, previewTitle,
                                    QStringLiteral("The preview lays out all of the pages, about %1, before "
                                                   "it shows the first one. This may take a while.\n"
                                                   "Do you want to see the preview?")
                                        .arg(QLocale().toString(pages)),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
}

// Runs the preview dialog on the printer; true when its print button printed and the printer
// reported an error.
bool runPreview(EditorContext& editor, const std::unique_ptr<QPrinter>& printer)
{
    const ChecklistDocument& document = std::as_const(editor).document();

    QPrintPreviewDialog dialog(printer.get(), editor.dialogParent());
    dialog.setObjectName(QStringLiteral("printPreview"));
    bool printed = false;
    bool printerFailed = false;
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&](QPrinter* target) {
        // The preview and the print both come here; only a print can fail.
        const Painted painted =
            paintChecklists(document.checklists(), *target, editor.dialogParent(), previewTitle, !printed);
        if (printed) {
            printerFailed = painted == Painted::Failed;
        } else if (painted == Painted::Cancelled) {
            // Qt lays the pages out as the dialog is about to show: without all of them there is
            // no preview to show.
            if (!dialog.isVisible())
                dialog.setAttribute(Qt::WA_DontShowOnScreen);
            QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
        }
    });

    // The dialog's print and page setup buttons run dialogs of their own; they go through the
    // editor's runner like every other prompt.
    auto* preview = dialog.findChild<QPrintPreviewWidget*>();
    if (QAction* print = previewAction(dialog, "Print"); print && preview) {
        print->disconnect(&dialog);
        QObject::connect(print, &QAction::triggered, &dialog, [&] {
            QPrintDialog choose(printer.get(), &dialog);
            if (editor.dialogs().run(choose) != QDialog::Accepted)
                return;
            printed = true;
            preview->print();
            dialog.accept();
        });
    }
    QAction* portrait = previewAction(dialog, "Portrait");
    QAction* landscape = previewAction(dialog, "Landscape");
    if (QAction* setup = previewAction(dialog, "Page setup"); setup && preview && portrait && landscape) {
        setup->disconnect(&dialog);
        QObject::connect(setup, &QAction::triggered, &dialog, [&] {
            QPageSetupDialog pageSetup(printer.get(), &dialog);
            if (editor.dialogs().run(pageSetup) != QDialog::Accepted)
                return;
            const bool isLandscape = printer->pageLayout().orientation() == QPageLayout::Landscape;
            (isLandscape ? landscape : portrait)->trigger();
            preview->updatePreview();
        });
    }

    editor.dialogs().run(dialog);
    return printed && printerFailed;
}

} // namespace

void previewChecklists(EditorContext& editor, const PrinterSource& source)
{
    const ChecklistDocument& document = std::as_const(editor).document();
    if (!document.isLoaded())
        return;
    const std::unique_ptr<QPrinter> printer = source();
    if (!printer)
        return;
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setDocName(printTitle(document.aircraft()));
    if (!previewWanted(editor, *printer))
        return;
    const bool printerFailed = runPreview(editor, printer);
    // The preview's pages are gone with its dialog.
    returnFreedMemory();
    if (printerFailed)
        reportPrinterError(editor, *printer);
}
