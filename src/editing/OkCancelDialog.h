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

    // Ends the tab order with OK and Cancel after the given control.
    void finishTabOrder(QWidget* last);

private:
    QPushButton* m_ok;
    QPushButton* m_cancel;
    bool m_cancelled;
};
