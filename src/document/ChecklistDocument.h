#pragma once

#include "model/Checklists.h"
#include "model/Prologue.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// What the check item dialog edits of an item: everything but its key and its place.
struct CheckitemValues
{
    QString challenge;
    QString response;
    QString sound;
    QString notes;
    CheckitemKind kind = CheckitemKind::CR;

    bool operator==(const CheckitemValues&) const = default;
};

// What the name dialog edits of a checklist.
struct ChecklistValues
{
    QString name;
    QString sound;
    bool separator = false;

    bool operator==(const ChecklistValues&) const = default;
};

// One check item by the positions of its checklist in the document and of the item in the
// checklist.
struct ItemRef
{
    Position checklist;
    Position item;

    bool operator==(const ItemRef&) const = default;
};

bool sameAuthor(const Prologue& a, const Prologue& b);

// The open document: the aircraft, its author block, its checklists with their items, where it
// belongs (its name, its file, read-only) and whether it changed since it was saved. Nothing changes it but
// the edit operations below; each keeps the document's rules (item keys, zorder exactly 0..Count-1, links,
// the limits of a file) and announces what it changed, so that views follow it instead of being patched.
// Checklists and items are named by their 1-based position in their collection; rows in the signals are
// zorders, the places where a view shows them.
class ChecklistDocument : public QObject
{
    Q_OBJECT
public:
    explicit ChecklistDocument(QObject* parent = nullptr);
    ~ChecklistDocument() override;

    // Replaces the whole document, as New, Open and Import do; null leaves none. Where the
    // document belongs stays as it is. The old checklists last until the views have heard of the
    // new ones.
    void reset(std::unique_ptr<Checklists> checklists, const Prologue& prologue, bool dirty);

    bool isLoaded() const { return m_checklists != nullptr; }
    // Only while a document is loaded.
    const Checklists& checklists() const { return *m_checklists; }
    const QString& aircraft() const { return m_checklists->aircraft; }
    const Prologue& prologue() const { return m_prologue; }

    bool dirty() const { return m_dirty; }
    void setDirty(bool dirty);

    // "Aircraft n" until the document belongs to a file, then the file's name; empty while no
    // document is open.
    const QString& title() const { return m_title; }
    // The file the document belongs to; empty until it is opened from one or saved.
    const QString& filePath() const { return m_filePath; }
    // Opened read-only: Save asks for another file.
    bool isReadOnly() const { return m_readOnly; }
    // The documents made by New or Import during this run; never goes down.
    int untitledCount() const { return m_untitledCount; }
    // The document belongs to the file at `path` (full), and is named by the file's name.
    void setFile(const QString& path, bool readOnly);
    // The document is the next one of the run that belongs to no file.
    void nameUntitled();
    // The document is where a recovery copy of it says it belonged: its file (empty for none), the
    // title it had and read-only or not. The run's untitled count stays.
    void restoreFile(const QString& path, const QString& title, bool readOnly);
    // Leaves no document open, with no name and no file, as Close does.
    void close();
    // Why an export may not write to `path`, or empty: the document's own file, however the path
    // reaches it, would hold another format while the window shows the checklists saved there.
    QString exportRefusal(const QString& path) const;

    CheckitemValues itemValues(int checklist, int item) const;
    ChecklistValues checklistValues(int checklist) const;
    // The positions of the checklists in display order.
    QList<int> displayOrder() const;

    bool canAddItem(int checklist) const { return canAddItems(checklist, 1); }
    // Whether the checklist can take `count` more items and stay within what a file can hold.
    bool canAddItems(int checklist, qsizetype count) const;
    bool canAddChecklist() const;
    // Whether `neighbour` is shown right above or below `item`.
    bool areNeighbours(int checklist, int item, int neighbour) const;
    // Whether `order` lists the positions of the checklists, each once, in an order other than
    // the present display order.
    bool isNewOrder(const QList<int>& order) const;
    // The first link to `name`, checklists and their items in collection order; none is {}.
    ItemRef firstLinkTo(const QString& name) const;
    QList<ItemRef> linksTo(const QString& name) const;
    // The links that giving the checklist `name` carries along: none when it keeps its name.
    QList<ItemRef> linksCarriedBy(int checklist, const QString& name) const;

    // Appends an item, shown last, with a key no item of the checklist has; its position, or 0
    // when the checklist holds all the items a file can hold.
    int addItem(int checklist, const CheckitemValues& values);
    // False when the values are the item's own: nothing changes.
    bool editItem(int checklist, int item, const CheckitemValues& values);
    // Exchanges the item's texts with those of `values`, whose kind must be the item's: a change
    // and its undo alike, without a copy of a text.
    void exchangeItemTexts(int checklist, int item, CheckitemValues& values);
    // Bracket a run of itemChanged signals: a view may show all those rows at the end at once
    // rather than row by row.
    void beginItemChanges() { emit itemChangesBegun(); }
    void endItemChanges() { emit itemChangesEnded(); }
    // Takes the item out and closes the gap in the zorders; the item is handed over.
    std::unique_ptr<Checkitem> removeItem(int checklist, int item);
    // Puts a removed item back at its position and its zorder, which must be free.
    void insertItem(int checklist, int position, std::unique_ptr<Checkitem> item);
    // Takes the empty item collection away again: undoing the first item added to a checklist
    // made without one gives it back as it was.
    void dropEmptyItems(int checklist);
    // Appends the items, shown last in the order given, with the keys adding them one by one
    // would give; the number added, or 0 when the checklist cannot hold them all.
    int addItems(int checklist, const QList<CheckitemValues>& values);
    // Puts items taken with takeLastItems back after the others, as they were.
    void appendItems(int checklist, std::vector<std::unique_ptr<Checkitem>> items);
    // Takes the `count` items added last, which are the ones shown last, out together.
    std::vector<std::unique_ptr<Checkitem>> takeLastItems(int checklist, int count);
    // Adds the items with new keys after the others of the collection, shown from row `row` on in
    // the order given, the rows from there on moving down; the number added, or 0 when the
    // checklist cannot hold them all.
    int insertItems(int checklist, DisplayRow row, const QList<CheckitemValues>& values);
    // An item taken out of a checklist, with the position it had.
    using TakenItem = Checkitems::Taken;
    // Takes out the `count` items shown from `row` on together and closes the gap; handed over
    // in ascending order of position.
    std::vector<TakenItem> takeItems(int checklist, DisplayRow row, int count);
    // Puts items taken with takeItems back at their positions and zorders.
    void putBackItems(int checklist, std::vector<TakenItem> items);
    // Shows the `count` items shown from `row` on from row `to` on, in their order, the rows
    // between moving over to make room; false, and nothing changes, when they would not move.
    bool moveItems(int checklist, DisplayRow row, int count, DisplayRow to);
    // Swaps the places of two neighbours; false when they are not neighbours.
    bool moveItem(int checklist, int item, int neighbour);

    // Appends a checklist without items, shown last; its position, or 0 when the document holds
    // all the checklists a file can hold.
    int addChecklist(const ChecklistValues& values);
    // Null, and nothing changes, while a link names the checklist.
    std::unique_ptr<Checklist> removeChecklist(int checklist);
    // Takes the checklist out whatever names it, and closes the gap in the zorders.
    std::unique_ptr<Checklist> takeChecklist(int checklist);
    // Puts a taken checklist back at its position and its zorder, which must be free.
    void insertChecklist(int position, std::unique_ptr<Checklist> checklist);
    // A new name carries every link to the old one along. False when nothing changes.
    bool editChecklist(int checklist, const ChecklistValues& values);
    // Sets the values and points `links` (links to the present name, as linksTo gave them) at
    // the new name, so that undoing a rename carries back exactly the links it carried.
    void setChecklist(int checklist, const ChecklistValues& values, const QList<ItemRef>& links);
    // Shows the checklists in `order`, positions in display order; false, and nothing changes,
    // unless isNewOrder.
    bool reorderChecklists(const QList<int>& order);

    bool renameAircraft(const QString& name);
    bool editAuthor(const Prologue& prologue);

signals:
    void documentReset();
    void dirtyChanged(bool dirty);
    // The title, the file or the read-only flag was set.
    void fileChanged();
    void itemInserted(const Checklist* checklist, DisplayRow row, const Checkitem* item);
    // Sent while the item still exists, though no longer in the checklist.
    void itemRemoved(const Checklist* checklist, DisplayRow row);
    // The `count` items shown from `row` on went out together; sent while they
    // still exist. A view drops their rows at once: one row at a time costs a pass over them all.
    void itemsRemoved(const Checklist* checklist, DisplayRow row, int count);
    void itemChanged(const Checklist* checklist, DisplayRow row, const Checkitem* item);
    void itemChangesBegun();
    void itemChangesEnded();
    // The items of rows `from` and `to` swapped places.
    void itemMoved(const Checklist* checklist, DisplayRow from, DisplayRow to);
    // The `count` items shown from row `from` on are shown from `to` on, the rows between moved
    // over to make room.
    void itemsMoved(const Checklist* checklist, DisplayRow from, int count, DisplayRow to);
    void checklistAdded(const Checklist* checklist, DisplayRow row);
    // Sent while the checklist still exists, though no longer in the document.
    void checklistRemoved(const Checklist* checklist, DisplayRow row);
    void checklistRenamed(const Checklist* checklist, DisplayRow row, const QString& oldName);
    // The sound or the separator changed.
    void checklistChanged(const Checklist* checklist, DisplayRow row);
    void checklistsReordered();
    void aircraftChanged(const QString& name);
    void authorChanged();

private:
    Checklist& checklistAt(int checklist) { return m_checklists->Item(checklist); }
    Checkitem& itemAt(int checklist, int item) { return m_checklists->Item(checklist).items->Item(item); }
    const Checkitem& itemAt(int checklist, int item) const
    {
        return m_checklists->Item(checklist).items->Item(item);
    }

    std::unique_ptr<Checklists> m_checklists;
    Prologue m_prologue;
    bool m_dirty = false;
    QString m_title;
    QString m_filePath;
    bool m_readOnly = false;
    int m_untitledCount = 0;
};
