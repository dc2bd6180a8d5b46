#pragma once

#include "editing/OkCancelDialog.h"
#include "model/Prologue.h"

class MultiLineTextBox;
class QLabel;
class QLineEdit;

// The author dialog: author's name, e-mail address and description. The caller fills it from the
// author block and compares what it gives back with the block after OK. Its controls are found
// by their names (objectName), "Author", "eMail", "Description", "OK" and so on.
class frmAuthor : public OkCancelDialog
{
    Q_OBJECT
public:
    explicit frmAuthor(QWidget* parent = nullptr);

    // Fills the boxes in the order Author, eMail, Description.
    void setPrologue(const Prologue& prologue);
    Prologue prologue() const;

private:
    void updateOk();

    QLabel* m_label1;
    QLineEdit* m_author;
    QLabel* m_label2;
    QLineEdit* m_eMail;
    QLabel* m_label3;
    // Enter presses OK here and Ctrl+Enter starts a new line; the text reads with CR LF line breaks.
    MultiLineTextBox* m_description;
};
