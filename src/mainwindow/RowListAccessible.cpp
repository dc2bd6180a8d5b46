/*
 * Presents a RowList to screen readers as a list whose children are its rows, each named by the
 * text the list shows. Qt asks the factory for an interface, and the list interface makes one for
 * a row the first time that row is asked for, keeping its registered id by row number. A row
 * interface holds just the list and the number and reads the rest from the list at each call. When
 * the model is replaced or reports changed rows, all row interfaces are dropped, since their
 * numbers may then mean other rows.
 */
#include "mainwindow/RowListAccessible.h"

#include "mainwindow/RowList.h"

#include <QAccessibleWidget>
#include <QHash>
#include <QItemSelectionModel>
#include <QPointer>

namespace {

class RowAccessible : public QAccessibleInterface
{
public:
    RowAccessible(RowList* list, int row) : m_list(list), m_row(row) {}

    bool isValid() const override
    {
        // False once the list is gone or has fewer rows: with 3 rows, number 3 is already out.
        return m_list && m_list->model() && m_row < m_list->model()->rowCount(m_list->rootIndex());
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_list ? m_list->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        // Qt hands back the interface it has cached for the list, which is what lets indexOfChild
        // compare the parent with itself.
        return QAccessible::queryAccessibleInterface(m_list.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_list->rowText(m_row) : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!isValid())
            return {};
        // visualRect is in viewport coordinates, so the viewport, not the list, maps it to the
        // screen.
        const QRect r = m_list->visualRect(index());
        return {m_list->viewport()->mapToGlobal(r.topLeft()), r.size()};
    }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const QModelIndex i = index();
        s.selectable = true;
        s.focusable = true;
        s.selected = m_list->selectionModel() && m_list->selectionModel()->isSelected(i);
        s.focused = m_list->hasFocus() && m_list->currentIndex() == i;
        // A row scrolled out of view stays a child and is only marked invisible.
        if (!m_list->viewport()->rect().intersects(m_list->visualRect(i)))
            s.invisible = true;
        return s;
    }

    int row() const { return m_row; }

private:
    // Dereferences list and model unchecked, so callers test isValid first.
    QModelIndex index() const { return m_list->model()->index(m_row, 0, m_list->rootIndex()); }

    QPointer<RowList> m_list;
    int m_row;
};

class RowListAccessible : public QAccessibleWidget
{
public:
    explicit RowListAccessible(RowList* list) : QAccessibleWidget(list, QAccessible::List) {}
    ~RowListAccessible() override
    {
        // The connections belong to the list and their lambda holds this object, so they must end
        // with it.
        for (const QMetaObject::Connection& c : std::as_const(m_connections))
            QObject::disconnect(c);
        dropRows();
    }

    int childCount() const override
    {
        // Goes through watchedModel so that a replaced model drops the old rows before any are
        // counted or looked up.
        const QAbstractItemModel* model = watchedModel();
        return model ? model->rowCount(list()->rootIndex()) : 0;
    }

    // Qt's view names the row of a focus or selection event by its row number.
    QAccessibleInterface* child(int row) const override
    {
        // The childCount call also brings m_rows up to date, so it has to come before the lookup
        // below.
        if (row < 0 || row >= childCount())
            return nullptr;
        const auto found = m_rows.constFind(row);
        if (found != m_rows.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto* cell = new RowAccessible(list(), row);
        // Registering hands the interface to Qt's cache, which owns it from here; dropRows deletes
        // it by its id.
        m_rows.insert(row, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child && child->role() == QAccessible::ListItem && child->parent() == this) {
            const int row = static_cast<const RowAccessible*>(child)->row();
            // The role and parent tests come before the cast, and the id test accepts just the
            // interface now held for that row.
            if (m_rows.value(row) == QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child)))
                return row;
        }
        return QAccessibleWidget::indexOfChild(child);
    }

    QAccessibleInterface* focusChild() const override
    {
        const QModelIndex current = list()->currentIndex();
        if (list()->hasFocus() && current.isValid())
            return child(current.row());
        return QAccessibleWidget::focusChild();
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        const QPoint local = list()->viewport()->mapFromGlobal(QPoint(x, y));
        // A point below the last row gives an invalid index and so no child.
        const QModelIndex index = list()->indexAt(local);
        return index.isValid() ? child(index.row()) : nullptr;
    }

private:
    RowList* list() const { return static_cast<RowList*>(widget()); }

    // A row interface stands for a row number, so any change to the rows drops them all.
    const QAbstractItemModel* watchedModel() const
    {
        QAbstractItemModel* model = list()->model();
        // Connects lazily, at the first query and again after the view gets another model.
        if (model != m_model) {
            dropRows();
            for (const QMetaObject::Connection& c : std::as_const(m_connections))
                QObject::disconnect(c);
            m_connections.clear();
            m_model = model;
            if (model) {
                auto drop = [this] { dropRows(); };
                m_connections = {
                    QObject::connect(model, &QAbstractItemModel::rowsInserted, list(), drop),
                    QObject::connect(model, &QAbstractItemModel::rowsRemoved, list(), drop),
                    QObject::connect(model, &QAbstractItemModel::rowsMoved, list(), drop),
                    QObject::connect(model, &QAbstractItemModel::modelReset, list(), drop),
                    QObject::connect(model, &QAbstractItemModel::layoutChanged, list(), drop),
                };
            }
        }
        return model;
    }

    void dropRows() const
    {
        // The ids are copied and the table emptied first, so m_rows never names an interface
        // already deleted.
        const auto ids = m_rows.values();
        m_rows.clear();
        for (QAccessible::Id id : ids)
            QAccessible::deleteAccessibleInterface(id);
    }

    // Becomes null when the model is deleted, so a new model at the same address still counts as a
    // change.
    mutable QPointer<QAbstractItemModel> m_model;
    mutable QList<QMetaObject::Connection> m_connections;
    mutable QHash<int, QAccessible::Id> m_rows;
};

QAccessibleInterface* rowListFactory(const QString& className, QObject* object)
{
    if (className == QLatin1String("RowList"))
        if (auto* list = qobject_cast<RowList*>(object))
            return new RowListAccessible(list);
    // Null lets Qt try its other factories for widgets of other classes.
    return nullptr;
}

} // namespace

void installRowListAccessibility()
{
    // The static initializer runs once, so calling this again installs no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(rowListFactory);
        return true;
    }();
    (void)installed;
}
