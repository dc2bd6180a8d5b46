#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A small window beside the editor with the text to find and a Next button; it stays open while
// the user edits. It finds nothing itself: Next asks for the next match.
class FindWindow : public QWidget
{
    Q_OBJECT
public:
    explicit FindWindow(QWidget* parent = nullptr);

    QString text() const;
    Qt::CaseSensitivity caseSensitivity() const;
    // What the last search found, or that it found nothing.
    void setStatus(const QString& status);
    // Puts the keyboard focus into the text with all of it selected, to type over or keep.
    void focusText();

signals:
    void nextRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QPushButton* m_next;
    QLabel* m_status;
};
