/*
 * Runs the commands that add, remove and edit checklists and rename the aircraft. The ones that
 * ask the user fill a frmNew, run it through the editor's dialog runner and, unless it was
 * cancelled, turn its values into an edit for m_editor.apply. The class keeps no state of its own:
 * the checklist on show is read afresh from the EditorContext at each call. askNewChecklist stops
 * short of applying, so the document is unchanged until its caller applies the step.
 */
#include "editing/ChecklistActions.h"

#include "document/Edits.h"
#include "editing/frmNew.h"
#include "model/Limits.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"

bool ChecklistActions::refuseWhenFull()
{
    if (m_editor.document().canAddChecklist())
        return false;
    m_editor.dialogs().message(
        m_editor.dialogParent(), QMessageBox::Critical, QStringLiteral("Add Checklist"),
        QStringLiteral("The aircraft already has %1 checklists, the most that a checklist "
                       "file can hold. No checklist can be added.")
            .arg(maxElementCount),
        QMessageBox::Ok);
    return true;
}

std::unique_ptr<QUndoCommand> ChecklistActions::askNewChecklist(const QString& name)
{
    // Checked before the dialog opens, so that the user does not fill in values that could not be
    // added.
    if (refuseWhenFull())
        return nullptr;
    frmNew dialog(m_editor.dialogParent());
    dialog.initialize(frmNew::AddChecklist);
    if (!name.isEmpty())
        dialog.setChecklist({.name = name, .sound = QString(), .separator = false}, frmNew::NameEntry::Fixed);
    m_editor.placeDialog(dialog, false);
    m_editor.dialogs().run(dialog);
    // cancelled() tells how the dialog was last closed, so it is read after run, never before.
    if (dialog.cancelled())
        return nullptr;
    return AddChecklist::create(m_editor.document(), dialog.checklist());
}

void ChecklistActions::mnuAdd_Click()
{
    // The full check is made here as well as in askNewChecklist, because a null step from there
    // does not tell a full document from a cancelled dialog.
    if (!m_editor.document().isLoaded())
        return;
    // The menu leaves the chosen checklist as it was; the "(new)" entry, once chosen, is left as
    // a cancelled dialog leaves it.
    if (refuseWhenFull()) {
        if (m_editor.newEntryChosen())
            m_editor.selectNoChecklist();
        m_editor.refreshControls();
        return;
    }
    // Added, the new checklist is chosen.
    if (auto add = askNewChecklist(QString()))
        m_editor.apply(std::move(add));
    else
        m_editor.selectNoChecklist();
    m_editor.refreshControls();
}

void ChecklistActions::mnuRemove_Click()
{
    const Position checklist = m_editor.shownChecklist();
    if (checklist.isNone())
        return;
    ChecklistDocument& document = m_editor.document();
    const Checklists& checklists = document.checklists();
    const QString name = checklists.Item(checklist).key;

    // The link check must come before the removal: links name their checklist by its key, and one
    // left behind would name nothing.
    if (const ItemRef link = document.firstLinkTo(name); !link.checklist.isNone()) {
        const Checklist& holder = checklists.Item(link.checklist);
        // zorder counts from 0 and the message from 1: the item with zorder 4 is reported as Check
        // Item 5. The three texts go into one arg call, which substitutes them in a single pass,
        // so a checklist named "Flaps %2" keeps its %2.
        m_editor.dialogs().message(
            m_editor.dialogParent(), QMessageBox::Critical, QStringLiteral("Remove Checklist"),
            QStringLiteral("The checklist '%1' is referenced by another checklist and cannot "
                           "be deleted.\r\n\r\n(Check Item %2 of Checklist '%3')")
                .arg(name, QString::number(holder.items->Item(link.item).zorder + 1), holder.key),
            QMessageBox::Ok);
        return;
    }
    // Removed, no checklist is chosen.
    m_editor.apply(RemoveChecklist::create(document, checklist));
    m_editor.refreshControls();
}

void ChecklistActions::mnuRenameChecklist_Click()
{
    const Position checklist = m_editor.shownChecklist();
    if (checklist.isNone())
        return;
    frmNew dialog(m_editor.dialogParent());
    dialog.initialize(frmNew::EditChecklist);
    dialog.setChecklist(m_editor.document().checklistValues(checklist.value()));
    m_editor.placeDialog(dialog, false);
    m_editor.dialogs().run(dialog);
    if (dialog.cancelled())
        return;
    m_editor.apply(EditChecklist::create(m_editor.document(), checklist, dialog.checklist()));
    m_editor.refreshControls();
}

void ChecklistActions::mnuRenameAircraft_Click()
{
    // Needs a loaded document but no checklist on show, unlike removing or editing one.
    ChecklistDocument& document = m_editor.document();
    if (!document.isLoaded())
        return;
    frmNew dialog(m_editor.dialogParent());
    dialog.initialize(frmNew::RenameAircraft);
    dialog.setAircraftName(document.aircraft());
    m_editor.placeDialog(dialog, false);
    m_editor.dialogs().run(dialog);
    if (!dialog.cancelled())
        m_editor.apply(RenameAircraft::create(document, dialog.aircraftName()));
}
