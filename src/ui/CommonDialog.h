#pragma once

#include <QString>

class DialogRunner;
class QWidget;

// The main window's one file dialog, shared by every command that picks a file. It keeps the
// file name between uses, as the commands rely on.
class CommonDialog
{
public:
    enum Flag : int {
        ReadOnly = 1,        // after Open: the read-only box was ticked
        OverwritePrompt = 2, // ask before replacing an existing file
        PathMustExist = 2048,
        FileMustExist = 4096,
    };

    QString DefaultExt;  // ".xml": appended to a name typed without extension
    QString Filter;      // "Description|pattern|Description|pattern"
    int FilterIndex = 1; // 1-based entry of Filter preselected
    int Flags = 0;
    QString FileName;  // preset before showing; the chosen full path afterwards
    QString FileTitle; // the chosen file's name without its folder

    // Both return false when the user cancelled; nothing is changed then.
    bool ShowOpen(DialogRunner& runner, QWidget* parent);
    bool ShowSave(DialogRunner& runner, QWidget* parent);

    // Qt's name filters for a Filter string; "*.*" means every file.
    static QStringList nameFilters(const QString& filter);

private:
    bool show(DialogRunner& runner, QWidget* parent, bool save);

    QString m_folder; // of the last file chosen
};
