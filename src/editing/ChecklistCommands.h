#pragma once

#include <QString>

class MainForm;

// The Project menu's checklist commands: add, remove, edit and Rename Aircraft. Links stay
// whole: a linked checklist cannot be removed, and renaming one carries its links along.
class ChecklistCommands
{
public:
    explicit ChecklistCommands(MainForm& form) : m_form(form) {}

    // Asks for a checklist and appends it last; a non-empty name is given and fixed. Changes no
    // selection. False when the user cancelled.
    bool addChecklist(const QString& name);

    void mnuAdd_Click();
    void mnuRemove_Click();
    void mnuRenameChecklist_Click();
    void mnuRenameAircraft_Click();

private:
    MainForm& m_form;
};
