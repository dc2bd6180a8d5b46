#include "mainwindow/ToolWindow.h"

#include "ui/Accessibility.h"

#include <QKeyEvent>
#include <QWidget>

namespace {

// Sees the keys that reach the window itself: those it was sent and those its controls leave
// alone, so a control keeps every key it has a use for.
class CloseKeys : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QKeyCombination pressed(key->modifiers() & ~Qt::KeypadModifier, Qt::Key(key->key()));
        if (pressed != QKeyCombination(Qt::Key_Escape) && pressed != (Qt::CTRL | Qt::Key_W))
            return false;
        static_cast<QWidget*>(watched)->close();
        return true;
    }
};

} // namespace

void makeToolWindow(QWidget* window)
{
    announceAsWindow(window);
    window->installEventFilter(new CloseKeys(window));
}
