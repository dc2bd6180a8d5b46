/*
 * Probes the disk for the checklist definition, relative to the executable, on each call.
 */
#include "xmlfile/ApplicationFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString applicationFolder(const QString& executableFolder)
{
    const QDir beside(executableFolder);
    // Folds the ".." textually, so /usr/bin gives /usr/share/tallyrun-editor.
    const QString shared = QDir::cleanPath(beside.filePath(QStringLiteral("../share/tallyrun-editor")));
    // Order matters: the program's own folder wins when both hold the file.
    for (const QString& folder : {beside.path(), shared})
        if (QFileInfo(QDir(folder).filePath(QLatin1String(dtdFileName))).isFile())
            return folder;
    return beside.path();
}

QString applicationFolder()
{
    return applicationFolder(QCoreApplication::applicationDirPath());
}
