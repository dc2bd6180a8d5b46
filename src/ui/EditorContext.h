#pragma once

#include "model/Positions.h"

#include <memory>

class ChecklistDocument;
class CommonDialog;
class DialogRunner;
class DocumentHistory;
class QUndoCommand;
class QWidget;

// What a command sees of the editor: the open document and where it belongs, its history, the one
// modal seam and the shared file dialog, where its dialogs and tool windows go, what the user has
// chosen and what is shown. Commands never reach the window itself, so each can be read and
// tested on its own.
class EditorContext
{
public:
    virtual const ChecklistDocument& document() const = 0;
    virtual ChecklistDocument& document() = 0;
    virtual DocumentHistory& history() = 0;
    virtual DialogRunner& dialogs() const = 0;
    // The window that owns the command's dialogs and message boxes.
    virtual QWidget* dialogParent() = 0;
    virtual void placeDialog(QWidget& dialog, bool centre) = 0;
    // Places a tool window beside the editor's, whole on its screen.
    virtual void placeToolWindow(QWidget& window) = 0;
    // Gives a tool window the menus' shortcuts that reach tool windows; the window's own controls
    // still see their keys first.
    virtual void shareMenuShortcuts(QWidget& window) = 0;
    // The one file dialog, shared by the commands that pick a file; it keeps its file name
    // between uses.
    virtual CommonDialog& CD() = 0;
    // Offers to save a changed document first. True: the command that asked must be abandoned.
    virtual bool promptSaveChanges() = 0;

    // The position in the document of the checklist on show; none while no checklist is shown.
    virtual Position shownChecklist() const = 0;
    // The position in the checklist on show of the item selected in the lists; none while no
    // item is selected.
    virtual Position selectedItem() const = 0;
    // The item shown `step` rows from the selected one; none where there is none.
    virtual Position itemBeside(int step) const = 0;
    // Whether the chooser's "(new)" entry is chosen.
    virtual bool newEntryChosen() const = 0;
    // The chooser's entry that is chosen: 0 is "(new)"; none when nothing is chosen.
    virtual ChooserEntry chosenEntry() const = 0;
    // The row selected in the lists; none when no row is.
    virtual DisplayRow selectedRow() const = 0;
    // The block of rows selected in the lists, which holds the selected row: its first row and
    // how many; none and 0 when no row is.
    virtual DisplayRow firstSelectedRow() const = 0;
    virtual int selectedRowCount() const = 0;
    // Shows the checklist at the position, even one that an earlier checklist of its name hides
    // from the chooser, and selects the line of zorder `row` (-1: the checklist alone).
    virtual void showLine(Position checklist, DisplayRow row) = 0;
    virtual void selectNoChecklist() = 0;
    // Lists the checklists anew in display order with the one on show chosen again, as a new
    // order is shown.
    virtual void relistChecklists() = 0;
    virtual void refreshControls() = 0;
    // Marks the document changed without a step of the history; it stays so until it is saved.
    virtual void markChanged() = 0;

    enum class Show { Changes, Nothing };
    // Makes the edit one step of the history; null is an edit that changes nothing. Afterwards
    // the window shows what changed, as it does after Undo, unless told to show nothing.
    virtual void apply(std::unique_ptr<QUndoCommand> edit, Show show = Show::Changes) = 0;

protected:
    ~EditorContext() = default;
};
