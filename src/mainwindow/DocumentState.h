#pragma once

#include <QString>

// What the main window knows of the open document beyond its contents: where it belongs.
struct DocumentState
{
    QString documentTitle; // "Aircraft n" until the document belongs to a file, then the file's name
    QString documentPath;
    bool readOnly = false;
    int untitledCount = 0; // documents made by New or Import during this run; never reset

    // Makes the state that of the next document of the run that belongs to no file yet.
    void nameUntitled()
    {
        ++untitledCount;
        documentTitle = QStringLiteral("Aircraft %1").arg(untitledCount);
        documentPath.clear();
        readOnly = false;
    }
};
