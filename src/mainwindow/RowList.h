#pragma once

#include <QListView>

// One of the two lists of the checklist view: rows of one fixed height, a page of them filling
// the list, each row showing one column of the item model.
class RowList : public QListView
{
    Q_OBJECT
public:
    explicit RowList(QWidget* parent);

    // The text the list shows in the row.
    QString rowText(int row) const;
    int rowHeight() const { return m_rowHeight; }
    // Fixes the row height so that `rows` rows fill the list, and shrinks the list to whole rows.
    void fitRows(int rows);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

private:
    int m_rowHeight = 1;
};
