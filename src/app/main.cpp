#include "mainwindow/MainForm.h"
#include "model/AppIdentity.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(AppIdentity::title));
    MainForm window;
    window.show();
    return QApplication::exec();
}
