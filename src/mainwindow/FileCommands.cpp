/*
 * Opens and saves checklist files for the main form, keeping the form's DocumentState in step with
 * the file on disk. Open reads the file first and changes the state only when that worked. Save
 * and Save As both end in saveChecklistFile, which writes to whatever path the state holds, so
 * Save As has to set the path before the call and put it back on failure. The dialog settings live
 * in the form's CD() and are filled in before each use.
 */
#include "mainwindow/FileCommands.h"

#include "mainwindow/CommonDialog.h"
#include "mainwindow/DialogRunner.h"
#include "mainwindow/MainForm.h"
#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/ChecklistReader.h"
#include "xmlfile/ChecklistWriter.h"

#include <QDate>

namespace {

// setChecklistDialog selects by position, so the checklist files must stay the second pair.
const QString checklistFilter = QStringLiteral("All Files|*.*|Checklist Files|*.xml");

} // namespace

FileCommands::FileCommands(MainForm& form) : m_form(form), m_applicationFolder(applicationFolder()) {}

// Prepares the form's shared dialog. Flags are replaced as a whole, so a ReadOnly bit from an
// earlier Open does not linger; a null preset leaves the last FileName in place.
void FileCommands::setChecklistDialog(const QString& preset, int flags)
{
    CommonDialog& cd = m_form.CD();
    cd.DefaultExt = QStringLiteral(".xml");
    cd.Filter = checklistFilter;
    cd.FilterIndex = 2;
    cd.Flags = flags;
    if (!preset.isNull())
        cd.FileName = preset;
}

void FileCommands::mnuOpen_Click()
{
    if (m_form.promptSaveChanges())
        return;
    setChecklistDialog(QString(), CommonDialog::FileMustExist | CommonDialog::PathMustExist);
    CommonDialog& cd = m_form.CD();
    if (!cd.ShowOpen(m_form.dialogs(), &m_form))
        return;

    // Nothing in the state has changed yet, so a file that cannot be read leaves the open document
    // as it is.
    ReadResult read = readChecklistFile(cd.FileName);
    if (read.error) {
        m_form.dialogs().message(&m_form, QMessageBox::Critical, QString::fromLatin1(loadChecklistTitle),
                                 loadErrorMessage(*read.error), QMessageBox::Ok);
        return;
    }

    DocumentState& state = m_form.state();
    // The file's author fields are laid over the prologue already held instead of replacing it
    // outright.
    read.author.applyTo(state.currentPrologue);
    state.dirty = false;
    state.documentPath = cd.FileName;
    state.documentTitle = cd.FileTitle;
    state.readOnly = (cd.Flags & CommonDialog::ReadOnly) != 0;
    state.currentAircraft = read.document->aircraft;
    m_form.updateTitle();
    // Must come last: the document is moved away here, and its aircraft name was copied into the
    // state beforehand.
    m_form.showLoadedDocument(std::move(read.document));
}

void FileCommands::mnuSave_Click()
{
    const DocumentState& state = m_form.state();
    if (!state.documentLoaded || !state.dirty)
        return;
    // A document without a path or opened read-only cannot be written back in place, so Save turns
    // into Save As.
    if (state.documentPath.isEmpty() || state.readOnly)
        mnuSaveAs_Click();
    else
        saveChecklistFile();
}

void FileCommands::mnuSaveAs_Click()
{
    DocumentState& state = m_form.state();
    if (!state.documentLoaded)
        return;
    setChecklistDialog(state.currentAircraft, CommonDialog::PathMustExist | CommonDialog::OverwritePrompt);
    CommonDialog& cd = m_form.CD();
    if (!cd.ShowSave(m_form.dialogs(), &m_form))
        return;

    // Kept for a failed write. If the document belongs to one file and writing to the newly chosen
    // one fails, path and title return to the first, so the next Save does not go to the file that
    // failed.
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

// Writes to state.documentPath, which must be set by then. On failure it reports the error and
// leaves dirty set, so the changes still count as unsaved.
bool FileCommands::saveChecklistFile()
{
    DocumentState& state = m_form.state();
    const SaveResult result = writeChecklistFile(*state.currentDocument, state.currentAircraft, state.prologue(),
                                                 state.documentPath, m_applicationFolder, QDate::currentDate());
    if (!result.ok()) {
        m_form.dialogs().message(&m_form, QMessageBox::Critical, QString::fromLatin1(saveChecklistTitle),
                                 result.message, QMessageBox::Ok);
        return false;
    }
    state.dirty = false;
    return true;
}
