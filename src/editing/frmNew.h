#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WrapCheckBox;

// The name dialog: asks for an aircraft or checklist name and, by mode, a sound file and a
// separator flag or the choice of the default checklists. It never touches the document.
class frmNew : public QDialog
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

    // True unless the dialog was last closed with OK.
    bool cancelled() const { return m_cancelled; }

    QLabel* Label1() const { return m_label1; }
    QLineEdit* aircraft() const { return m_aircraft; }
    QCheckBox* chkUseDefault() const { return m_chkUseDefault; }
    QLabel* Label3() const { return m_label3; }
    QLineEdit* soundfile() const { return m_soundfile; }
    WrapCheckBox* chkSeparator() const { return m_chkSeparator; }
    QPushButton* OK() const { return m_ok; }
    QPushButton* Cancel() const { return m_cancel; }

    void done(int result) override;

private:
    QLabel* m_label1;
    QLineEdit* m_aircraft;
    QCheckBox* m_chkUseDefault;
    QLabel* m_label3;
    QLineEdit* m_soundfile;
    WrapCheckBox* m_chkSeparator;
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_cancelled = true;
};
