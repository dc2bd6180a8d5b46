#pragma once

class EditorContext;

// Reorders the checklists through frmOrganize as one step, then shows them in their new order
// with the checklist on show before still chosen. The document counts as changed whatever was
// moved.
void organizeChecklists(EditorContext& editor);
