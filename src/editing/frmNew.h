#pragma once

#include "document/ChecklistDocument.h"
#include "editing/OkCancelDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class WrapCheckBox;

// The name dialog: asks for an aircraft or checklist name and, by mode, a sound file and a
// separator flag or the choice of the default checklists. It never touches the document. Its
// controls are found by their names (objectName), "aircraft", "chkSeparator", "OK" and so on.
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

    // New Document and Rename Aircraft: the aircraft's name.
    void setAircraftName(const QString& name);
    QString aircraftName() const;
    // New Document: whether to start with the default checklists.
    bool useDefaults() const;

    enum class NameEntry { Editable, Fixed };
    // Add Checklist and Edit Checklist. A fixed name shows in a disabled box: the user may
    // only choose the sound file and the separator, or cancel.
    void setChecklist(const ChecklistValues& checklist, NameEntry entry = NameEntry::Editable);
    ChecklistValues checklist() const;

private:
    QLabel* m_label1;
    QLineEdit* m_aircraft;
    QCheckBox* m_chkUseDefault;
    QLabel* m_label3;
    QLineEdit* m_soundfile;
    WrapCheckBox* m_chkSeparator;
};
