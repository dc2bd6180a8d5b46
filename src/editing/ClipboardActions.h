#pragma once

#include <optional>

class CheckItemActions;
class ChecklistActions;
class EditorContext;

// Copy and Paste of check items through the system clipboard, and Duplicate Checklist.
class ClipboardActions
{
public:
    ClipboardActions(EditorContext& editor, CheckItemActions& items, ChecklistActions& checklists)
        : m_editor(editor), m_items(items), m_checklists(checklists)
    {
    }

    // Whether the clipboard offers something Paste can try, asked once after each change: asking
    // takes a round trip to the program that owns it, too slow for every change of selection, and
    // for start-up, when there is nothing to paste into yet.
    bool canPaste() const;
    // Whether what Paste can try is a whole checklist, which needs none on show.
    bool pastesChecklist() const;
    void clipboardChanged()
    {
        m_canPaste.reset();
        m_pastesChecklist.reset();
    }

    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuDuplicate_Click();
    // The checklist on show, whole, for Paste here or in another window.
    void mnuCopyChecklist_Click();

private:
    EditorContext& m_editor;
    CheckItemActions& m_items;
    ChecklistActions& m_checklists;
    void pasteChecklist();

    mutable std::optional<bool> m_canPaste;
    mutable std::optional<bool> m_pastesChecklist;
};
