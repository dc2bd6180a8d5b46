#pragma once

#include <QListView>

// One of the two lists of the checklist view: rows of one fixed height, a page of them filling
// the list, each row showing one role of the item model.
class RowList : public QListView
{
    Q_OBJECT
public:
    RowList(int textRole, QWidget* parent);

    int textRole() const { return m_textRole; }
    // The text the list shows in the row.
    QString rowText(int row) const;
    int rowHeight() const { return m_rowHeight; }
    // Fixes the row height so that `rows` rows fill the list, and shrinks the list to whole rows.
    void fitRows(int rows);

    void keyboardSearch(const QString& search) override;

protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override;

private:
    int m_textRole;
    int m_rowHeight = 1;
};
