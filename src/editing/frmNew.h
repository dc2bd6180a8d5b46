#pragma once

#include "editing/OkCancelDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class WrapCheckBox;

// The name dialog: asks for an aircraft or checklist name and, by mode, a sound file and a
// separator flag or the choice of the default checklists. It never touches the document.
class frmNew : public OkCancelDialog
{
    Q_OBJECT
public:
    enum Mode : qint16 {
        NewDocument = 0,
        AddChecklist = 1,
        RenameAircraft = 2,
        EditChecklist = 3,
    };

    explicit frmNew(QWidget* parent = nullptr);

    // Sets caption, prompt, the visible controls and the height for the mode; any other value
    // changes nothing.
    void initialize(int mode);

    QLabel* Label1() const { return m_label1; }
    QLineEdit* aircraft() const { return m_aircraft; }
    QCheckBox* chkUseDefault() const { return m_chkUseDefault; }
    QLabel* Label3() const { return m_label3; }
    QLineEdit* soundfile() const { return m_soundfile; }
    WrapCheckBox* chkSeparator() const { return m_chkSeparator; }

private:
    QLabel* m_label1;
    QLineEdit* m_aircraft;
    QCheckBox* m_chkUseDefault;
    QLabel* m_label3;
    QLineEdit* m_soundfile;
    WrapCheckBox* m_chkSeparator;
};
