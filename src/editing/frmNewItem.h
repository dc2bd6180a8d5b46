#pragma once

#include "editing/OkCancelDialog.h"
#include "model/Checkitem.h"

#include <array>

class MultiLineTextBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

// The check item dialog: kind, challenge, response, sound file and notes of a new or changed
// check item. It rearranges itself for the selected kind and never touches the document; it
// keeps its values between showings until the caller discards it.
class frmNewItem : public OkCancelDialog
{
    Q_OBJECT
public:
    enum Mode : qint16 {
        Add = 0,
        Edit = 1,
    };

    explicit frmNewItem(QWidget* parent = nullptr);

    // Sets the caption and the wording of the labels for the mode; any other value changes nothing.
    void initialize(int mode);

    // Reads Pause unless one of the other four kinds is selected.
    CheckitemKind kind() const;
    // A value outside the five kinds selects Pause. Applies the kind's layout even when the
    // kind is already selected, so its fixed text is put back.
    void setKind(CheckitemKind kind);

    // The option button of a kind; Pause's for a value outside the five.
    QRadioButton* optionFor(CheckitemKind kind) const;

    QGroupBox* Frame1() const { return m_frame1; }
    QRadioButton* chkCR() const { return m_chkCR; }
    QRadioButton* chkLink() const { return m_chkLink; }
    QRadioButton* chkPause() const { return m_chkPause; }
    QRadioButton* chkQuery() const { return m_chkQuery; }
    QRadioButton* chkBreak() const { return m_chkBreak; }
    QLabel* Label1() const { return m_label1; }
    QLineEdit* challenge() const { return m_challenge; }
    QLabel* Label2() const { return m_label2; }
    QLineEdit* response() const { return m_response; }
    QLabel* Label3() const { return m_label3; }
    QLineEdit* soundfile() const { return m_soundfile; }
    QLabel* Label4() const { return m_label4; }
    // Enter starts a new line here; the text reads with CR LF line breaks.
    MultiLineTextBox* notes() const { return m_notes; }

private:
    QRadioButton* addOption(const char* caption, int top);
    std::array<QRadioButton*, 5> options() const;
    void layoutForKind();
    void wordLabels();
    void updateOk();

    Mode m_mode = Add;
    QGroupBox* m_frame1;
    QRadioButton* m_chkCR;
    QRadioButton* m_chkLink;
    QRadioButton* m_chkPause;
    QRadioButton* m_chkQuery;
    QRadioButton* m_chkBreak;
    QLabel* m_label1;
    QLineEdit* m_challenge;
    QLabel* m_label2;
    QLineEdit* m_response;
    QLabel* m_label3;
    QLineEdit* m_soundfile;
    QLabel* m_label4;
    MultiLineTextBox* m_notes;
};
