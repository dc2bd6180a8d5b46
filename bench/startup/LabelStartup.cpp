// A Qt Widgets main window that shows one line of text under a menu bar, so that it loads the font database
// as any window with text must: the floor for the editor's start-up.

#include "FirstPaintExit.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setCentralWidget(new QLabel(QStringLiteral("Tallyrun Editor"), &window));
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("&Open..."));
    FirstPaintExit exitAfterPaint(window);
    window.show();
    return QApplication::exec();
}
