#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QStringList>

class ChecklistItemModel;
class ChecklistView;
class QAbstractItemModel;
class RowList;

// What a user sees of the lists of the checklist view.

// The text of every row, as the list shows it.
QStringList rows(const RowList* list);
int rowCount(const RowList* list);
int currentRow(const RowList* list);
// Makes the row current and selected, as a click on it would.
void setCurrentRow(RowList* list, int row);
// Where the row is, in the list's viewport.
QRect rowRect(const RowList* list, int row);
// The rows the list shows as selected, in row order.
QList<int> selectedRows(const RowList* list);

// The key of each row, in row order, and of one row (empty beyond the rows).
QStringList itemKeys(const ChecklistItemModel& model);
QString keyAt(const ChecklistItemModel& model, int row);
QStringList itemKeys(const ChecklistView& view);
QString selectedKey(const ChecklistView& view);
// Scrolls the lists so that the row is the top one, as the scroll bar does.
void setTopRow(ChecklistView& view, int row);

// Every change a model reports, in order: "reset", "inserted 4-4", "removed 1-1",
// "changed 2-2", "moved 0-0 to 3", "layout".
class ModelChanges : public QObject
{
public:
    explicit ModelChanges(const QAbstractItemModel& model);
    QStringList log;
};
