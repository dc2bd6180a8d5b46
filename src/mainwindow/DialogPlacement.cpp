/*
 * Works out a dialog's top-left corner from sizes alone, flipping it to the other side of the main
 * window's centre where it would run off the right or bottom edge.
 */
#include "mainwindow/DialogPlacement.h"

#include "model/Measure.h"

QPoint dialogPosition(const QRect& mainWindow, const QSize& dialog, const QSize& screen, bool centre)
{
    const int cx = halfRoundedToEven(2 * mainWindow.left() + mainWindow.width());
    const int cy = halfRoundedToEven(2 * mainWindow.top() + mainWindow.height());
    if (centre)
        return {halfRoundedToEven(2 * cx - dialog.width()), halfRoundedToEven(2 * cy - dialog.height())};

    int x = cx;
    if (cx + dialog.width() > screen.width())
        x = cx - dialog.width();
    int y = cy;
    if (cy + dialog.height() > screen.height())
        y = cy - dialog.height();
    // Flipping up can pass the top edge; going down half the height centres the dialog on cy: with
    // cy 3000 and height 4000, -1000 becomes 1000.
    if (y < 0)
        y = halfRoundedToEven(2 * y + dialog.height());
    return {x, y};
}
