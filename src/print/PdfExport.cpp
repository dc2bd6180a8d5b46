/*
 * Renders the checklists to PDF bytes in memory and saves them under a path the user picks. The
 * path is chosen and checked first; then the pages are painted through the same printDocument and
 * PrinterSurface as a print job, and the finished bytes go to saveFileAtomically. An empty byte
 * array stands for both a failure and a stop by progress, so the export asks the progress window
 * which of the two it was.
 */
#include "print/PdfExport.h"

#include "document/ChecklistDocument.h"
#include "fileio/SaveFile.h"
#include "model/AppIdentity.h"
#include "print/ChecklistPrintout.h"
#include "print/PrintAction.h"
#include "print/PrintProgress.h"
#include "print/PrinterSurface.h"
#include "ui/CommonDialog.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>

#include <utility>

namespace {

const QString exportPdfTitle = QStringLiteral("Export PDF");

// The resolution of QPrinter::HighResolution on a PDF, so that text is measured as Print
// measures it.
constexpr int pdfResolution = 1200;

} // namespace

QByteArray checklistsPdf(const Checklists& document, const QString& title, const PrintProgress& progress)
{
    // Made in memory, so that the file is written at once and whole, or not at all.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return {};
    QPdfWriter writer(&buffer);
    writer.setResolution(pdfResolution);
    writer.setTitle(title);
    writer.setCreator(QString::fromLatin1(AppIdentity::title));
    writer.setPageLayout(pdfPageLayout());
    PrinterSurface surface(writer);
    if (!surface.isActive())
        return {};
    // A stopped job still ends with the pages drawn so far, so bytes can hold a partial PDF here;
    // it is dropped.
    if (!printDocument(document, surface, progress) || !surface.succeeded())
        return {};
    buffer.close();
    return bytes;
}

void exportChecklistsToPdf(EditorContext& editor)
{
    const ChecklistDocument& document = std::as_const(editor).document();
    if (!document.isLoaded())
        return;
    CommonDialog& dialog = editor.CD();
    dialog.DefaultExt = QStringLiteral(".pdf");
    dialog.Filter = QStringLiteral("PDF Files|*.pdf");
    dialog.FilterIndex = 1;
    dialog.Flags = CommonDialog::PathMustExist | CommonDialog::OverwritePrompt;
    // FileName carries the suggested name in and the chosen path out.
    dialog.FileName = document.aircraft();
    if (!dialog.ShowSave(editor.dialogs(), editor.dialogParent()))
        return;

    const QString path = dialog.FileName;
    // Asked before any page is made; an empty string means the path may be written.
    if (const QString refused = document.exportRefusal(path); !refused.isEmpty()) {
        editor.dialogs().message(editor.dialogParent(), QMessageBox::Warning, exportPdfTitle, refused,
                                 QMessageBox::Ok);
        return;
    }
    // Outlives the block, whose end closes the progress window before a failure message can open.
    QByteArray pdf;
    {
        PrintProgressWindow progress(editor.dialogParent(), exportPdfTitle,
                                     QStringLiteral("Making the pages of the PDF file..."));
        pdf = checklistsPdf(document.checklists(), printTitle(document.aircraft()), progress.progress());
        // Must come before the empty check below, or a cancelled export would be reported as a
        // failure.
        if (progress.cancelled())
            return;
    }
    const QString failure =
        pdf.isEmpty() ? QStringLiteral("the pages could not be made") : saveFileAtomically(path, pdf).error();
    if (failure.isEmpty())
        return;
    editor.dialogs().message(editor.dialogParent(), QMessageBox::Critical, exportPdfTitle,
                             QStringLiteral("The checklists could not be exported to \"%1\": %2")
                                 .arg(QDir::toNativeSeparators(path), failure),
                             QMessageBox::Ok);
}
