#pragma once

#include "document/ChecklistDocument.h"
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
// keeps its values between showings until the caller discards it. Its controls are found by
// their names (objectName), "challenge", "chkCR", "OK" and so on.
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

    // Writes the texts, then the kind, whose fixed text then replaces what was written into its box.
    void setItem(const CheckitemValues& item);
    // What the user entered. A line break has no response: its hidden box only holds "OK" to
    // satisfy the OK rule.
    CheckitemValues item() const;

private:
    // The option button of a kind; Pause's for a value outside the five.
    QRadioButton* optionFor(CheckitemKind kind) const;
    QRadioButton* addOption(const char* name, const char* caption, int top);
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
    // Enter starts a new line here; the text reads with CR LF line breaks.
    MultiLineTextBox* m_notes;
};
