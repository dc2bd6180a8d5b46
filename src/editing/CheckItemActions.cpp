/*
 * Turns the user's actions on check items into undo commands for the checklist on show. Add,
 * Insert and Edit run frmNewItem through confirm, which loops until the dialog is cancelled or its
 * link may stand; applyLine then hands over the edit, joined with the checklist that the link
 * called for. Remove, drag and drop, and the moves build their edits straight from the selection.
 * m_newChecklist carries a pending checklist from linkCheck to applyLine, so confirm has to run
 * first.
 */
#include "editing/CheckItemActions.h"

#include "document/Edits.h"
#include "editing/ChecklistActions.h"
#include "editing/frmNewItem.h"
#include "model/Limits.h"
#include "model/Lookups.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"

// A link keeps the name of its target in the challenge text. Yes asks for an edit that creates the
// checklist, which waits in m_newChecklist; when none comes back, the item dialog is shown again.
CheckItemActions::LinkCheck CheckItemActions::linkCheck(const frmNewItem& dialog, bool editing)
{
    const QString target = dialog.item().challenge;
    if (checklistIndexByName(m_editor.document().checklists(), target) != 0)
        return LinkCheck::Passed;

    const QString note =
        editing ? QStringLiteral(
                      "Note: Clicking 'No' will cause any changes to the check item you are trying to edit "
                      "to be discarded. Clicking 'Cancel' will return you to the Edit Check Item form.")
                : QStringLiteral("Note: Clicking 'No' will cause the check item you are trying to add to be "
                                 "discarded. Clicking 'Cancel' will return you to the Add Check Item form.");
    const auto answer = m_editor.dialogs().message(
        m_editor.dialogParent(), QMessageBox::NoIcon,
        editing ? QStringLiteral("Edit Check Item Error") : QStringLiteral("Add Check Item Error"),
        QStringLiteral("Checklist '") + target +
            QStringLiteral(
                "' does not exist. You cannot create a link to a checklist that does not exist. Do you "
                "want to create the checklist now? \r\n\r\n") +
            note,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    if (answer == QMessageBox::Yes) {
        m_newChecklist = m_checklists.askNewChecklist(target);
        return m_newChecklist ? LinkCheck::Passed : LinkCheck::ShowAgain;
    }
    if (answer == QMessageBox::No)
        return LinkCheck::Discard;
    return LinkCheck::ShowAgain;
}

bool CheckItemActions::confirm(frmNewItem& dialog, bool editing)
{
    // addAt can end with a confirmed dialog but no checklist on show, which leaves a pending
    // checklist behind. Without this reset the next line would create it as well.
    m_newChecklist.reset();
    m_editor.placeDialog(dialog, false);
    for (;;) {
        m_editor.dialogs().run(dialog);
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
            // Leaves the switch only, so the loop runs the same dialog object again.
            break;
        }
    }
}

bool CheckItemActions::refuseWhenFull(Position checklist)
{
    ChecklistDocument& document = m_editor.document();
    if (document.canAddItem(checklist.value()))
        return false;
    m_editor.dialogs().message(
        m_editor.dialogParent(), QMessageBox::Critical, QStringLiteral("Add Check Item"),
        QStringLiteral("The checklist '%1' already holds %2 check items, the most that a "
                       "checklist can hold. No check item can be added to it.")
            .arg(document.checklists().Item(checklist).key)
            .arg(maxElementCount),
        QMessageBox::Ok);
    return true;
}

void CheckItemActions::add_Click()
{
    // With inserted false the row is not used, so an empty one is passed.
    addAt(false, DisplayRow(), QStringLiteral("Add Check Item"));
}

void CheckItemActions::insert_Click()
{
    addAt(true, m_editor.selectedRow(), QStringLiteral("Insert Check Item"));
}

// The step text names an inserted line and a combined step; a plain AddCheckItem is created
// without it.
void CheckItemActions::addAt(bool inserted, DisplayRow row, const QString& step)
{
    ChecklistDocument& document = m_editor.document();
    // Refused before the dialog: the user should not type an item that cannot be kept.
    if (const Position full = m_editor.shownChecklist(); !full.isNone() && refuseWhenFull(full)) {
        m_editor.refreshControls();
        return;
    }
    frmNewItem dialog(m_editor.dialogParent());
    dialog.initialize(frmNewItem::Add);
    // The position is read before the dialog runs. With no checklist on show the dialog still
    // appears, but its item goes nowhere. The explicit unique_ptr gives both arms of the
    // conditional a common type.
    if (const Position checklist = m_editor.shownChecklist(); confirm(dialog, false) && !checklist.isNone())
        applyLine(step, inserted ? std::unique_ptr<QUndoCommand>(InsertCheckItems::create(
                                       document, checklist, row, {dialog.item()}, step))
                                 : AddCheckItem::create(document, checklist, dialog.item()));
    m_editor.refreshControls();
}

// Expects that confirm has just accepted the dialog, since m_newChecklist tells whether its link
// needs a new checklist.
void CheckItemActions::applyLine(const QString& step, std::unique_ptr<QUndoCommand> edit)
{
    if (!m_newChecklist) {
        m_editor.apply(std::move(edit));
        return;
    }
    // A line left as it was shows nothing new: the checklist its link made is not chosen.
    const auto show = edit ? EditorContext::Show::Changes : EditorContext::Show::Nothing;
    std::vector<std::unique_ptr<QUndoCommand>> edits;
    // The checklist goes first so that it exists when the line linking to it is made; undo takes
    // them back in reverse. The move also empties m_newChecklist for the next action.
    edits.push_back(std::move(m_newChecklist));
    // This may be null, and CombinedEdit::create then leaves it out. The move empties edit, which
    // is why show is worked out above.
    edits.push_back(std::move(edit));
    m_editor.apply(CombinedEdit::create(step, std::move(edits)), show);
}

void CheckItemActions::modify_Click()
{
    const Position checklist = m_editor.shownChecklist();
    const Position item = m_editor.selectedItem();
    // One line at a time: a block has no one line to show.
    if (checklist.isNone() || item.isNone() || m_editor.selectedRowCount() > 1)
        return;

    frmNewItem dialog(m_editor.dialogParent());
    dialog.initialize(frmNewItem::Edit);
    dialog.setItem(m_editor.document().itemValues(checklist.value(), item.value()));
    // An unchanged item gives a null edit, yet applyLine still has work when an old link names a
    // missing checklist and the user agreed to create it.
    if (confirm(dialog, true))
        applyLine(QStringLiteral("Edit Check Item"),
                  EditCheckItem::create(m_editor.document(), checklist, item, dialog.item()));
    m_editor.refreshControls();
}

void CheckItemActions::remove_Click()
{
    const Position checklist = m_editor.shownChecklist();
    const Position item = m_editor.selectedItem();
    if (checklist.isNone() || item.isNone())
        return;
    // A block is removed by its shown rows, a single line by its position in the collection. The
    // two numbers can differ, as the display order is kept in zorder.
    if (const int count = m_editor.selectedRowCount(); count > 1)
        m_editor.apply(
            RemoveCheckItems::create(m_editor.document(), checklist, m_editor.firstSelectedRow(), count));
    else
        m_editor.apply(RemoveCheckItem::create(m_editor.document(), checklist, item));
    m_editor.refreshControls();
}

void CheckItemActions::dropRows(DisplayRow at, bool copy)
{
    const Position checklist = m_editor.shownChecklist();
    const DisplayRow first = m_editor.firstSelectedRow();
    const int count = m_editor.selectedRowCount();
    if (checklist.isNone() || first.isNone() || count < 1 || at.isNone())
        return;
    ChecklistDocument& document = m_editor.document();
    // With first 2 and count 3, a move dropped at 2, 3, 4 or 5 ends below, while a copy to those
    // rows goes on.
    const Checklist& shown = document.checklists().Item(checklist);
    // Dropped onto itself, or beside it, a block stays where it is.
    if (at.value() > shown.itemCount() ||
        (!copy && at.value() >= first.value() && at.value() <= first.value() + count))
        return;
    if (copy) {
        if (refuseWhenFull(checklist))
            return;
        // The collection need not follow the display order, so each selected item is placed by its
        // zorder: with first 4, the item with zorder 6 becomes values[2].
        QList<CheckitemValues> values(count);
        for (const auto& item : *shown.items)
            if (item->zorder >= first.value() && item->zorder < first.value() + count)
                values[item->zorder - first.value()] =
                    document.itemValues(checklist.value(), shown.items->indexOf(item.get()));
        // refuseWhenFull asks about one more item only; this asks about the whole block.
        if (!document.canAddItems(checklist.value(), count))
            return;
        m_editor.apply(InsertCheckItems::create(document, checklist, at, values,
                                                count == 1 ? QStringLiteral("Copy Check Item")
                                                           : QStringLiteral("Copy Check Items")));
    } else {
        // The drop row is counted with the block still in place, but the edit wants the block's
        // first row after the move. Rows 2 to 4 dropped at 7 give 7 - 3 = 4, as three rows above
        // the target leave. A drop above the block needs no correction.
        const int to = at.value() > first.value() ? at.value() - count : at.value();
        m_editor.apply(MoveCheckItems::create(document, checklist, first, count, DisplayRow(to),
                                              count == 1 ? QStringLiteral("Move Check Item")
                                                         : QStringLiteral("Move Check Items")));
    }
    m_editor.refreshControls();
}

void CheckItemActions::move(int step)
{
    const Position checklist = m_editor.shownChecklist();
    const Position item = m_editor.selectedItem();
    if (const int count = m_editor.selectedRowCount(); count > 1 && !checklist.isNone()) {
        const DisplayRow first = m_editor.firstSelectedRow();
        // The target is the block's new first row: rows 3 to 5 moved down start at 4, and the line
        // from row 6 comes to row 3.
        m_editor.apply(MoveCheckItems::create(
            m_editor.document(), checklist, first, count, DisplayRow(first.value() + step),
            step < 0 ? QStringLiteral("Move Check Items Up") : QStringLiteral("Move Check Items Down")));
        m_editor.refreshControls();
        return;
    }
    const Position neighbour = m_editor.itemBeside(step);
    if (checklist.isNone() || item.isNone() || neighbour.isNone())
        return;
    ChecklistDocument& document = m_editor.document();
    const Checkitems& items = *document.checklists().Item(checklist).items;
    // Swapping two lines moves the item by one row only if they are adjacent. Moving up from
    // zorder 3 requires a neighbour with zorder 2.
    if (items.Item(neighbour).zorder != items.Item(item).zorder + step)
        return; // the lists and the document disagree on where the two are shown
    m_editor.apply(MoveCheckItem::create(document, checklist, item, neighbour));
    m_editor.refreshControls();
}
