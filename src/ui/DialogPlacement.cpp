/*
 * Computes window positions from rectangles and sizes alone. Centres are passed to
 * halfRoundedToEven as doubled sums, so that halves are rounded only once, by one rule.
 */
#include "ui/DialogPlacement.h"

#include "model/Measure.h"

#include <algorithm>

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
    // The dialog fits neither below nor above the centre, so it is centred on it: with cy 3000,
    // height 5000 and screen height 7000, y is -2000 and becomes 500.
    if (y < 0)
        y = halfRoundedToEven(2 * y + dialog.height());
    return {x, y};
}

QRect toolWindowPlace(const QRect& mainWindow, const QSize& window, const QRect& screen)
{
    // Bounding the size first also keeps the clamp's upper limit from falling below its lower one.
    const QSize size = window.boundedTo(screen.size());
    // QRect's right() is the last pixel inside, hence the + 1 where a position starts after it.
    const int roomRight = screen.right() - mainWindow.right();
    const int roomLeft = mainWindow.left() - screen.left();
    int x = 0;
    if (roomRight >= size.width())
        x = mainWindow.right() + 1;
    else if (roomLeft >= size.width())
        x = mainWindow.left() - size.width();
    else
        x = roomRight >= roomLeft ? screen.right() + 1 - size.width() : screen.left();
    const int y = std::clamp(mainWindow.top(), screen.top(), screen.bottom() + 1 - size.height());
    return {QPoint(x, y), size};
}
