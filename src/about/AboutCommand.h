#pragma once

class MainForm;
class frmAbout;

// About: a further About box each time, centred on the main window and not modal.
frmAbout* showAboutBox(MainForm& form);
