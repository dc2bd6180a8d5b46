/*
 * Builds the About box, places it before showing it, and returns it still open.
 */
#include "about/AboutAction.h"

#include "about/frmAbout.h"
#include "ui/EditorContext.h"

frmAbout* showAboutBox(EditorContext& editor)
{
    auto* about = new frmAbout(editor.dialogs(), editor.dialogParent());
    editor.placeDialog(*about, true);
    about->show();
    return about;
}
