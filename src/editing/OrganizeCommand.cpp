/*
 * Lets frmOrganize work on the document itself, then rebuilds the view's entries from it in
 * zorder.
 */
#include "editing/OrganizeCommand.h"

#include "editing/frmOrganize.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/DialogRunner.h"
#include "mainwindow/MainForm.h"
#include "model/Lookups.h"

void organizeChecklists(MainForm& form)
{
    DocumentState& state = form.state();
    if (!state.documentLoaded)
        return;
    {
        frmOrganize dialog(&form);
        dialog.setChecklists(state.currentDocument.get());
        form.placeDialog(dialog, false);
        form.dialogs().run(dialog);
    }
    state.dirty = true;

    ChecklistView& view = form.view();
    // Looked up before setChecklistEntries replaces the entries that the current name is read
    // from. Index 0 means not found. Entry 0 is not a checklist, so zorder 3 is entry 4, and -1
    // leaves the selection alone.
    const int shown = checklistIndexByName(*state.currentDocument, view.currentChecklistName());
    const int entry = shown ? state.currentDocument->Item(shown).zorder + 1 : -1;
    QStringList names;
    for (const Checklist* checklist : state.currentDocument->inZorder())
        names.append(checklist->key);
    view.setChecklistEntries(names);
    if (entry >= 1)
        view.selectChecklistEntry(entry);
    form.refreshControls();
}
