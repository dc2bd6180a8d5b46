#pragma once

#include "mainwindow/EditorContext.h"

#include <QString>

// The Project menu's checklist commands: add, remove, edit and Rename Aircraft, each one step of
// the history. Links stay whole: a linked checklist cannot be removed, and renaming one carries
// its links along.
class ChecklistCommands
{
public:
    explicit ChecklistCommands(EditorContext& editor) : m_editor(editor) {}

    // Asks for a checklist and appends it last; a non-empty name is given and fixed. Changes no
    // selection. False when the user cancelled or the document holds all the checklists a file
    // can hold (the user is told).
    bool addChecklist(const QString& name);

    // Tells the user and returns true when no checklist can be added.
    bool refuseWhenFull();

    void mnuAdd_Click();
    void mnuRemove_Click();
    void mnuRenameChecklist_Click();
    void mnuRenameAircraft_Click();

private:
    bool addChecklist(const QString& name, EditorContext::Show show);

    EditorContext& m_editor;
};
