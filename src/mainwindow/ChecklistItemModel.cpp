/*
 * Holds a checklist's rows as pointers to its items and turns each edit into the signals that keep
 * attached views in step. Setting a checklist resets the whole model; after that, single edits
 * arrive as row numbers, and a row number out of range is dropped before anything is signalled.
 * Changed rows are announced at once, or gathered into one range between hold and release. Each
 * drag gets a stamp, against which a drop is later compared.
 */
#include "mainwindow/ChecklistItemModel.h"

#include "model/Checklist.h"

#include <QCoreApplication>
#include <QMimeData>

#include <algorithm>
#include <utility>

ChecklistItemModel::ChecklistItemModel(QObject* parent) : QAbstractListModel(parent) {}

QString ChecklistItemModel::challengeDisplayText(const Checkitem& item)
{
    if (item.kind == CheckitemKind::Link)
        return QStringLiteral("<link=\"") + item.challenge + QStringLiteral("\">");
    return item.challenge;
}

void ChecklistItemModel::setChecklist(const Checklist* checklist)
{
    beginResetModel();
    m_checklist = checklist;
    m_rows.clear();
    if (checklist && checklist->items)
        m_rows = std::as_const(*checklist->items).inZorder();
    endResetModel();
}

void ChecklistItemModel::insertItem(int row, const Checkitem& item)
{
    if (row < 0 || row > rowCount())
        return;
    beginInsertRows(QModelIndex(), row, row);
    // Only the address is kept, so the item must outlive its row. A `row` equal to the row count
    // appends.
    m_rows.insert(m_rows.begin() + row, &item);
    endInsertRows();
}

void ChecklistItemModel::changeItem(int row, const Checkitem& item)
{
    if (row < 0 || row >= rowCount())
        return;
    // The pointer is swapped even while changes are held, so reads give the new item at once; only
    // the signal waits.
    m_rows[std::size_t(row)] = &item;
    if (m_holding) {
        // -1 means no row yet. Changes to rows 5, 2 and 7 widen the range to 2 to 7, and the
        // untouched rows between are announced too.
        m_firstChanged = m_firstChanged < 0 ? row : std::min(m_firstChanged, row);
        m_lastChanged = std::max(m_lastChanged, row);
        return;
    }
    const QModelIndex changed = index(row);
    emit dataChanged(changed, changed);
}

void ChecklistItemModel::holdChanges()
{
    m_holding = true;
}

void ChecklistItemModel::releaseChanges()
{
    m_holding = false;
    const int first = m_firstChanged;
    const int last = std::min(m_lastChanged, rowCount() - 1);
    // Cleared before the signal, so a change made in answer to it is not mixed with this range.
    m_firstChanged = m_lastChanged = -1;
    if (first >= 0 && first <= last)
        emit dataChanged(index(first), index(last));
}

void ChecklistItemModel::removeItem(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.erase(m_rows.begin() + row);
    endRemoveRows();
}

void ChecklistItemModel::removeItems(int row, int count)
{
    if (row < 0 || count < 1 || row + count > rowCount())
        return;
    // The end here is inclusive, the one for erase is not: row 8 with count 2 announces 8 to 9 and
    // erases up to 10.
    beginRemoveRows(QModelIndex(), row, row + count - 1);
    m_rows.erase(m_rows.begin() + row, m_rows.begin() + row + count);
    endRemoveRows();
}

const Checkitem* ChecklistItemModel::itemAt(int row) const
{
    return row >= 0 && row < rowCount() ? m_rows[std::size_t(row)] : nullptr;
}

Qt::ItemFlags ChecklistItemModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return QAbstractListModel::flags(index) | Qt::ItemIsDragEnabled;
}

namespace {
const QString rowsMimeType = QStringLiteral("application/x-tallyrun-rows");
}

QStringList ChecklistItemModel::mimeTypes() const
{
    return {rowsMimeType};
}

QMimeData* ChecklistItemModel::mimeData(const QModelIndexList&) const
{
    // The rows are the selection's, which the drop reads; the data only says the drag is ours.
    auto* data = new QMimeData;
    m_dragged = QByteArray::number(QCoreApplication::applicationPid()) + ':' +
                QByteArray::number(quintptr(this)) + ':' + QByteArray::number(++m_drags);
    data->setData(rowsMimeType, m_dragged);
    return data;
}

bool ChecklistItemModel::isOwnDrag(const QMimeData* data) const
{
    // Data without this format yields an empty array, which would equal the stamp of a model that
    // has not begun a drag.
    return data && !m_dragged.isEmpty() && data->data(rowsMimeType) == m_dragged;
}

int ChecklistItemModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

QVariant ChecklistItemModel::data(const QModelIndex& index, int role) const
{
    const Checkitem* item = index.isValid() ? itemAt(index.row()) : nullptr;
    if (!item)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return challengeDisplayText(*item);
    case ResponseRole:
        return item->response;
    case KeyRole:
        return item->key;
    default:
        return {};
    }
}

QModelIndexList ChecklistItemModel::match(const QModelIndex& start, int role, const QVariant& value, int hits,
                                          Qt::MatchFlags flags) const
{
    // Only display searches are redirected; a caller naming another role gets that role.
    return QAbstractListModel::match(start, role == Qt::DisplayRole ? m_displaySearchRole : role, value, hits,
                                     flags);
}
