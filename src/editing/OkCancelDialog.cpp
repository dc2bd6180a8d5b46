/*
 * Base for dialogs that end with OK or Cancel. Both buttons, through accept and reject, arrive in
 * done(), which records the outcome that cancelled() reports.
 */
#include "editing/OkCancelDialog.h"

#include "ui/Twips.h"

#include <QLineEdit>
#include <QPushButton>

#include <limits>

OkCancelDialog::OkCancelDialog(bool cancelledBeforeClose, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_cancelled(cancelledBeforeClose)
{
    setFont(Twips::arial(8.25));
}

void OkCancelDialog::addOkCancel()
{
    // Until this has run, m_ok is null and OK() must not be used.
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_ok->setObjectName(QStringLiteral("OK"));
    m_cancel->setObjectName(QStringLiteral("Cancel"));
    Twips::place(m_ok, 4440, 240, 1215, 375);
    Twips::place(m_cancel, 4440, 720, 1215, 375);
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

QLineEdit* OkCancelDialog::newTextBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setMaxLength(std::numeric_limits<int>::max());
    return box;
}

void OkCancelDialog::done(int result)
{
    // Recorded before QDialog::done, which emits the closing signals, so that a slot connected to
    // them already reads the new value.
    m_cancelled = result != QDialog::Accepted;
    QDialog::done(result);
}
