#pragma once

#include <QString>
#include <QStringList>

// $XDG_CONFIG_HOME/tallyrun-editor/tallyrun-editor.conf, or ~/.config/tallyrun-editor/...: the
// one file of settings the editor keeps, an INI file.
QString settingsFilePath();

// The files last opened, saved or imported, most recent first, kept in the settings file so that
// every window and every later run shares them. Read anew on every call: another window or
// editor may have changed them. A settings file that is missing, unreadable or damaged gives an
// empty list, and one that cannot be written keeps the list as it was; neither says anything.
class RecentFiles
{
public:
    static constexpr int limit = 10;

    explicit RecentFiles(const QString& settingsPath = settingsFilePath()) : m_path(settingsPath) {}

    QStringList files() const;
    // Puts the file first, once.
    void add(const QString& path);
    void remove(const QString& path);
    void clear();

private:
    void store(const QStringList& files);

    QString m_path;
};
