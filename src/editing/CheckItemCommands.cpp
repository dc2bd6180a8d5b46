/*
 * Carries out Add, Edit, Remove and Move for the checklist selected in the main form, writing
 * straight into the model. A command that goes through changes the items and the matching rows of
 * ChecklistView together, sets the dirty flag and refreshes the controls. Rows and items are tied
 * by key, because the place on screen is the item's zorder and not its position in the collection.
 * Add and Edit first run frmNewItem through confirm, which has linkCheck look up the target of a
 * link.
 */
#include "editing/CheckItemCommands.h"

#include "editing/ChecklistCommands.h"
#include "editing/frmNewItem.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/DialogRunner.h"
#include "mainwindow/MainForm.h"
#include "model/Limits.h"
#include "model/Lookups.h"

CheckItemCommands::LinkCheck CheckItemCommands::linkCheck(const frmNewItem& dialog, bool editing)
{
    QString target = dialog.item().challenge;
    if (m_form.checklistIndexByName(target) != 0)
        return LinkCheck::Passed;

    const QString note =
        editing ? QStringLiteral("Note: Clicking 'No' will cause any changes to the check item you are trying to edit "
                                 "to be discarded. Clicking 'Cancel' will return you to the Edit Check Item form.")
                : QStringLiteral("Note: Clicking 'No' will cause the check item you are trying to add to be "
                                 "discarded. Clicking 'Cancel' will return you to the Add Check Item form.");
    const auto answer = m_form.dialogs().message(
        &m_form, QMessageBox::NoIcon,
        editing ? QStringLiteral("Edit Check Item Error") : QStringLiteral("Add Check Item Error"),
        QStringLiteral("Checklist '") + target +
            QStringLiteral("' does not exist. You cannot create a link to a checklist that does not exist. Do you "
                           "want to create the checklist now? \r\n\r\n") +
            note,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The link passes only if addChecklist reports success; otherwise the user returns to the item
    // dialog, where the target can be changed.
    if (answer == QMessageBox::Yes)
        return m_form.checklistCommands().addChecklist(target) ? LinkCheck::Passed : LinkCheck::ShowAgain;
    if (answer == QMessageBox::No)
        return LinkCheck::Discard;
    return LinkCheck::ShowAgain;
}

bool CheckItemCommands::confirm(frmNewItem& dialog, bool editing)
{
    m_form.placeDialog(dialog, false);
    for (;;) {
        m_form.dialogs().run(dialog);
        if (dialog.cancelled())
            return false;
        if (dialog.kind() != CheckitemKind::Link)
            return true;
        switch (linkCheck(dialog, editing)) {
        case LinkCheck::Passed:
            return true;
        case LinkCheck::Discard:
            return false;
        case LinkCheck::ShowAgain:
            // Ends the switch and not the loop, so the dialog runs once more.
            break;
        }
    }
}

void CheckItemCommands::add_Click()
{
    // Refused before the dialog: the user should not type an item that cannot be kept.
    if (const Checklist* full = m_form.selectedChecklist(); full && full->itemCount() >= maxElementCount) {
        m_form.dialogs().message(&m_form, QMessageBox::Critical, QStringLiteral("Add Check Item"),
                                 QStringLiteral("The checklist '%1' already holds %2 check items, the most that a "
                                                "checklist can hold. No check item can be added to it.")
                                     .arg(full->key)
                                     .arg(maxElementCount),
                                 QMessageBox::Ok);
        m_form.refreshControls();
        return;
    }
    frmNewItem dialog(&m_form);
    dialog.initialize(frmNewItem::Add);
    if (!confirm(dialog, false)) {
        m_form.refreshControls();
        return;
    }
    // Looked up after the dialog, since answering Yes for a missing link target runs addChecklist
    // in between. The item goes to the checklist selected at this point.
    Checklist* checklist = m_form.selectedChecklist();
    if (!checklist) {
        m_form.refreshControls();
        return;
    }

    m_form.state().dirty = true;
    Checkitems& items = checklist->ensureItems();
    const CheckitemValues entered = dialog.item();
    Checkitem& item = items.add(newItemKey(items), entered.challenge, entered.response, entered.sound,
                                entered.notes, entered.kind);
    ChecklistView& view = m_form.view();
    view.appendRow(item);
    // Rows count from 0 and the new row is already included: a fifth line makes rowCount 5 and
    // zorder 4. Taken before appendRow, the number would be one too low.
    item.zorder = static_cast<qint16>(view.rowCount() - 1);
    view.selectRow(view.rowCount() - 1);
    m_form.refreshControls();
}

// Sets the caller's checklist as well, which can be non-null even when the result is null. The
// selected row is matched by key, and an index of 0 means that no item has it.
Checkitem* CheckItemCommands::selectedItem(Checklist*& checklist) const
{
    checklist = m_form.selectedChecklist();
    if (!checklist)
        return nullptr;
    const int index = itemIndexByKey(checklist->items.get(), m_form.view().selectedKey());
    return index ? &checklist->items->Item(index) : nullptr;
}

void CheckItemCommands::modify_Click()
{
    Checklist* checklist = nullptr;
    Checkitem* item = selectedItem(checklist);
    if (!item)
        return;

    frmNewItem dialog(&m_form);
    dialog.initialize(frmNewItem::Edit);
    // A copy of the values from before the dialog, used both to fill it and to detect whether
    // anything was changed.
    const CheckitemValues stored{item->challenge, item->response, item->sound, item->notes, item->kind};
    dialog.setItem(stored);
    if (!confirm(dialog, true)) {
        m_form.refreshControls();
        return;
    }

    const CheckitemValues entered = dialog.item();
    if (entered == stored) {
        m_form.refreshControls();
        return;
    }
    m_form.state().dirty = true;
    // The item is changed in place, so its key and zorder stay and its row can still be matched to
    // it.
    item->challenge = entered.challenge;
    item->response = entered.response;
    item->sound = entered.sound;
    item->notes = entered.notes;
    item->kind = entered.kind;
    m_form.view().setRow(m_form.view().selectedRow(), *item);
    m_form.refreshControls();
}

void CheckItemCommands::remove_Click()
{
    Checklist* checklist = nullptr;
    const Checkitem* item = selectedItem(checklist);
    if (!item)
        return;
    m_form.state().dirty = true;
    ChecklistView& view = m_form.view();
    // Read before the row is removed, because the number is needed again to choose the next
    // selection.
    const int row = view.selectedRow();
    view.removeRow(row);
    // The item's key is still read here, so the model gives up the item last; the pointer must not
    // be used afterwards.
    checklist->items->removeClosingGap(itemIndexByKey(checklist->items.get(), item->key));
    // The line that moves up into the row is selected, or else the new last one. Removing row 2 of
    // 5 selects row 2, removing row 4 selects row 3, and removing the only line passes -1.
    view.selectRow(row < view.rowCount() ? row : view.rowCount() - 1);
    m_form.refreshControls();
}

void CheckItemCommands::move(int step)
{
    Checklist* checklist = nullptr;
    Checkitem* moving = selectedItem(checklist);
    if (!moving)
        return;
    ChecklistView& view = m_form.view();
    const int row = view.selectedRow();
    const int neighbourRow = row + step;
    // Stops Up on row 0, which gives -1, and Down on the last row, which gives rowCount.
    if (neighbourRow < 0 || neighbourRow >= view.rowCount())
        return;
    // The neighbour is found by the key of its row, as the moving item is: by zorder it would
    // take a scan of the checklist.
    const int neighbourIndex = itemIndexByKey(checklist->items.get(), view.itemKey(neighbourRow));
    if (neighbourIndex == 0)
        return;
    Checkitem& neighbour = checklist->items->Item(neighbourIndex);
    if (neighbour.zorder != moving->zorder + step)
        return; // the view and the model are out of step

    // Only the zorders change hands; both items keep their keys and places in the collection.
    // Moving up from row 3 turns zorders 3 and 2 into 2 and 3, so each row is then redrawn with
    // the other item.
    std::swap(moving->zorder, neighbour.zorder);
    view.setRow(row, neighbour);
    view.setRow(neighbourRow, *moving);
    // The selection follows the moved item, so a repeated click moves the same one further.
    view.selectRow(neighbourRow);
    m_form.state().dirty = true;
    m_form.refreshControls();
}
