#include "mainwindow/FileActions.h"

#include "mainwindow/MainForm.h"
#include "ui/CommonDialog.h"
#include "ui/DialogRunner.h"
#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/ChecklistReader.h"
#include "xmlfile/ChecklistWriter.h"

#include <QDate>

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

    // Fields the file lacks keep the values of the document before.
    Prologue prologue = m_form.document().prologue();
    read.author.applyTo(prologue);
    m_form.document().setFile(path, readOnly);
    m_form.showLoadedDocument(std::move(read.document), prologue, false);
}

void FileActions::mnuSave_Click()
{
    const ChecklistDocument& document = m_form.document();
    if (!document.isLoaded() || !document.dirty())
        return;
    if (document.filePath().isEmpty() || document.isReadOnly())
        mnuSaveAs_Click();
    else
        saveChecklistFile(document.filePath());
}

void FileActions::mnuSaveAs_Click()
{
    if (!m_form.document().isLoaded())
        return;
    setChecklistDialog(m_form.document().aircraft(),
                       CommonDialog::PathMustExist | CommonDialog::OverwritePrompt);
    CommonDialog& cd = m_form.CD();
    if (!cd.ShowSave(m_form.dialogs(), &m_form))
        return;

    // The document belongs to the file once it is written there, and is no longer read-only.
    if (saveChecklistFile(cd.FileName))
        m_form.document().setFile(cd.FileName, false);
}

bool FileActions::saveChecklistFile(const QString& path)
{
    const ChecklistDocument& document = m_form.document();
    const SaveResult result =
        writeChecklistFile(document.checklists(), document.aircraft(), document.prologue(), path,
                           m_applicationFolder, QDate::currentDate());
    if (!result.ok()) {
        m_form.dialogs().message(&m_form, QMessageBox::Critical, QString::fromLatin1(saveChecklistTitle),
                                 result.message, QMessageBox::Ok);
        return false;
    }
    m_form.history().markSaved();
    return true;
}
