/*
 * Implements a plain text box that reports line breaks as CR LF and treats Enter by its setting.
 * setText() keeps both the text it was given and the form the box then shows; text() compares the
 * current form with the latter to decide which to return.
 */
#include "editing/MultiLineTextBox.h"

#include <QKeyEvent>
#include <QTextBlock>

namespace {

const QString crLf = QStringLiteral("\r\n");

} // namespace

MultiLineTextBox::MultiLineTextBox(EnterKey enter, QWidget* parent) : QPlainTextEdit(parent), m_enter(enter)
{
    // Tab moves on to the next control, as in every other box of the dialogs.
    setTabChangesFocus(true);
}

QString MultiLineTextBox::text() const
{
    const QString shown = shownText();
    // Set to "a", LF, "b", the box shows "a", CR LF, "b", and text() still returns the lone LF.
    // Once the user types, the CR LF form is returned.
    return shown == m_shownAsSet ? m_textAsSet : shown;
}

QString MultiLineTextBox::shownText() const
{
    // Block texts keep no-break spaces, which toPlainText() would turn into plain ones.
    QString text;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
        if (block != document()->begin())
            text += crLf;
        // A line separator is a break within one block, as Shift+Enter makes, so it has to become
        // CR LF as well.
        text += block.text().replace(QChar::LineSeparator, crLf);
    }
    return text;
}

void MultiLineTextBox::setText(const QString& text)
{
    setPlainText(text);
    m_textAsSet = text;
    m_shownAsSet = shownText();
}

void MultiLineTextBox::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter on the numeric keypad carries this modifier; dropping it makes both Enter keys act
    // alike.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::ControlModifier) {
        textCursor().insertBlock();
        ensureCursorVisible();
        return;
    }
    if (enter && modifiers == Qt::NoModifier && m_enter == EnterKey::PressesDefault) {
        // An ignored key event travels on to the parent, where QDialog presses its default button.
        event->ignore();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}
