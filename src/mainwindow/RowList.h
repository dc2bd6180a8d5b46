#pragma once

#include <QTableView>

// One of the two lists of the checklist view: rows of one fixed height, a page of them filling
// the list, each row showing one role of the item model. A table of one column without headers
// or grid, whose hidden vertical header keeps the rows as sections of one size: a QListView laid
// out every row again whenever one was added or removed, which made those edits and the choice
// of a checklist grow with the checklist's length.
class RowList : public QTableView
{
    Q_OBJECT
public:
    RowList(int textRole, QWidget* parent);

    int textRole() const { return m_textRole; }
    // The text the list shows in the row.
    QString rowText(int row) const;
    int rowHeight() const { return m_rowHeight; }
    using QTableView::sizeHintForRow;
    // Fixes the row height so that `rows` rows fill the list, and shrinks the list to whole rows.
    void fitRows(int rows);

    void keyboardSearch(const QString& search) override;

signals:
    // A row was double-clicked, or Enter pressed on the current row.
    void rowActivated(int row);
    // Shift with a click or a move key: the block of rows is to reach `row`.
    void extendTo(int row);
    // This window's rows dragged and dropped before row `row` (the row count: after the last);
    // `copy` when Ctrl was held.
    void rowsDropped(int row, bool copy);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void updateGeometries() override;

private:
    int m_textRole;
    int m_rowHeight = 1;
    int m_spare = 0; // pixels under the rows, inside the frame
    // A press on a row of a selected block keeps the block, which a drag may take; released
    // without a drag, the row alone is selected.
    bool m_pressInBlock = false;
};
