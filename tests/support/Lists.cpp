/*
 * Reads and drives the lists of the checklist view through their Qt models and selection models,
 * so that tests work with plain row numbers, texts and item keys. The overloads taking a view go
 * through its item model to those taking a model. ModelChanges turns a model's signals into lines
 * of text that a test can compare.
 */
#include "support/Lists.h"

#include "mainwindow/ChecklistItemModel.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/RowList.h"
#include "model/Checkitem.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QScrollBar>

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
    // Without a current row the index is invalid and the result is -1.
    return list->currentIndex().row();
}

void setCurrentRow(RowList* list, int row)
{
    // ClearAndSelect drops the earlier selection, so afterwards this row is the only one selected.
    list->selectionModel()->setCurrentIndex(list->model()->index(row, 0),
                                            QItemSelectionModel::ClearAndSelect);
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
    // selectedIndexes promises no order, so the rows are sorted before a test compares them.
    std::sort(selected.begin(), selected.end());
    return selected;
}

QStringList itemKeys(const ChecklistItemModel& model)
{
    QStringList keys;
    for (int row = 0; row < model.rowCount(); ++row)
        keys.append(model.itemAt(row)->key);
    return keys;
}

QString keyAt(const ChecklistItemModel& model, int row)
{
    const Checkitem* item = model.itemAt(row);
    return item ? item->key : QString();
}

QStringList itemKeys(const ChecklistView& view)
{
    return itemKeys(*view.items());
}

QString selectedKey(const ChecklistView& view)
{
    return keyAt(*view.items(), view.selectedRow().value());
}

void setTopRow(ChecklistView& view, int row)
{
    // The row serves directly as the scroll value, which relies on the bar counting in rows.
    view.Challenges()->verticalScrollBar()->setValue(row);
}

// Each connection has this object as its context, so it ends with the log it appends to; the model
// may live longer.
ModelChanges::ModelChanges(const QAbstractItemModel& model)
{
    const auto range = [](const char* what, int first, int last) {
        return QStringLiteral("%1 %2-%3").arg(QLatin1String(what)).arg(first).arg(last);
    };
    connect(&model, &QAbstractItemModel::modelReset, this, [this] { log.append(QStringLiteral("reset")); });
    connect(&model, &QAbstractItemModel::layoutChanged, this,
            [this] { log.append(QStringLiteral("layout")); });
    connect(&model, &QAbstractItemModel::rowsInserted, this,
            [this, range](const QModelIndex&, int first, int last) {
                log.append(range("inserted", first, last));
            });
    connect(&model, &QAbstractItemModel::rowsRemoved, this,
            [this, range](const QModelIndex&, int first, int last) {
                log.append(range("removed", first, last));
            });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this, range](const QModelIndex& topLeft, const QModelIndex& bottomRight) {
                log.append(range("changed", topLeft.row(), bottomRight.row()));
            });
    connect(&model, &QAbstractItemModel::rowsMoved, this,
            [this, range](const QModelIndex&, int first, int last, const QModelIndex&, int row) {
                // Qt counts the target row as it was before the move: "moved 0-0 to 3" puts row 0
                // in front of the old row 3, so it ends up at row 2.
                log.append(range("moved", first, last) + QStringLiteral(" to %1").arg(row));
            });
}
