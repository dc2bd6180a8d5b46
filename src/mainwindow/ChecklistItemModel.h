#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QStringList>

#include <vector>

struct Checkitem;
struct Checklist;

// The check items of the checklist on show, one row per item in zorder order, read straight
// from the document: the lists show the items themselves, so a change touches only its rows.
// Whoever changes the checklist tells the model which rows changed, row by row.
class ChecklistItemModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role {
        // Qt::DisplayRole is the challenge as the Challenges list shows it.
        ResponseRole = Qt::UserRole + 1,
        KeyRole,
    };

    explicit ChecklistItemModel(QObject* parent = nullptr);

    static QString challengeDisplayText(const Checkitem& item);

    // Shows the items of the checklist (none for a null one or one without items).
    void setChecklist(const Checklist* checklist);
    const Checklist* checklist() const { return m_checklist; }

    // The rows follow the checklist: the item now at `row` was inserted there or changed, after
    // the document made the change. A removal comes before the item is destroyed: the lists may
    // still read it while they let go of its row. A row outside the rows changes nothing.
    void insertItem(int row, const Checkitem& item);
    void changeItem(int row, const Checkitem& item);
    void removeItem(int row);
    // Between these two, changed rows are told to the lists once, as one range, at the end:
    // row by row, each repaints the lists.
    void holdChanges();
    void releaseChanges();
    // The `count` rows from `row` on, in one removal.
    void removeItems(int row, int count);

    const Checkitem* itemAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    // Rows are dragged within the lists and dropped between rows, never onto one.
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    Qt::DropActions supportedDragActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    Qt::DropActions supportedDropActions() const override { return Qt::MoveAction | Qt::CopyAction; }
    QStringList mimeTypes() const override;
    // The data of a drag of these lists' rows; only the last one made is this model's own.
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool isOwnDrag(const QMimeData* data) const;
    QVariant data(const QModelIndex& index, int role) const override;
    // Type-ahead looks for the display text; a list that shows another role searches that one.
    QModelIndexList match(const QModelIndex& start, int role, const QVariant& value, int hits = 1,
                          Qt::MatchFlags flags = Qt::MatchFlags(Qt::MatchStartsWith |
                                                                Qt::MatchWrap)) const override;
    void setDisplaySearchRole(int role) { m_displaySearchRole = role; }

private:
    // Names the last drag this model began: this process, this model, its number.
    mutable QByteArray m_dragged;
    mutable quint64 m_drags = 0;
    const Checklist* m_checklist = nullptr;
    std::vector<const Checkitem*> m_rows;
    int m_displaySearchRole = Qt::DisplayRole;
    bool m_holding = false;
    int m_firstChanged = -1;
    int m_lastChanged = -1;
};
