#pragma once

#include "model/Positions.h"

#include <QString>

#include <memory>

class ChecklistActions;
class EditorContext;
class QUndoCommand;
class frmNewItem;

// Add, Insert, Edit, Remove, Move Up and Move Down on the check items of the checklist on show, each
// one step of the history. A link may only name a checklist that exists.
class CheckItemActions
{
public:
    CheckItemActions(EditorContext& editor, ChecklistActions& checklists)
        : m_editor(editor), m_checklists(checklists)
    {
    }

    // Tells the user and returns true when the checklist holds all the items a file can hold.
    bool refuseWhenFull(Position checklist);

    void add_Click();
    // As Add, the new line shown before the selected one; last while none is selected.
    void insert_Click();
    void modify_Click();
    void remove_Click();
    void moveUp_Click() { move(-1); }
    void moveDown_Click() { move(+1); }
    // The selected lines dragged and dropped before row `at` (after the last: the row count):
    // moved there, or copied there with new keys.
    void dropRows(DisplayRow at, bool copy);

private:
    enum class LinkCheck { Passed, Discard, ShowAgain };

    // Shows the dialog until it is cancelled (false) or confirmed with a link that may be kept;
    // a checklist the link creates waits in m_newChecklist.
    bool confirm(frmNewItem& dialog, bool editing);
    // Adds a line from the dialog, inserted shown at `row` (none: after all others) or added.
    void addAt(bool inserted, DisplayRow row, const QString& step);
    LinkCheck linkCheck(const frmNewItem& dialog, bool editing);
    // Makes the line's edit, with the checklist its link creates, as one step named after it.
    void applyLine(const QString& step, std::unique_ptr<QUndoCommand> edit);
    void move(int step);

    EditorContext& m_editor;
    ChecklistActions& m_checklists;
    std::unique_ptr<QUndoCommand> m_newChecklist;
};
