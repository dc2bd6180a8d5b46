#pragma once

class EditorContext;

// Shows the author block in frmAuthor and takes the changes; the document becomes dirty only
// when a field differs.
void editAuthorInformation(EditorContext& editor);
