#pragma once

#include <QMessageBox>

class QDialog;
class QWidget;

// The one way the windows show anything modal: message boxes, file dialogs and dialogs.
// Production runs them; tests install a responder that answers in the user's place.
class DialogRunner
{
public:
    virtual ~DialogRunner() = default;

    // Shows the dialog modally and returns its result code once it has been closed.
    virtual int run(QDialog& dialog) = 0;

    // A message box with exactly these texts, icon and buttons; returns the button pressed,
    // or NoButton when the box was closed without one.
    QMessageBox::StandardButton message(QWidget* parent, QMessageBox::Icon icon, const QString& title,
                                        const QString& text, QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
};

class ExecDialogRunner : public DialogRunner
{
public:
    int run(QDialog& dialog) override;
};
