/*
 * Builds message boxes and shows them through the virtual run(), so that a subclass decides how
 * every prompt is answered.
 */
#include "ui/DialogRunner.h"

#include <QAbstractButton>
#include <QDialog>

QMessageBox::StandardButton DialogRunner::message(QWidget* parent, QMessageBox::Icon icon,
                                                  const QString& title, const QString& text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    // Messages quote names, paths and texts from documents, which must never read as markup.
    box.setTextFormat(Qt::PlainText);
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    // The result code is ignored: a runner answers by clicking one of the box's buttons, which
    // clickedButton() then reports.
    run(box);
    return box.clickedButton() ? box.standardButton(box.clickedButton()) : QMessageBox::NoButton;
}

int ExecDialogRunner::run(QDialog& dialog)
{
    return dialog.exec();
}
