/*
 * Copies check items or a whole checklist to the system clipboard, pastes either back, and
 * duplicates the checklist on show. Copying builds mime data from the document and leaves the
 * document alone; pasting decodes the mime data, checks that the result fits and applies one edit.
 * Whether Paste has something to try is answered from two cached flags, which hold until
 * clipboardChanged() empties them, so that must be called at each clipboard change.
 */
#include "editing/ClipboardActions.h"

#include "document/CheckitemClipboard.h"
#include "document/CopyEdits.h"
#include "document/Edits.h"
#include "editing/CheckItemActions.h"
#include "editing/ChecklistActions.h"
#include "model/AppIdentity.h"
#include "model/Limits.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

bool ClipboardActions::canPaste() const
{
    // An empty optional means not asked since the last change, which differs from a stored false:
    // a clipboard with nothing to paste is asked once too, not at every call.
    if (!m_canPaste)
        m_canPaste = offersCheckitems(QGuiApplication::clipboard()->mimeData());
    return *m_canPaste;
}

bool ClipboardActions::pastesChecklist() const
{
    // Cached apart from m_canPaste, so asking one question does not fill in the other.
    if (!m_pastesChecklist)
        m_pastesChecklist = offersChecklist(QGuiApplication::clipboard()->mimeData());
    return *m_pastesChecklist;
}

void ClipboardActions::mnuCopy_Click()
{
    const Position checklist = m_editor.shownChecklist();
    const Position item = m_editor.selectedItem();
    if (checklist.isNone() || item.isNone())
        return;
    // The block's lines, in the order they are shown.
    const Checklist& shown = m_editor.document().checklists().Item(checklist);
    // These pointers are borrowed from the document and are used up before this method returns,
    // with no edit in between.
    std::vector<const Checkitem*> copied;
    const int first = m_editor.firstSelectedRow().value();
    const int count = m_editor.selectedRowCount();
    if (count > 1) {
        // The items need not be stored in display order, so each goes to slot zorder - first: with
        // first 2 and count 3, the items with zorder 2, 3 and 4 fill slots 0, 1 and 2. This relies
        // on zorder having no gaps or repeats, as a slot that no item claims stays null.
        copied.resize(std::size_t(count));
        for (const auto& each : *shown.items)
            if (each->zorder >= first && each->zorder < first + count)
                copied[std::size_t(each->zorder - first)] = each.get();
    } else {
        copied.push_back(&shown.items->Item(item));
    }
    // The clipboard takes ownership of the mime data, hence release().
    QGuiApplication::clipboard()->setMimeData(checkitemsMimeData(copied).release());
    m_editor.refreshControls();
}

void ClipboardActions::mnuPaste_Click()
{
    // A whole checklist is tried first because it needs no checklist on show, while the check
    // items below need one to go into.
    if (m_editor.document().isLoaded() && pastesChecklist()) {
        pasteChecklist();
        return;
    }
    const Position checklist = m_editor.shownChecklist();
    if (checklist.isNone() || !canPaste())
        return;
    ChecklistDocument& document = m_editor.document();
    // canPaste() tells only that something is offered; decoding it can still fail, which ok()
    // reports below.
    const PastedCheckitems pasted = pastedCheckitems(QGuiApplication::clipboard()->mimeData());
    const Checklist& target = document.checklists().Item(checklist);
    const auto refuse = [this](const QString& title, const QString& text) {
        m_editor.dialogs().message(m_editor.dialogParent(), QMessageBox::Critical, title, text,
                                   QMessageBox::Ok);
        m_editor.refreshControls();
    };
    if (!pasted.ok()) {
        refuse(QString::fromLatin1(AppIdentity::title), pasted.error());
        return;
    }
    // Two limits are checked in turn: here, whether the checklist is full already, and below,
    // whether all the pasted items fit. With room for 2, a paste of 3 is refused whole, not cut
    // short.
    if (m_items.refuseWhenFull(checklist)) {
        m_editor.refreshControls();
        return;
    }
    if (!document.canAddItems(checklist.value(), pasted->size())) {
        refuse(QStringLiteral("Add Check Item"),
               QStringLiteral("The checklist '%1' holds %2 check items: the %3 on the clipboard would make "
                              "more than %4, the most that a checklist can hold. No check item was pasted.")
                   .arg(target.key)
                   .arg(target.itemCount())
                   .arg(pasted->size())
                   .arg(maxElementCount));
        return;
    }
    // After the selected line; after all others while none is selected, as before.
    const DisplayRow selected =
        m_editor.selectedRowCount() > 1
            ? DisplayRow(m_editor.firstSelectedRow().value() + m_editor.selectedRowCount() - 1)
            : m_editor.selectedRow();
    // The row to insert before is one past the last selected line: a block of 3 rows from row 2
    // ends at row 4, so the paste goes in at row 5. If the checklist has just 5 items, row 5 is
    // past the end and the paste is appended instead.
    const DisplayRow after = selected.isNone() ? selected : DisplayRow(selected.value() + 1);
    if (after.isNone() || after.value() >= target.itemCount())
        m_editor.apply(PasteCheckItems::create(document, checklist, *pasted));
    else
        m_editor.apply(InsertCheckItems::create(document, checklist, after, *pasted,
                                                pasted->size() == 1 ? QStringLiteral("Paste Check Item")
                                                                    : QStringLiteral("Paste Check Items")));
    m_editor.refreshControls();
}

void ClipboardActions::mnuDuplicate_Click()
{
    const Position checklist = m_editor.shownChecklist();
    if (checklist.isNone())
        return;
    if (m_checklists.refuseWhenFull()) {
        m_editor.refreshControls();
        return;
    }
    // Added, the copy is chosen.
    m_editor.apply(DuplicateChecklist::create(m_editor.document(), checklist));
    m_editor.refreshControls();
}

void ClipboardActions::mnuCopyChecklist_Click()
{
    const Position checklist = m_editor.shownChecklist();
    if (checklist.isNone())
        return;
    const Checklist& copied = m_editor.document().checklists().Item(checklist);
    QGuiApplication::clipboard()->setMimeData(checklistMimeData(copied).release());
    m_editor.refreshControls();
}

// Decodes before checking for room, so unreadable data is reported as such even when the document
// is full.
void ClipboardActions::pasteChecklist()
{
    const PastedChecklist pasted = pastedChecklist(QGuiApplication::clipboard()->mimeData());
    if (!pasted.ok()) {
        m_editor.dialogs().message(m_editor.dialogParent(), QMessageBox::Critical,
                                   QString::fromLatin1(AppIdentity::title), pasted.error(), QMessageBox::Ok);
        m_editor.refreshControls();
        return;
    }
    if (m_checklists.refuseWhenFull()) {
        m_editor.refreshControls();
        return;
    }
    // Added, the pasted checklist is chosen.
    m_editor.apply(PasteChecklist::create(m_editor.document(), *pasted));
    m_editor.refreshControls();
}
