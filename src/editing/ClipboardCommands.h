#pragma once

class CheckItemCommands;
class ChecklistCommands;
class EditorContext;

// Copy and Paste of check items through the system clipboard, and Duplicate Checklist.
class ClipboardCommands
{
public:
    ClipboardCommands(EditorContext& editor, CheckItemCommands& items, ChecklistCommands& checklists)
        : m_editor(editor), m_items(items), m_checklists(checklists)
    {
        clipboardChanged();
    }

    // Whether the clipboard offered something Paste can try when it last changed: asking it
    // takes a round trip to the program that owns it, too slow for every change of selection.
    bool canPaste() const { return m_canPaste; }
    void clipboardChanged();

    void mnuCopy_Click();
    void mnuPaste_Click();
    void mnuDuplicate_Click();

private:
    EditorContext& m_editor;
    CheckItemCommands& m_items;
    ChecklistCommands& m_checklists;
    bool m_canPaste = false;
};
