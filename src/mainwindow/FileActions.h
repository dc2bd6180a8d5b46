#pragma once

#include <QString>

class MainForm;

// Open, Save and Save As: the commands that tie the open document to a checklist file.
class FileActions
{
public:
    explicit FileActions(MainForm& form);

    void mnuOpen_Click();
    // Reads the checklist file at path (full) into the open document, or reports why it could not
    // and changes nothing; asks nothing first. Open, the command line and a drop come here.
    void openPath(const QString& path, bool readOnly);
    void mnuSave_Click();
    // Leaves the document dirty when the user cancelled or the save failed.
    void mnuSaveAs_Click();

    // The folder in which saving looks for the document type definition.
    void setApplicationFolder(const QString& folder) { m_applicationFolder = folder; }

private:
    // Writes the document to path; reports a failure itself and then leaves dirty alone.
    bool saveChecklistFile(const QString& path);
    void setChecklistDialog(const QString& preset, int flags);

    MainForm& m_form;
    QString m_applicationFolder;
};
