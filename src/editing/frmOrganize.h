#pragma once

#include <QDialog>

class Checklists;
class QLabel;
class QListWidget;
class QPushButton;

// Reorders the checklists of a document in place: each move swaps the zorder of the selected
// checklist and its neighbour at once, so there is nothing to cancel and OK only closes.
class frmOrganize : public QDialog
{
    Q_OBJECT
public:
    explicit frmOrganize(QWidget* parent = nullptr);

    // The document being organized; the dialog keeps no copy of it.
    ::Checklists* Checklists() const { return m_checklists; }
    // Lists the document's checklists in display order and selects the first.
    void setChecklists(::Checklists* document);

    // Neither Esc nor the window manager closes the dialog.
    void reject() override;

private:
    int selectedEntry() const;
    void boxChecklists_Click();
    // Swaps the selected checklist with the one step places further in display order.
    void move(int step);

    ::Checklists* m_checklists = nullptr;
    QLabel* m_lblChecklists;
    QListWidget* m_boxChecklists;
    QPushButton* m_ok;
    QPushButton* m_moveUp;
    QPushButton* m_moveDown;
};
