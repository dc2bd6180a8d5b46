/*
 * Keeps a list of absolute paths under one key of an INI file and holds no copy of it in memory.
 * Each change reads the list through files(), alters it and writes it whole through store(), so
 * what files() drops from a damaged list is gone after the next write.
 */
#include "session/RecentFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString recentKey = QStringLiteral("recent/files");

QString configHome()
{
    // A relative value is ignored like an unset one.
    const QString configured = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

QString settingsFilePath()
{
    return configHome() + QStringLiteral("/tallyrun-editor/tallyrun-editor.conf");
}

QStringList RecentFiles::files() const
{
    if (!QFileInfo(m_path).isFile())
        return {};
    QSettings settings(m_path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return {};
    const QVariant value = settings.value(recentKey);
    QStringList files;
    // Only absolute paths, each once: whatever else a damaged file holds is dropped.
    for (const QString& file : value.toStringList())
        if (QDir::isAbsolutePath(file) && !files.contains(file) && files.size() < limit)
            files.append(file);
    return files;
}

void RecentFiles::add(const QString& path)
{
    QStringList list = files();
    // Made absolute and cleaned so that one file has one spelling: "/a/x/../b.xml" becomes
    // "/a/b.xml" and replaces that entry instead of joining it.
    const QString file = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    list.removeAll(file);
    list.prepend(file);
    // With 10 entries, a new file makes 11 and the last one goes; a file already listed was taken
    // out first, so the count stays 10.
    while (list.size() > limit)
        list.removeLast();
    store(list);
}

void RecentFiles::remove(const QString& path)
{
    // The path is compared as given, so it must be spelled as files() returns it. Nothing is
    // written when it is not listed.
    QStringList list = files();
    if (list.removeAll(path) > 0)
        store(list);
}

void RecentFiles::clear()
{
    store({});
}

void RecentFiles::store(const QStringList& files)
{
    QDir().mkpath(QFileInfo(m_path).path());
    // A damaged file is replaced whole rather than merged with.
    {
        // The inner block ends this QSettings before the file is opened again for writing.
        QSettings existing(m_path, QSettings::IniFormat);
        if (existing.status() == QSettings::FormatError)
            QFile::remove(m_path);
    }
    QSettings settings(m_path, QSettings::IniFormat);
    settings.setAtomicSyncRequired(true); // written through a new file renamed over the old one
    if (files.isEmpty())
        settings.remove(recentKey);
    else
        settings.setValue(recentKey, files);
    settings.sync();
}
