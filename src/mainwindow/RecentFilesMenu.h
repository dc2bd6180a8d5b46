#pragma once

#include <QObject>
#include <QString>

class MainForm;
class QMenu;
class RecentFiles;

// File > Open Recent: the files last opened, saved or imported, most recent first, and Clear
// List. Made fresh each time it opens, so that every window shows the list as the last one left it.
class RecentFilesMenu : public QObject
{
    Q_OBJECT
public:
    RecentFilesMenu(MainForm& form, RecentFiles& files);

    QMenu* menu() const { return m_menu; }
    // Opens the file as the command line does, or tells that it is gone and drops it.
    void choose(const QString& path);

private:
    void fill();

    MainForm& m_form;
    RecentFiles& m_files;
    QMenu* m_menu = nullptr;
};
