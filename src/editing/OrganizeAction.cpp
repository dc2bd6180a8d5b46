/*
 * Passes the checklist names and their display order to frmOrganize, then turns the order it gives
 * back into an edit.
 */
#include "editing/OrganizeAction.h"

#include "document/Edits.h"
#include "editing/frmOrganize.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"

void organizeChecklists(EditorContext& editor)
{
    ChecklistDocument& document = editor.document();
    if (!document.isLoaded())
        return;
    frmOrganize dialog(editor.dialogParent());
    QStringList names;
    for (const auto& checklist : document.checklists())
        names.append(checklist->key);
    dialog.setChecklists(names, document.displayOrder());
    editor.placeDialog(dialog, false);
    editor.dialogs().run(dialog);

    // The order is read however the dialog was closed, as there is no test for a cancel. A null
    // edit means there is nothing to apply.
    if (auto edit = OrganizeChecklists::create(document, dialog.order())) {
        editor.apply(std::move(edit));
    } else {
        // Nothing moved, or every move was taken back: no step, but changed all the same.
        editor.markChanged();
        editor.relistChecklists();
    }
    editor.refreshControls();
}
