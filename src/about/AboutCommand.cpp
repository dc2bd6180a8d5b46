/*
 * Opens the About box with the main form as its parent widget.
 */
#include "about/AboutCommand.h"

#include "about/frmAbout.h"
#include "mainwindow/MainForm.h"

frmAbout* showAboutBox(MainForm& form)
{
    auto* about = new frmAbout(form.dialogs(), &form);
    form.placeDialog(*about, true);
    about->show();
    return about;
}
