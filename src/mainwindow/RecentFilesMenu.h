#pragma once

#include <QObject>
#include <QString>

class EditorContext;
class QMenu;
class QWidget;
class RecentFiles;

// File > Open Recent: the files last opened, saved or imported, most recent first, and Clear
// List. Made fresh each time it opens, so that every window shows the list as the last one left it.
class RecentFilesMenu : public QObject
{
    Q_OBJECT
public:
    // The menu is made a child of `parent`, the menu it stands in.
    RecentFilesMenu(EditorContext& editor, RecentFiles& files, QWidget* parent);

    QMenu* menu() const { return m_menu; }
    // Asks for the file to be opened as the command line does, or tells that it is gone and drops it.
    void choose(const QString& path);

signals:
    // An entry whose file is there was chosen.
    void chosen(const QString& path);

private:
    void fill();

    EditorContext& m_editor;
    RecentFiles& m_files;
    QMenu* m_menu = nullptr;
};
