/*
 * Prints by taking a QPrinter from a source function, setting it up and having printDocument draw
 * on a PrinterSurface around it. Orientation and job name must be set before the surface exists,
 * because its constructor begins painting and so starts the job. Drawing and job errors are
 * collected by the surface and end in one message box.
 */
#include "print/PrintCommand.h"

#include "document/ChecklistDocument.h"
#include "mainwindow/DialogRunner.h"
#include "mainwindow/EditorContext.h"
#include "model/AppIdentity.h"
#include "print/ChecklistPrintout.h"
#include "print/PrinterSurface.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <utility>

namespace {

const QString applicationTitle = QString::fromLatin1(AppIdentity::title);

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
    const DocumentState& state = std::as_const(editor).state();
    const ChecklistDocument& document = std::as_const(editor).document();
    // Checked before source() runs, so without a document no printer is looked up and no message
    // appears.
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
    printer->setDocName(state.documentTitle.isEmpty() ? applicationTitle : state.documentTitle);

    // Declared after printer and so destroyed before it: the surface refers to the printer and
    // ends a job still open in its destructor.
    PrinterSurface surface(*printer);
    if (surface.isActive())
        printDocument(document.checklists(), surface);
    // Also reached when painting could not begin: nothing was drawn then, and succeeded() is
    // already false.
    if (!surface.succeeded()) {
        const QString name = printer->printerName();
        editor.dialogs().message(
            editor.dialogParent(), QMessageBox::Critical, applicationTitle,
            QStringLiteral("The printer%1 reported an error. The checklists could not be printed.")
                .arg(name.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(name)),
            QMessageBox::Ok);
    }
}
