/*
 * Runs frmAuthor on the stored prologue and, once confirmed, writes the entered one straight over
 * it.
 */
#include "editing/AuthorCommand.h"

#include "document/ChecklistDocument.h"
#include "editing/frmAuthor.h"
#include "mainwindow/DialogRunner.h"
#include "mainwindow/EditorContext.h"

void editAuthorInformation(EditorContext& editor)
{
    DocumentState& state = editor.state();
    if (!state.documentLoaded)
        return;
    frmAuthor dialog(editor.dialogParent());
    Prologue& prologue = state.prologue();
    dialog.setPrologue(prologue);
    editor.placeDialog(dialog, false);
    editor.dialogs().run(dialog);
    if (dialog.cancelled())
        return;

    const Prologue entered = dialog.prologue();
    // When sameAuthor finds no difference, the dirty flag and the stored prologue stay untouched.
    if (sameAuthor(entered, prologue))
        return;
    state.dirty = true;
    prologue = entered;
}
