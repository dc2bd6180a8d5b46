#pragma once

#include <QPlainTextEdit>

// A multi-line text box whose line breaks read back as CR LF pairs, the form the document keeps
// them in. While the box shows what was set from code, it reads back exactly the text that was
// set, so a box the user left alone never changes a stored text.
class MultiLineTextBox : public QPlainTextEdit
{
    Q_OBJECT
public:
    // What a plain Enter does; Ctrl+Enter always starts a new line.
    enum class EnterKey {
        NewLine,
        PressesDefault, // passed on to the dialog, whose default button takes it
    };

    explicit MultiLineTextBox(EnterKey enter, QWidget* parent = nullptr);

    QString text() const;
    // CR LF, a lone LF and a lone CR all show as line breaks.
    void setText(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString shownText() const;

    EnterKey m_enter;
    QString m_textAsSet;
    QString m_shownAsSet;
};
