/*
 * Exchanges the open document with LCR text files by way of the editor's common file dialog. An
 * import runs from the save prompt and the dialog to importPath, which reads the whole file before
 * it touches the document. An export first needs a loaded document, then a path that the document
 * does not refuse, and only then writes. Both commands set the dialog up through setLcrDialog
 * before showing it, and failures end in a message box.
 */
#include "mainwindow/LcrActions.h"

#include "document/ChecklistDocument.h"
#include "lcr/LcrReader.h"
#include "lcr/LcrWriter.h"
#include "model/AppIdentity.h"
#include "ui/CommonDialog.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"
#include "ui/FileUse.h"

namespace {

const QString lcrFilter = QStringLiteral("All Files|*.*|LCR Checklist Files|*.txt");

} // namespace

LcrActions::LcrActions(EditorContext& editor) : m_editor(editor) {}

void LcrActions::setLcrDialog(int flags)
{
    CommonDialog& cd = m_editor.CD();
    cd.DefaultExt = QStringLiteral(".txt");
    cd.Filter = lcrFilter;
    // The filter holds two entries and they count from 1, so 2 preselects the *.txt one.
    cd.FilterIndex = 2;
    cd.Flags = flags;
}

void LcrActions::mnuImport_Click()
{
    // True means that the user wants to keep working on the open document, so the import ends
    // before a file is asked for.
    if (m_editor.promptSaveChanges())
        return;
    setLcrDialog(CommonDialog::FileMustExist | CommonDialog::PathMustExist);
    CommonDialog& cd = m_editor.CD();
    if (!cd.ShowOpen(m_editor.dialogs(), m_editor.dialogParent()))
        return;

    importPath(cd.FileName);
}

void LcrActions::importPath(const QString& path)
{
    // The result holds either a document or an error; returning on the error here leaves the open
    // document untouched.
    LcrReadResult read = parseLcrFile(path);
    if (!read.ok()) {
        reportLcrError(read.error(), path);
        return;
    }

    ChecklistDocument& document = m_editor.document();
    document.nameUntitled();
    // Never saved as a checklist file, so dirty; LCR has no author block, so the one of the
    // document before carries over.
    document.reset(std::move(read->document), document.prologue(), true);
    // Told only after a successful read, so a file that failed to import is not passed on.
    FileUse::tell(path); // for Open Recent
}

void LcrActions::mnuExport_Click()
{
    const ChecklistDocument& document = m_editor.document();
    // The command stays enabled without a document; the chosen file must not be touched then.
    if (!document.isLoaded()) {
        m_editor.dialogs().message(m_editor.dialogParent(), QMessageBox::Information,
                                   QString::fromLatin1(AppIdentity::title),
                                   QStringLiteral("There is no document to export."), QMessageBox::Ok);
        return;
    }
    setLcrDialog(CommonDialog::PathMustExist | CommonDialog::OverwritePrompt);
    CommonDialog& cd = m_editor.CD();
    cd.FileName = document.aircraft();
    if (!cd.ShowSave(m_editor.dialogs(), m_editor.dialogParent()))
        return;
    // An empty text means that the document has nothing against this path.
    if (const QString refused = document.exportRefusal(cd.FileName); !refused.isEmpty()) {
        m_editor.dialogs().message(m_editor.dialogParent(), QMessageBox::Warning,
                                   QString::fromLatin1(AppIdentity::title), refused, QMessageBox::Ok);
        return;
    }

    const LcrWriteResult result = writeLcrFile(document.checklists(), cd.FileName);
    if (!result.ok())
        m_editor.dialogs().message(m_editor.dialogParent(), QMessageBox::Critical,
                                   QString::fromLatin1(AppIdentity::title), result.error(), QMessageBox::Ok);
}

void LcrActions::reportLcrError(const LcrReadError& error, const QString& path)
{
    m_editor.dialogs().message(m_editor.dialogParent(), QMessageBox::Critical,
                               QString::fromLatin1(AppIdentity::title), lcrErrorText(error, path),
                               QMessageBox::Ok);
}
