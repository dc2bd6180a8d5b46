#include "mainwindow/RowList.h"

#include "mainwindow/ChecklistItemModel.h"
#include "mainwindow/RowListAccessible.h"

#include <QAccessible>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Paints one role of the row, at one fixed height: a row whose text changes moves no other row.
class RowDelegate : public QStyledItemDelegate
{
public:
    explicit RowDelegate(RowList* list) : QStyledItemDelegate(list), m_list(*list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_list.rowHeight()};
    }

    QString text(const QModelIndex& index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.text;
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_list.textRole() != Qt::DisplayRole)
            option->text = index.data(m_list.textRole()).toString();
    }

private:
    const RowList& m_list;
};

} // namespace

RowList::RowList(int textRole, QWidget* parent) : QTableView(parent), m_textRole(textRole)
{
    installRowListAccessibility();
    // What shows between the rows and the frame is the rows' background.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setItemDelegate(new RowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows dragged within the lists move, or with Ctrl are copied, between the rows they pass;
    // the list scrolls near its edges.
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragDrop);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
    setDragDropOverwriteMode(false);
    setAutoScroll(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // What a list does: one line per row, Tab leaves the list.
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

QString RowList::rowText(int row) const
{
    return static_cast<const RowDelegate*>(itemDelegate())->text(model()->index(row, 0));
}

void RowList::fitRows(int rows)
{
    // At a scale of 150 % a pixel of the layout is a pixel and a half of the screen, and the
    // frame's bottom line falls into a screen pixel that the rows, painted after the frame, cover
    // wholly: one pixel under the rows, in the rows' colour, keeps the line in a pixel of its own.
    const qreal ratio = devicePixelRatioF();
    m_spare = std::floor(ratio) == ratio ? 0 : 1;
    m_rowHeight = std::max(1, (height() - 2 * frameWidth() - m_spare) / rows);
    resize(width(), 2 * frameWidth() + m_spare + rows * m_rowHeight);
    verticalHeader()->setDefaultSectionSize(m_rowHeight);
    updateGeometries();
}

void RowList::updateGeometries()
{
    // The table sets the margins for its headers, which are hidden.
    QTableView::updateGeometries();
    if (viewportMargins() != QMargins(0, 0, 0, m_spare))
        setViewportMargins(0, 0, 0, m_spare);
}

void RowList::keyboardSearch(const QString& search)
{
    auto* items = qobject_cast<ChecklistItemModel*>(model());
    if (items)
        items->setDisplaySearchRole(m_textRole);
    QTableView::keyboardSearch(search);
    if (items)
        items->setDisplaySearchRole(Qt::DisplayRole);
}

void RowList::keyPressEvent(QKeyEvent* event)
{
    // Shift with a move key extends the block of rows from where it began, in both lists alike:
    // the view that owns the one selection keeps where the block began.
    static constexpr std::pair<int, CursorAction> moves[] = {
        {Qt::Key_Up, MoveUp},   {Qt::Key_Down, MoveDown},     {Qt::Key_Home, MoveHome},
        {Qt::Key_End, MoveEnd}, {Qt::Key_PageUp, MovePageUp}, {Qt::Key_PageDown, MovePageDown}};
    if ((event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier && currentIndex().isValid()) {
        for (const auto& [key, action] : moves) {
            if (event->key() != key)
                continue;
            const QModelIndex target = moveCursor(action, Qt::NoModifier);
            if (target.isValid())
                emit extendTo(target.row());
            event->accept();
            return;
        }
    }
    // A move key alone leaves the one row it reaches selected, even where the row stays current.
    if (!(event->modifiers() & ~Qt::KeypadModifier) && currentIndex().isValid() &&
        std::any_of(std::begin(moves), std::end(moves),
                    [&](const auto& move) { return move.first == event->key(); })) {
        QTableView::keyPressEvent(event);
        if (currentIndex().isValid() && selectionModel()->selectedRows().size() > 1)
            selectionModel()->select(currentIndex(),
                                     QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !(event->modifiers() & ~Qt::KeypadModifier) && currentIndex().isValid()) {
        emit rowActivated(currentIndex().row());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void RowList::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && event->modifiers() == Qt::ShiftModifier && index.isValid() &&
        currentIndex().isValid()) {
        setFocus(Qt::MouseFocusReason);
        emit extendTo(index.row());
        event->accept();
        return;
    }
    m_pressInBlock = event->button() == Qt::LeftButton && !event->modifiers() && index.isValid() &&
                     selectionModel()->isSelected(index) && selectionModel()->selectedRows().size() > 1;
    QTableView::mousePressEvent(event);
}

void RowList::mouseReleaseEvent(QMouseEvent* event)
{
    QTableView::mouseReleaseEvent(event);
    if (!std::exchange(m_pressInBlock, false))
        return;
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && index.row() == currentIndex().row())
        selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

void RowList::startDrag(Qt::DropActions supportedActions)
{
    m_pressInBlock = false;
    QTableView::startDrag(supportedActions);
}

namespace {

bool ownDrag(const RowList& list, const QDropEvent& event)
{
    const auto* items = qobject_cast<const ChecklistItemModel*>(list.model());
    return items && items->isOwnDrag(event.mimeData());
}

} // namespace

// A drag of something else, a file among them, is left to the window.
void RowList::dragEnterEvent(QDragEnterEvent* event)
{
    if (!ownDrag(*this, *event)) {
        event->ignore();
        return;
    }
    QTableView::dragEnterEvent(event);
}

void RowList::dragMoveEvent(QDragMoveEvent* event)
{
    if (!ownDrag(*this, *event)) {
        event->ignore();
        return;
    }
    QTableView::dragMoveEvent(event);
}

void RowList::dropEvent(QDropEvent* event)
{
    if (!ownDrag(*this, *event)) {
        event->ignore();
        return;
    }
    const QModelIndex index = indexAt(event->position().toPoint());
    int row = model()->rowCount(rootIndex());
    if (index.isValid())
        row = index.row() + (event->position().toPoint().y() >= visualRect(index).center().y() ? 1 : 0);
    // Ctrl held copies, as the drag cursor shows.
    const bool copy = event->modifiers().testFlag(Qt::ControlModifier);
    // Taken as a copy: the drag itself removes no row, the document's edit moves them, once the
    // drag has ended.
    event->setDropAction(Qt::CopyAction);
    event->accept();
    stopAutoScroll();
    setState(NoState);
    viewport()->update();
    QMetaObject::invokeMethod(
        this, [this, row, copy] { emit rowsDropped(row, copy); }, Qt::QueuedConnection);
}

void RowList::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && index.isValid()) {
        emit rowActivated(index.row());
        event->accept();
        return;
    }
    QTableView::mouseDoubleClickEvent(event);
}

// A row stays selected until another one is picked: a click below the last row or a Ctrl+click
// on the selected row would clear the selection, while the commands still follow the current row.
QItemSelectionModel::SelectionFlags RowList::selectionCommand(const QModelIndex& index,
                                                              const QEvent* event) const
{
    if (m_pressInBlock)
        return QItemSelectionModel::NoUpdate;
    const QItemSelectionModel::SelectionFlags command = QTableView::selectionCommand(index, event);
    if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect))
        return QItemSelectionModel::NoUpdate;
    return command;
}

// The keys move as in a list: Home and End go to the first and last row, where a table would go
// to the first and last column, and a page moves one row less than the list shows, so that the
// row left stays in view.
QModelIndex RowList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex current = currentIndex();
    if ((cursorAction == MovePageDown || cursorAction == MovePageUp) && current.isValid()) {
        const int step = std::max(1, viewport()->height() / m_rowHeight - 1);
        const int last = model()->rowCount(rootIndex()) - 1;
        const int row = std::clamp(current.row() + (cursorAction == MovePageDown ? step : -step), 0, last);
        return model()->index(row, 0, rootIndex());
    }
    if (cursorAction == MoveHome || cursorAction == MoveEnd)
        modifiers |= Qt::ControlModifier;
    return QTableView::moveCursor(cursorAction, modifiers);
}

// Screen readers are told of a row as a list tells them: by its row number, which is the index of
// its interface, and a focus only from the list that has the keyboard. QTableView numbers the
// cells of a table with headers, hidden or not, and would send a focus from the partner list too,
// which shares the one selection.
void RowList::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (QAccessible::isActive() && current.isValid() && hasFocus()) {
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(current.row());
        QAccessible::updateAccessibility(&event);
    }
    QAbstractItemView::currentChanged(current, previous);
}

void RowList::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    if (QAccessible::isActive()) {
        for (const auto& [indexes, type] : {std::pair{selected.indexes(), QAccessible::SelectionAdd},
                                            std::pair{deselected.indexes(), QAccessible::SelectionRemove}}) {
            // A row that is gone by now has no interface to name.
            if (indexes.isEmpty() || indexes.first().row() >= model()->rowCount(rootIndex()))
                continue;
            QAccessibleEvent event(this, type);
            event.setChild(indexes.first().row());
            QAccessible::updateAccessibility(&event);
        }
    }
    QAbstractItemView::selectionChanged(selected, deselected);
}
