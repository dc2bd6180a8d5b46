#include "editing/AuthorCommand.h"

#include "editing/MultiLineTextBox.h"
#include "editing/frmAuthor.h"
#include "mainwindow/DialogRunner.h"
#include "mainwindow/EditorContext.h"

#include <QLineEdit>

void editAuthorInformation(EditorContext& editor)
{
    DocumentState& state = editor.state();
    if (!state.documentLoaded)
        return;
    frmAuthor dialog(editor.dialogParent());
    Prologue& prologue = state.prologue();
    dialog.Author()->setText(prologue.Author);
    dialog.eMail()->setText(prologue.eMail);
    dialog.Description()->setText(prologue.Description);
    editor.placeDialog(dialog, false);
    editor.dialogs().run(dialog);
    if (dialog.cancelled())
        return;

    const Prologue entered{dialog.Author()->text(), dialog.eMail()->text(), dialog.Description()->text()};
    if (entered.Author == prologue.Author && entered.eMail == prologue.eMail &&
        entered.Description == prologue.Description)
        return;
    state.dirty = true;
    prologue = entered;
}
