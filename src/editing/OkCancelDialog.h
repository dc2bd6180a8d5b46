#pragma once

#include <QDialog>

class QPushButton;

// A modal dialog without a close box: OK (the default button, Enter) and Cancel (Esc) at its
// top right are the only ways out, and cancelled() tells the caller which one was used last.
class OkCancelDialog : public QDialog
{
    Q_OBJECT
public:
    // True when the dialog was last closed with Cancel.
    bool cancelled() const { return m_cancelled; }

    QPushButton* OK() const { return m_ok; }
    QPushButton* Cancel() const { return m_cancel; }

    void done(int result) override;

protected:
    // cancelled() reads cancelledBeforeClose until the dialog is first closed.
    OkCancelDialog(bool cancelledBeforeClose, QWidget* parent);

    // Called by the dialog once its own controls exist: the tab order follows creation, and
    // OK and Cancel come last in it.
    void addOkCancel();

private:
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_cancelled;
};
