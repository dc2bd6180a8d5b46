/*
 * Builds the author dialog and carries a Prologue into its three boxes and back. Changes to the
 * name or the description run updateOk, which decides whether OK can be pressed; the e-mail box is
 * not connected, since its text has no say in that.
 */
#include "editing/frmAuthor.h"

#include "editing/MultiLineTextBox.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

QLabel* addLabel(QWidget* parent, const char* name, const char* text, int top)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setObjectName(QLatin1String(name));
    label->setTextFormat(Qt::PlainText);
    Twips::place(label, 240, top, 3975, 255);
    return label;
}

QLineEdit* addTextBox(QWidget* parent, const char* name, int top)
{
    auto* box = OkCancelDialog::newTextBox(parent);
    box->setObjectName(QLatin1String(name));
    Twips::place(box, 240, top, 3855, 375);
    return box;
}

} // namespace

// The controls are created in the order they are declared in the class, which also sets the tab
// order, so moving a member moves its place in it.
frmAuthor::frmAuthor(QWidget* parent)
    : OkCancelDialog(false, parent), m_label1(addLabel(this, "Label1", "Enter Author's Name:", 240)),
      m_author(addTextBox(this, "Author", 600)),
      m_label2(addLabel(this, "Label2", "Enter Author's e-mail Addres (optional):", 1200)),
      m_eMail(addTextBox(this, "eMail", 1560)),
      m_label3(addLabel(this, "Label3", "Enter Description:", 2160)),
      m_description(new MultiLineTextBox(MultiLineTextBox::EnterKey::PressesDefault, this))
{
    setObjectName(QStringLiteral("frmAuthor"));
    m_description->setObjectName(QStringLiteral("Description"));
    // Comes after the boxes are created, and before OK() is used below, which is null until then.
    addOkCancel();
    setWindowTitle(QStringLiteral("Author Information"));
    // Sized by its client area, unlike the other dialogs.
    setFixedSize(Twips::toPixelsX(5940), Twips::toPixelsY(4710));
    Twips::place(m_description, 240, 2520, 5415, 1935);
    // Each label names the box under it, for screen readers.
    m_label1->setBuddy(m_author);
    m_label2->setBuddy(m_eMail);
    m_label3->setBuddy(m_description);

    connect(m_author, &QLineEdit::textChanged, this, &frmAuthor::updateOk);
    connect(m_description, &MultiLineTextBox::textChanged, this, &frmAuthor::updateOk);

    // Clearing a box that is already empty signals no change, so updateOk cannot be relied on to
    // turn OK off at the start.
    OK()->setEnabled(false);
    m_author->clear();
    m_eMail->clear();
    m_description->setText(QString());
}

// Needs no call to updateOk: setting a new name or description signals the change itself.
void frmAuthor::setPrologue(const Prologue& prologue)
{
    m_author->setText(prologue.Author);
    m_eMail->setText(prologue.eMail);
    m_description->setText(prologue.Description);
}

Prologue frmAuthor::prologue() const
{
    return {m_author->text(), m_eMail->text(), m_description->text()};
}

// The texts are not trimmed, so a single space counts as a name.
void frmAuthor::updateOk()
{
    // A name or a description is enough; the e-mail address alone is not.
    OK()->setEnabled(!m_author->text().isEmpty() || !m_description->text().isEmpty());
}
