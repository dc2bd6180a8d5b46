#pragma once

#include <QPoint>
#include <QSize>
#include <QWidget>

class QLabel;
class QScrollArea;

// The keyboard reference: a modeless window listing the shortcuts in two centred columns.
class frmKeyHelp : public QWidget
{
    Q_OBJECT
public:
    explicit frmKeyHelp(QWidget* parent = nullptr);

    // Appends a row to both columns. The first row, found by an empty function column,
    // replaces whatever both columns held.
    void addKeyHelpRow(const QString& function, const QString& shortcut);
    // Clears the function column and adds every shortcut row, so refilling shows them once.
    void fillShortcuts();

private:
    // Grows the columns and the window until every row shows, or, on a screen too low for
    // them all, makes the window as high as the screen and lets the rows scroll.
    void fitRows();

    QScrollArea* m_area;
    QWidget* m_rows; // the two columns, in the scroll area
    QLabel* m_lblFunction;
    QLabel* m_lblShortcut;
};

// Where the main window and the keyboard reference go to stand side by side in the middle of
// the screen, all in twips; halves round to the even neighbour, as in dialog placement.
struct SideBySide
{
    QPoint mainWindow;
    QPoint reference; // against the main window's right edge, at its top
};
SideBySide sideBySide(const QSize& screen, const QSize& mainWindow, int referenceWidth);
