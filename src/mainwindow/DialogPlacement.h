#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a dialog opened from the main window goes, all in twips: its top-left corner at the
// main window's centre (kept on the screen), or centred on the main window.
QPoint dialogPosition(const QRect& mainWindow, const QSize& dialog, const QSize& screen, bool centre);
