/*
 * Hands the prologue of the loaded document to frmAuthor and turns a confirmed dialog into one
 * undoable edit. Without a loaded document, or after Cancel, nothing changes.
 */
#include "editing/AuthorAction.h"

#include "document/Edits.h"
#include "editing/frmAuthor.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"

void editAuthorInformation(EditorContext& editor)
{
    ChecklistDocument& document = editor.document();
    if (!document.isLoaded())
        return;
    frmAuthor dialog(editor.dialogParent());
    dialog.setPrologue(document.prologue());
    editor.placeDialog(dialog, false);
    editor.dialogs().run(dialog);
    if (!dialog.cancelled())
        editor.apply(EditAuthorInformation::create(document, dialog.prologue()));
}
