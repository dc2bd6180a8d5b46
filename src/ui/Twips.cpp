/*
 * Converts between twips and whole pixels, for placing Qt widgets and reading their geometry back.
 * Both directions take the primary screen's logical DPI, read afresh at each call, so setting and
 * querying share one scale.
 */
#include "ui/Twips.h"

#include "model/Measure.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <cmath>

namespace {

// The frame a fixed-border window adds around its client area: borders and caption.
constexpr int frameWidthTwips = 120;
constexpr int frameHeightTwips = 420;

// Falls back to the primary screen when the widget is null or has no screen.
QScreen* screenOf(const QWidget* widget)
{
    QScreen* screen = widget ? widget->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

double dpiX()
{
    return screenOf(nullptr)->logicalDotsPerInchX();
}

double dpiY()
{
    return screenOf(nullptr)->logicalDotsPerInchY();
}

} // namespace

namespace Twips {

// Rounds to the nearest pixel: at 96 DPI, 100 twips give 6.67, so 7 pixels, which convert back to
// 105 twips.
int toPixelsX(int twips)
{
    return static_cast<int>(std::lround(twips * dpiX() / twipsPerInch));
}

int toPixelsY(int twips)
{
    return static_cast<int>(std::lround(twips * dpiY() / twipsPerInch));
}

int fromPixelsX(int pixels)
{
    return static_cast<int>(std::lround(pixels * twipsPerInch / dpiX()));
}

int fromPixelsY(int pixels)
{
    return static_cast<int>(std::lround(pixels * twipsPerInch / dpiY()));
}

void place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

void setWindowSize(QWidget* window, int width, int height)
{
    // Qt's fixed size excludes the frame, so its allowance comes off first: at 96 DPI a width of
    // 3120 leaves 3000 twips, 200 pixels.
    window->setFixedSize(toPixelsX(width - frameWidthTwips), toPixelsY(height - frameHeightTwips));
}

QRect windowRect(const QWidget* window)
{
    // For a top-level window pos() already includes the frame, while width() and height() don't,
    // so only the size gets the allowance.
    const QPoint corner = window->pos();
    return {fromPixelsX(corner.x()), fromPixelsY(corner.y()), fromPixelsX(window->width()) + frameWidthTwips,
            fromPixelsY(window->height()) + frameHeightTwips};
}

void moveWindow(QWidget* window, int left, int top)
{
    window->move(toPixelsX(left), toPixelsY(top));
}

QSize screenSize(const QWidget* window)
{
    const QSize pixels = screenOf(window)->geometry().size();
    return {fromPixelsX(pixels.width()), fromPixelsY(pixels.height())};
}

QFont arial(double points, bool bold)
{
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    // Takes fractional sizes; Qt requires a value above zero.
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace Twips
