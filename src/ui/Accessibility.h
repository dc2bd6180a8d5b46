#pragma once

class QComboBox;
class QLabel;
class QWidget;

// Qt on Linux names a combo box by its current entry and leaves its label to a buddy. A buddy
// would read an "&" in the aircraft's name as an access key, so the box is named by the label's
// text as it stands followed by its current entry, if one is chosen; the label is given as its
// labelling relation too.
void nameByLabel(QComboBox* box, QLabel* label);

// Tells readers that the box's name changed with its label's text, which Qt does not see.
void tellLabelChanged(QComboBox* box);

// Readers find the chosen entry as the selected row of the box's drop-down list, which Qt only
// selects when the list opens: this selects it (or none, when none is chosen) whenever the entry
// changes. Call it after every change, also those made with the box's signals blocked.
void showCurrentEntryInList(QComboBox* box);

// A window that is a plain QWidget is announced as a client area: this one is announced as the
// window it is, by its title.
void announceAsWindow(QWidget* window);
