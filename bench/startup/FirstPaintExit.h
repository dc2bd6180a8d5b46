#pragma once

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

// Ends the process right after the window's first paint, so that a launcher can time start-up
// to the first painted window. The exit is queued behind the paint, so the children painted in
// the same pass are done too; teardown is skipped, as it is no part of starting up.
class FirstPaintExit : public QObject
{
public:
    explicit FirstPaintExit(QWidget& window) : m_window(window)
    {
        m_window.installEventFilter(this);
        // A window that never paints must not hang the benchmark.
        QTimer::singleShot(60000, [] { std::_Exit(3); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_window && event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fflush(nullptr);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWidget& m_window;
    bool m_painted = false;
};
