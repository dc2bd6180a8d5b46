#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <vector>

struct Checkitem;
struct Checklist;

// The check items of the checklist on show, one row per item in zorder order, read straight
// from the document: the lists show the items themselves, so a change touches only its rows.
// Each list shows one column of it. Whoever changes the checklist tells the model which rows
// changed, row by row.
class ChecklistItemModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column {
        // The challenge as the Challenges list shows it.
        ChallengeColumn,
        ResponseColumn,
        ColumnCount,
    };
    enum Role {
        KeyRole = Qt::UserRole + 1,
    };

    explicit ChecklistItemModel(QObject* parent = nullptr);

    static QString challengeDisplayText(const Checkitem& item);

    // Shows the items of the checklist (none for a null one or one without items).
    void setChecklist(const Checklist* checklist);
    const Checklist* checklist() const { return m_checklist; }

    // The rows follow the checklist: the item now at `row` was inserted, changed or moved
    // there from `from`, after the document made the change. A removal comes before the item
    // leaves the document: the lists may still read it while they let go of its row. A row
    // outside the rows changes nothing.
    void insertItem(int row, const Checkitem& item);
    void changeItem(int row, const Checkitem& item);
    void removeItem(int row);
    void moveItem(int from, int row);
    // The texts of every row may have changed.
    void changeAllItems();

    const Checkitem* itemAt(int row) const;
    QString keyAt(int row) const;
    QStringList keys() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    void rowsChanged(int first, int last);

    const Checklist* m_checklist = nullptr;
    std::vector<const Checkitem*> m_rows;
};
