#pragma once

class MainForm;

// Reorders the checklists through frmOrganize, then shows them in their new order with the
// checklist on show before still chosen. The document counts as changed whatever was moved.
void organizeChecklists(MainForm& form);
