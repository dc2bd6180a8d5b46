#include "mainwindow/FileActions.h"

#include "mainwindow/MainForm.h"
#include "ui/CommonDialog.h"
#include "ui/DialogRunner.h"
#include "ui/FileUse.h"
#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/ChecklistReader.h"
#include "xmlfile/ChecklistWriter.h"

#include <QDate>
#include <QFileInfo>

namespace {

const QString checklistFilter = QStringLiteral("All Files|*.*|Checklist Files|*.xml");

} // namespace

FileActions::FileActions(MainForm& form) : m_form(form), m_applicationFolder(applicationFolder()) {}

void FileActions::setChecklistDialog(const QString& preset, int flags)
{
    CommonDialog& cd = m_form.CD();
    cd.DefaultExt = QStringLiteral(".xml");
    cd.Filter = checklistFilter;
    cd.FilterIndex = 2;
    cd.Flags = flags;
    if (!preset.isNull())
        cd.FileName = preset;
}

void FileActions::mnuOpen_Click()
{
    if (m_form.promptSaveChanges())
        return;
    setChecklistDialog(QString(), CommonDialog::FileMustExist | CommonDialog::PathMustExist);
    CommonDialog& cd = m_form.CD();
    if (!cd.ShowOpen(m_form.dialogs(), &m_form))
        return;

    openPath(cd.FileName, (cd.Flags & CommonDialog::ReadOnly) != 0);
}

void FileActions::openPath(const QString& path, bool readOnly)
{
    ReadResult read = readChecklistFile(path, m_applicationFolder);
    if (read.error) {
        m_form.dialogs().message(&m_form, QMessageBox::Critical, QString::fromLatin1(loadChecklistTitle),
                                 loadErrorMessage(*read.error), QMessageBox::Ok);
        return;
    }

    DocumentState& state = m_form.state();
    // Fields the file lacks keep the values of the document before.
    Prologue prologue = m_form.document().prologue();
    read.author.applyTo(prologue);
    state.documentPath = path;
    state.documentTitle = QFileInfo(path).fileName();
    state.readOnly = readOnly;
    m_form.updateTitle();
    m_form.showLoadedDocument(std::move(read.document), prologue, false);
    FileUse::tell(path); // for Open Recent
}

void FileActions::mnuSave_Click()
{
    const DocumentState& state = m_form.state();
    if (!m_form.document().isLoaded() || !m_form.document().dirty())
        return;
    if (state.documentPath.isEmpty() || state.readOnly)
        mnuSaveAs_Click();
    else
        saveChecklistFile();
}

void FileActions::mnuSaveAs_Click()
{
    DocumentState& state = m_form.state();
    if (!m_form.document().isLoaded())
        return;
    setChecklistDialog(m_form.document().aircraft(),
                       CommonDialog::PathMustExist | CommonDialog::OverwritePrompt);
    CommonDialog& cd = m_form.CD();
    if (!cd.ShowSave(m_form.dialogs(), &m_form))
        return;

    const QString previousPath = state.documentPath;
    const QString previousTitle = state.documentTitle;
    state.documentPath = cd.FileName;
    state.documentTitle = cd.FileTitle;
    if (saveChecklistFile()) {
        state.readOnly = false;
        m_form.updateTitle();
        m_form.refreshControls(); // Save is available again once the document is no longer read-only

    } else {
        state.documentPath = previousPath;
        state.documentTitle = previousTitle;
    }
}

bool FileActions::saveChecklistFile()
{
    const ChecklistDocument& document = m_form.document();
    const SaveResult result =
        writeChecklistFile(document.checklists(), document.aircraft(), document.prologue(),
                           m_form.state().documentPath, m_applicationFolder, QDate::currentDate());
    if (!result.ok()) {
        m_form.dialogs().message(&m_form, QMessageBox::Critical, QString::fromLatin1(saveChecklistTitle),
                                 result.message, QMessageBox::Ok);
        return false;
    }
    m_form.history().markSaved();
    FileUse::tell(m_form.state().documentPath); // for Open Recent
    return true;
}
