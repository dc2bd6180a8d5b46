#include "mainwindow/RowList.h"

#include <QItemSelectionModel>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

// Every row at the list's fixed height: a row whose text changes moves no other row.
class RowHeightDelegate : public QStyledItemDelegate
{
public:
    explicit RowHeightDelegate(RowList* list) : QStyledItemDelegate(list), m_list(*list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_list.rowHeight()};
    }

private:
    const RowList& m_list;
};

} // namespace

RowList::RowList(QWidget* parent) : QListView(parent)
{
    setItemDelegate(new RowHeightDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // The lists share one selection: a row selected in one shows selected in the other's column.
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

QString RowList::rowText(int row) const
{
    return model()->index(row, modelColumn(), rootIndex()).data(Qt::DisplayRole).toString();
}

void RowList::fitRows(int rows)
{
    m_rowHeight = std::max(1, (height() - 2 * frameWidth()) / rows);
    resize(width(), 2 * frameWidth() + rows * m_rowHeight);
}

// The lists share one current index, in the column of whichever list set it last. Qt moves the
// cursor and searches typed text from the current index in its own column, so a key in this
// list first brings the current index over to the column it shows, on the same row.
void RowList::keyPressEvent(QKeyEvent* event)
{
    const QModelIndex current = currentIndex();
    if (current.isValid() && current.column() != modelColumn())
        selectionModel()->setCurrentIndex(current.siblingAtColumn(modelColumn()), QItemSelectionModel::NoUpdate);
    QListView::keyPressEvent(event);
}

// A row stays selected until another one is picked: a click below the last row or a Ctrl+click
// on the selected row would clear the selection, while the commands still follow the current row.
QItemSelectionModel::SelectionFlags RowList::selectionCommand(const QModelIndex& index, const QEvent* event) const
{
    const QItemSelectionModel::SelectionFlags command = QListView::selectionCommand(index, event);
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

// Every row has the same height, so a row whose text changes moves no other row. QListView lays
// out all rows again for every changed one, which made editing or moving a row of a long
// checklist grow with its length; repainting the changed rows is all it takes.
void RowList::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles)
{
    QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
}
