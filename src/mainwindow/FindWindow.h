#pragma once

#include "document/DocumentReplace.h"
#include "document/DocumentSearch.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// A small window beside the editor with the text to find, its options and the Next and Previous
// buttons; it stays open while the user edits. It finds nothing itself: Next and Previous ask
// for the next or the previous match.
class FindWindow : public QWidget
{
    Q_OBJECT
public:
    explicit FindWindow(QWidget* parent = nullptr);

    QString text() const;
    Qt::CaseSensitivity caseSensitivity() const;
    // The case and where to look besides the names and the lines' texts.
    SearchOptions options() const;
    // Shows or hides the replacement text, its options and its buttons.
    void setReplacing(bool replacing);
    bool isReplacing() const;
    QString replacement() const;
    ReplaceOptions replaceOptions() const;
    // What the last search found, or that it found nothing.
    void setStatus(const QString& status);
    QString status() const;
    // Puts the keyboard focus into the text with all of it selected, to type over or keep.
    void focusText();

signals:
    void nextRequested();
    void previousRequested();
    void replaceRequested();
    void replaceAllRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_text;
    QCheckBox* m_matchCase;
    QCheckBox* m_aircraft;
    QCheckBox* m_soundFiles;
    QPushButton* m_next;
    QPushButton* m_previous;
    QLabel* m_status;
    QLabel* m_replaceLabel;
    QLineEdit* m_replacement;
    QCheckBox* m_wholeWords;
    QCheckBox* m_itemTexts;
    QCheckBox* m_checklistNames;
    QPushButton* m_replace;
    QPushButton* m_replaceAll;
};
