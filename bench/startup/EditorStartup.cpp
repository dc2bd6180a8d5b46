// The editor's own start-up (as src/app/main.cpp), ending after the main window's first paint.

#include "FirstPaintExit.h"
#include "app/ProcessSettings.h"
#include "mainwindow/MainForm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyrun Editor"));
    applyProcessSettings();
    MainForm window;
    FirstPaintExit exitAfterPaint(window);
    window.show();
    return QApplication::exec();
}
