#pragma once

#include <QIcon>

// The program's own icon, compiled in: the picture of the About box and the icon of every
// window. The same drawing is installed for the desktop under the program's desktop id.
QIcon applicationIcon();
