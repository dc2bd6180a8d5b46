#include "about/ApplicationIcon.h"
#include "mainwindow/MainForm.h"
#include "model/AppIdentity.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setWindowIcon(applicationIcon());
    // Lets a Wayland desktop match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::desktopId));
    QApplication::setApplicationName(QString::fromLatin1(AppIdentity::title));
    MainForm window;
    window.show();
    return QApplication::exec();
}
