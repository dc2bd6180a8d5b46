#pragma once

class EditorContext;
class frmAbout;

// About: a further About box each time, centred on the main window and not modal.
frmAbout* showAboutBox(EditorContext& editor);
