#pragma once

class QComboBox;
class QLabel;
class QWidget;

// Qt on Linux names a combo box by its current entry and leaves its label to a buddy. A buddy
// would read an "&" in the aircraft's name as an access key, so the box is named by the label's
// text as it stands, and the label is given as its labelling relation.
void nameByLabel(QComboBox* box, QLabel* label);

// A window that is a plain QWidget is announced as a client area: this one is announced as the
// window it is, by its title.
void announceAsWindow(QWidget* window);
