#pragma once

class EditorContext;
struct LcrReadError;
class QString;

// Import and Export: the commands that exchange the open document with LCR text files.
class LcrActions
{
public:
    explicit LcrActions(EditorContext& editor);

    // Replaces the open document with an LCR file's, as a new untitled and unsaved document.
    void mnuImport_Click();
    // Imports the LCR file at path, or reports why it could not and changes nothing; asks nothing
    // first. Import, the command line and a drop come here.
    void importPath(const QString& path);
    // Writes the open document as an LCR file; changes nothing in the editor.
    void mnuExport_Click();

private:
    void setLcrDialog(int flags);
    void reportLcrError(const LcrReadError& error, const QString& path);

    EditorContext& m_editor;
};
