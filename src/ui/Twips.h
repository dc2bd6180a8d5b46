#pragma once

#include <QFont>
#include <QRect>

class QWidget;

// Window geometry is laid out in twips (1440 to the inch) and mapped to pixels through the
// screen's logical DPI. A window's width and height in twips are its outer size, frame included.
namespace Twips {

int toPixelsX(int twips);
int toPixelsY(int twips);
int fromPixelsX(int pixels);
int fromPixelsY(int pixels);

// A child control at left, top with width x height, all in twips of its parent's client area.
void place(QWidget* control, int left, int top, int width, int height);

// Fixes a top-level window's outer size.
void setWindowSize(QWidget* window, int width, int height);
// A top-level window's outer position and size.
QRect windowRect(const QWidget* window);
void moveWindow(QWidget* window, int left, int top);
QSize screenSize(const QWidget* window);

// "Arial" at the given point size; the system's Arial-metric face stands in where Arial is absent.
QFont arial(double points, bool bold = false);

} // namespace Twips
