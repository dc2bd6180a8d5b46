#include "mainwindow/DialogPlacement.h"

int halfRoundedToEven(int value)
{
    // Floor division first, so that negative halves round the same way as positive ones.
    const int floorHalf = value >= 0 ? value / 2 : -((-value + 1) / 2);
    const bool isHalf = value % 2 != 0;
    if (isHalf && floorHalf % 2 != 0)
        return floorHalf + 1;
    return floorHalf;
}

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
    if (y < 0)
        y = halfRoundedToEven(2 * y + dialog.height());
    return {x, y};
}
