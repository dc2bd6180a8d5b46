#pragma once

#include "editing/OkCancelDialog.h"

class MultiLineTextBox;
class QLabel;
class QLineEdit;

// The author dialog: author's name, e-mail address and description. The caller fills the boxes
// from the author block and compares them with it after OK.
class frmAuthor : public OkCancelDialog
{
    Q_OBJECT
public:
    explicit frmAuthor(QWidget* parent = nullptr);

    QLabel* Label1() const { return m_label1; }
    QLineEdit* Author() const { return m_author; }
    QLabel* Label2() const { return m_label2; }
    QLineEdit* eMail() const { return m_eMail; }
    QLabel* Label3() const { return m_label3; }
    // Enter presses OK here and Ctrl+Enter starts a new line; the text reads with CR LF line breaks.
    MultiLineTextBox* Description() const { return m_description; }

private:
    void updateOk();

    QLabel* m_label1;
    QLineEdit* m_author;
    QLabel* m_label2;
    QLineEdit* m_eMail;
    QLabel* m_label3;
    MultiLineTextBox* m_description;
};
