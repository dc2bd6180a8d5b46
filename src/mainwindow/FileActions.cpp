/*
 * Carries out the commands that replace, close or write the open document. New, Open and Close
 * first go through promptSaveChanges and stop when it returns true. Open then hands the chosen
 * path to openPath, while Save goes straight to saveChecklistFile or through Save As, depending on
 * whether the document has a file it may write to. The file dialog settings are shared state in
 * the editor's CD(), so setChecklistDialog must run before each ShowOpen or ShowSave.
 */
#include "mainwindow/FileActions.h"

#include "document/DocumentHistory.h"
#include "editing/frmNew.h"
#include "model/AppIdentity.h"
#include "ui/CommonDialog.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"
#include "ui/FileUse.h"
#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/ChecklistReader.h"
#include "xmlfile/ChecklistWriter.h"

#include <QDate>

namespace {

// The order matters: setChecklistDialog selects entry 2, the checklist files, by its position
// here.
const QString checklistFilter = QStringLiteral("All Files|*.*|Checklist Files|*.xml");

// The order of the names is the order of the checklists in a new document, and sets their zorder.
const QStringList defaultChecklistNames = {
    QStringLiteral("Before Engine Start"),
    QStringLiteral("Starting Engine"),
    QStringLiteral("Run Up"),
    QStringLiteral("Line Up"),
    QStringLiteral("Takeoff"),
    QStringLiteral("Top of Climb"),
    QStringLiteral("Top of Descent"),
    QStringLiteral("After Landing"),
    QStringLiteral("Shutdown"),
};

} // namespace

FileActions::FileActions(EditorContext& editor) : m_editor(editor), m_applicationFolder(applicationFolder())
{
}

// Returns false when the command may go on: nothing was unsaved, the user chose No, or the save
// succeeded. Cancel returns true, and so does Yes when the save did not happen.
bool FileActions::promptSaveChanges()
{
    if (!m_editor.document().dirty())
        return false;
    const auto answer = m_editor.dialogs().message(
        m_editor.dialogParent(), QMessageBox::NoIcon,
        QStringLiteral("Leaving ") + QString::fromLatin1(AppIdentity::title),
        m_editor.document().title() + QStringLiteral(" has been updated. Do you want to save your work?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::No)
        return false;
    if (answer != QMessageBox::Yes)
        return true;
    // Yes leads to the Save As dialog even when the document already has a file.
    mnuSaveAs_Click();
    // mnuSaveAs_Click returns nothing, so the dirty flag tells the outcome: still dirty means the
    // dialog was cancelled or the write failed, and the calling command must stop.
    return m_editor.document().dirty();
}

void FileActions::mnuNew_Click()
{
    if (promptSaveChanges())
        return;
    frmNew dialog(m_editor.dialogParent());
    dialog.initialize(frmNew::NewDocument);
    m_editor.placeDialog(dialog, false);
    m_editor.dialogs().run(dialog);
    if (dialog.cancelled()) {
        m_editor.refreshControls();
        return;
    }

    ChecklistDocument& open = m_editor.document();
    // The open document is first changed here, after the dialog was accepted, so cancelling New
    // keeps its contents and title.
    open.nameUntitled();
    auto document = std::make_unique<Checklists>();
    document->aircraft = dialog.aircraftName();
    if (dialog.useDefaults()) {
        for (const QString& name : defaultChecklistNames) {
            Checklist& checklist = document->add(name, QString(), false, false);
            // Count() is read after the add, so the numbers start at 0: "Before Engine Start" gets
            // 0 and "Shutdown", the ninth, gets 8.
            checklist.zorder = static_cast<qint16>(document->Count() - 1);
        }
    }
    // The author block of the document before carries over.
    open.reset(std::move(document), open.prologue(), true);
}

void FileActions::mnuClose_Click()
{
    if (!promptSaveChanges())
        m_editor.document().close();
}

// Sets the shared dialog up anew, which also drops a ReadOnly bit left in Flags by an earlier
// Open. A null preset keeps the FileName of the last use, while an empty one that is not null
// clears it.
void FileActions::setChecklistDialog(const QString& preset, int flags)
{
    CommonDialog& cd = m_editor.CD();
    cd.DefaultExt = QStringLiteral(".xml");
    cd.Filter = checklistFilter;
    cd.FilterIndex = 2;
    cd.Flags = flags;
    if (!preset.isNull())
        cd.FileName = preset;
}

void FileActions::mnuOpen_Click()
{
    if (promptSaveChanges())
        return;
    setChecklistDialog(QString(), CommonDialog::FileMustExist | CommonDialog::PathMustExist);
    CommonDialog& cd = m_editor.CD();
    if (!cd.ShowOpen(m_editor.dialogs(), m_editor.dialogParent()))
        return;

    // ShowOpen has written the state of the read-only box into Flags by now.
    openPath(cd.FileName, (cd.Flags & CommonDialog::ReadOnly) != 0);
}

void FileActions::openPath(const QString& path, bool readOnly)
{
    // The file is read completely into a separate result, so a failure can return with the open
    // document untouched.
    ReadResult read = readChecklistFile(path, m_applicationFolder);
    if (!read.ok()) {
        m_editor.dialogs().message(m_editor.dialogParent(), QMessageBox::Critical,
                                   QString::fromLatin1(loadChecklistTitle), loadErrorMessage(read.error()),
                                   QMessageBox::Ok);
        return;
    }

    // Fields the file lacks keep the values of the document before.
    ChecklistDocument& document = m_editor.document();
    Prologue prologue = document.prologue();
    read->author.applyTo(prologue);
    document.setFile(path, readOnly);
    document.reset(std::move(read->document), prologue, false);
    FileUse::tell(path); // for Open Recent
}

void FileActions::mnuSave_Click()
{
    const ChecklistDocument& document = m_editor.document();
    if (!document.isLoaded() || !document.dirty())
        return;
    // A document without a file has nowhere to go yet, and one opened read-only must not overwrite
    // its source, so both ask for a name.
    if (document.filePath().isEmpty() || document.isReadOnly())
        mnuSaveAs_Click();
    else
        saveChecklistFile(document.filePath());
}

void FileActions::mnuSaveAs_Click()
{
    if (!m_editor.document().isLoaded())
        return;
    // The aircraft's name is the suggested file name. OverwritePrompt makes the dialog ask before
    // an existing file is accepted, so nothing asks again at the write.
    setChecklistDialog(m_editor.document().aircraft(),
                       CommonDialog::PathMustExist | CommonDialog::OverwritePrompt);
    CommonDialog& cd = m_editor.CD();
    if (!cd.ShowSave(m_editor.dialogs(), m_editor.dialogParent()))
        return;

    // The document belongs to the file once it is written there, and is no longer read-only.
    if (saveChecklistFile(cd.FileName))
        m_editor.document().setFile(cd.FileName, false);
}

// Takes the path as a parameter rather than from the document, so that Save As can try a new file
// while the document still belongs to the old one.
bool FileActions::saveChecklistFile(const QString& path)
{
    const ChecklistDocument& document = m_editor.document();
    const SaveResult result =
        writeChecklistFile(document.checklists(), document.aircraft(), document.prologue(), path,
                           m_applicationFolder, QDate::currentDate());
    if (!result.ok()) {
        m_editor.dialogs().message(m_editor.dialogParent(), QMessageBox::Critical,
                                   QString::fromLatin1(saveChecklistTitle), result.error().message,
                                   QMessageBox::Ok);
        return false;
    }
    // Reached only after a successful write; marking earlier would let promptSaveChanges pass over
    // unsaved work after a failure.
    m_editor.history().markSaved();
    FileUse::tell(path); // for Open Recent
    return true;
}
