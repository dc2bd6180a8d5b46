#pragma once

#include <QString>

class EditorContext;

// New, Open, Close, Save and Save As: the commands that make, open and close the document and tie
// it to a checklist file, and the save prompt that guards each of them.
class FileActions
{
public:
    explicit FileActions(EditorContext& editor);

    // True: the command that asked must be abandoned.
    bool promptSaveChanges();
    void mnuNew_Click();
    void mnuOpen_Click();
    // Reads the checklist file at path (full) into the open document, or reports why it could not
    // and changes nothing; asks nothing first. Open, the command line and a drop come here.
    void openPath(const QString& path, bool readOnly);
    void mnuClose_Click();
    void mnuSave_Click();
    // Leaves the document dirty when the user cancelled or the save failed.
    void mnuSaveAs_Click();

    // The folder in which saving looks for the document type definition.
    void setApplicationFolder(const QString& folder) { m_applicationFolder = folder; }

private:
    // Writes the document to path; reports a failure itself and then leaves dirty alone.
    bool saveChecklistFile(const QString& path);
    void setChecklistDialog(const QString& preset, int flags);

    EditorContext& m_editor;
    QString m_applicationFolder;
};
