// The least a Qt Widgets program does to show a main window: the floor for the editor's start-up.

#include "FirstPaintExit.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    FirstPaintExit exitAfterPaint(window);
    window.show();
    return QApplication::exec();
}
