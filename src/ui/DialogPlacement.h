#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a dialog opened from the main window goes, all in twips: its top-left corner at the
// main window's centre (kept on the screen), or centred on the main window.
QPoint dialogPosition(const QRect& mainWindow, const QSize& dialog, const QSize& screen, bool centre);

// Where a tool window of the editor (a window beside the main one, not one of its dialogs) goes,
// its frame in pixels of the screen: beside the main window's frame, on its right where the
// screen has room, else on its left, else as near to the main window as the screen allows; at
// the main window's top; always whole on the screen's available area, and no larger than it.
QRect toolWindowPlace(const QRect& mainWindow, const QSize& window, const QRect& screen);
