#include "support/Lists.h"

#include "mainwindow/RowList.h"

#include <QItemSelectionModel>

#include <algorithm>

QStringList rows(const RowList* list)
{
    QStringList texts;
    for (int row = 0; row < rowCount(list); ++row)
        texts.append(list->rowText(row));
    return texts;
}

int rowCount(const RowList* list)
{
    return list->model()->rowCount();
}

int currentRow(const RowList* list)
{
    return list->currentIndex().row();
}

void setCurrentRow(RowList* list, int row)
{
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
}

QRect rowRect(const RowList* list, int row)
{
    return list->visualRect(list->model()->index(row, 0));
}

QList<int> selectedRows(const RowList* list)
{
    QList<int> selected;
    for (const QModelIndex& index : list->selectionModel()->selectedIndexes())
        if (index.model() == list->model())
            selected.append(index.row());
    std::sort(selected.begin(), selected.end());
    return selected;
}
