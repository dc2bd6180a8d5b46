#pragma once

#include "model/Positions.h"
#include "ui/DocumentState.h"

#include <memory>

class ChecklistDocument;
class DialogRunner;
class QUndoCommand;
class QWidget;

// What a command sees of the editor: the open document, where it belongs, the one modal seam,
// where its dialogs go and what the user has chosen. Commands never reach the window itself, so
// each can be read and tested on its own.
class EditorContext
{
public:
    virtual const DocumentState& state() const = 0;
    virtual DocumentState& state() = 0;
    virtual const ChecklistDocument& document() const = 0;
    virtual ChecklistDocument& document() = 0;
    virtual DialogRunner& dialogs() const = 0;
    // The window that owns the command's dialogs and message boxes.
    virtual QWidget* dialogParent() = 0;
    virtual void placeDialog(QWidget& dialog, bool centre) = 0;

    // The position in the document of the checklist on show; none while no checklist is shown.
    virtual Position shownChecklist() const = 0;
    // The position in the checklist on show of the item selected in the lists; none while no
    // item is selected.
    virtual Position selectedItem() const = 0;
    // The item shown `step` rows from the selected one; none where there is none.
    virtual Position itemBeside(int step) const = 0;
    // Whether the chooser's "(new)" entry is chosen.
    virtual bool newEntryChosen() const = 0;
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
