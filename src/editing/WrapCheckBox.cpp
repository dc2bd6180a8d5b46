/*
 * Builds a check box with a wrapping caption from a bare QCheckBox and a QLabel side by side. The
 * inner box holds the checked state and the label holds the text, so the accessors simply forward
 * to them.
 */
#include "editing/WrapCheckBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>

WrapCheckBox::WrapCheckBox(const QString& text, QWidget* parent)
    : QWidget(parent), m_box(new QCheckBox(this)), m_caption(new QLabel(text, this))
{
    m_caption->setTextFormat(Qt::PlainText);
    m_caption->setWordWrap(true);
    m_caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A label doesn't react to clicks by itself, so its events are routed through eventFilter().
    m_caption->installEventFilter(this);
    // The box itself has no text: its caption names it.
    m_caption->setBuddy(m_box);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addWidget(m_box, 0, Qt::AlignVCenter);
    layout->addWidget(m_caption, 1);
    // Focus given to this widget lands on the inner box, so a dialog can put the whole widget in
    // its tab order.
    setFocusProxy(m_box);
}

QString WrapCheckBox::text() const
{
    return m_caption->text();
}

bool WrapCheckBox::isChecked() const
{
    return m_box->isChecked();
}

void WrapCheckBox::setChecked(bool checked)
{
    m_box->setChecked(checked);
}

bool WrapCheckBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_caption && event->type() == QEvent::MouseButtonRelease && isEnabled()) {
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_box->toggle();
            m_box->setFocus(Qt::MouseFocusReason);
            // Returning true ends the event here; other events and buttons go on to the base
            // class.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
