#pragma once

#include "ui/EditorContext.h"

#include <QString>

#include <memory>

class QUndoCommand;

// The Project menu's checklist commands: add, remove, edit and Rename Aircraft, each one step of
// the history. Links stay whole: a linked checklist cannot be removed, and renaming one carries
// its links along.
class ChecklistActions
{
public:
    explicit ChecklistActions(EditorContext& editor) : m_editor(editor) {}

    // Asks for a checklist of the name, given and fixed, and returns the step that appends it
    // last, for the caller to make. Null when the user cancelled or the document holds all the
    // checklists a file can hold (the user is told).
    std::unique_ptr<QUndoCommand> askNewChecklist(const QString& name);

    // Tells the user and returns true when no checklist can be added.
    bool refuseWhenFull();

    void mnuAdd_Click();
    void mnuRemove_Click();
    void mnuRenameChecklist_Click();
    void mnuRenameAircraft_Click();

private:
    EditorContext& m_editor;
};
