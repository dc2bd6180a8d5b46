#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

// A modal dialog without a close box: OK (the default button, Enter) and Cancel (Esc) at its
// top right are the only ways out, and cancelled() tells the caller which one was used last.
// The two buttons are named "OK" and "Cancel".
class OkCancelDialog : public QDialog
{
    Q_OBJECT
public:
    // True when the dialog was last closed with Cancel.
    bool cancelled() const { return m_cancelled; }

    void done(int result) override;

    // A single-line box for the dialog's texts. It takes any length: Qt's default limit of
    // 32767 characters would cut a longer stored text even when the user never touched it.
    static QLineEdit* newTextBox(QWidget* parent);

protected:
    // cancelled() reads cancelledBeforeClose until the dialog is first closed.
    OkCancelDialog(bool cancelledBeforeClose, QWidget* parent);

    // Called by the dialog once its own controls exist: the tab order follows creation, and
    // OK and Cancel come last in it.
    void addOkCancel();

    QPushButton* OK() const { return m_ok; }

private:
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled;
};
