#include "mainwindow/LcrActions.h"

#include "lcr/LcrReader.h"
#include "lcr/LcrWriter.h"
#include "mainwindow/MainForm.h"
#include "model/AppIdentity.h"
#include "ui/CommonDialog.h"
#include "ui/DialogRunner.h"
#include "ui/FileUse.h"

namespace {

const QString lcrFilter = QStringLiteral("All Files|*.*|LCR Checklist Files|*.txt");

} // namespace

LcrActions::LcrActions(MainForm& form) : m_form(form) {}

void LcrActions::setLcrDialog(int flags)
{
    CommonDialog& cd = m_form.CD();
    cd.DefaultExt = QStringLiteral(".txt");
    cd.Filter = lcrFilter;
    cd.FilterIndex = 2;
    cd.Flags = flags;
}

void LcrActions::mnuImport_Click()
{
    if (m_form.promptSaveChanges())
        return;
    setLcrDialog(CommonDialog::FileMustExist | CommonDialog::PathMustExist);
    CommonDialog& cd = m_form.CD();
    if (!cd.ShowOpen(m_form.dialogs(), &m_form))
        return;

    importPath(cd.FileName);
}

void LcrActions::importPath(const QString& path)
{
    LcrReadResult read = parseLcrFile(path);
    if (read.error) {
        reportLcrError(*read.error, path);
        return;
    }

    DocumentState& state = m_form.state();
    state.nameUntitled();
    m_form.updateTitle();
    // Never saved as a checklist file, so dirty; LCR has no author block, so the one of the
    // document before carries over.
    m_form.showLoadedDocument(std::move(read.document), m_form.document().prologue(), true);
    FileUse::tell(path); // for Open Recent
}

void LcrActions::mnuExport_Click()
{
    const ChecklistDocument& document = m_form.document();
    // The command stays enabled without a document; the chosen file must not be touched then.
    if (!document.isLoaded()) {
        m_form.dialogs().message(&m_form, QMessageBox::Information, QString::fromLatin1(AppIdentity::title),
                                 QStringLiteral("There is no document to export."), QMessageBox::Ok);
        return;
    }
    setLcrDialog(CommonDialog::PathMustExist | CommonDialog::OverwritePrompt);
    CommonDialog& cd = m_form.CD();
    cd.FileName = document.aircraft();
    if (!cd.ShowSave(m_form.dialogs(), &m_form))
        return;
    if (const QString refused = m_form.state().exportRefusal(cd.FileName); !refused.isEmpty()) {
        m_form.dialogs().message(&m_form, QMessageBox::Warning, QString::fromLatin1(AppIdentity::title),
                                 refused, QMessageBox::Ok);
        return;
    }

    const LcrWriteResult result = writeLcrFile(document.checklists(), cd.FileName);
    if (!result.ok())
        m_form.dialogs().message(&m_form, QMessageBox::Critical, QString::fromLatin1(AppIdentity::title),
                                 result.message, QMessageBox::Ok);
}

void LcrActions::reportLcrError(const LcrReadError& error, const QString& path)
{
    m_form.dialogs().message(&m_form, QMessageBox::Critical, QString::fromLatin1(AppIdentity::title),
                             lcrErrorText(error, path), QMessageBox::Ok);
}
