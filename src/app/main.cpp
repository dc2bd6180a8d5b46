#include "mainwindow/MainForm.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyrun Editor"));
    MainForm window;
    window.show();
    return QApplication::exec();
}
