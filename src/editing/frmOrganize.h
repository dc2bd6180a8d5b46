#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;

// Reorders the checklists of a document: each move swaps the selected checklist and its
// neighbour at once, so there is nothing to cancel and OK only closes. The document itself
// changes only when the dialog has closed, by the order it hands back.
class frmOrganize : public QDialog
{
    Q_OBJECT
public:
    explicit frmOrganize(QWidget* parent = nullptr);

    // The checklists' names in collection order and their positions in display order, as the
    // document gives them; lists them in display order and selects the first.
    void setChecklists(const QStringList& names, const QList<int>& order);
    // The positions of the checklists in the display order the user made.
    QList<int> order() const { return m_order; }

    // Neither Esc nor the window manager closes the dialog.
    void reject() override;

private:
    int selectedEntry() const;
    void boxChecklists_Click();
    // Swaps the selected checklist with the one step places further in display order.
    void move(int step);

    QStringList m_names;
    QList<int> m_order;
    QLabel* m_lblChecklists;
    QListWidget* m_boxChecklists;
    QPushButton* m_ok;
    QPushButton* m_moveUp;
    QPushButton* m_moveDown;
};
