#pragma once

#include <QDir>
#include <QFileInfo>
#include <QString>

// What the main window knows of the open document beyond its contents: where it belongs.
struct DocumentState
{
    QString documentTitle; // "Aircraft n" until the document belongs to a file, then the file's name
    QString documentPath;
    bool readOnly = false;
    int untitledCount = 0; // documents made by New or Import during this run; never reset

    // Why an export may not write to `path`, or empty: the document's own file, however the path
    // reaches it, would hold another format while the window shows the checklists saved there.
    QString exportRefusal(const QString& path) const
    {
        if (documentPath.isEmpty())
            return QString();
        const QString own = QFileInfo(documentPath).canonicalFilePath();
        if (own.isEmpty() || QFileInfo(path).canonicalFilePath() != own)
            return QString();
        return QStringLiteral("\"%1\" is the open document's own file: exporting to it would replace the "
                              "checklists saved there. Choose another file.")
            .arg(QDir::toNativeSeparators(path));
    }

    // Makes the state that of the next document of the run that belongs to no file yet.
    void nameUntitled()
    {
        ++untitledCount;
        documentTitle = QStringLiteral("Aircraft %1").arg(untitledCount);
        documentPath.clear();
        readOnly = false;
    }
};
