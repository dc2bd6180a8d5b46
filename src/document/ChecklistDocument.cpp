/*
 * Carries out the edits of an open checklist document and keeps its display numbering without
 * gaps. Elements have two orders: a 1-based position in their collection, by which the methods
 * address them, and a 0-based zorder, the row where they are shown. Inserting and taking out shift
 * the zorders behind the place, while moving and reordering rewrite zorders and leave positions
 * alone. Several operations form pairs for undo: one hands over ownership of what it took out, the
 * other puts it back using the zorder it still carries. Nearly everything here needs loaded
 * checklists, since the pointer to them is followed without a test.
 */
#include "document/ChecklistDocument.h"

#include "model/Limits.h"
#include "model/Lookups.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <utility>

namespace {

// Moves every element shown at `from` or later by `step` places.
template <class Collection> void shiftZorders(Collection& collection, int from, int step)
{
    // Zorders 0,1,2,3 with `from` 2 and `step` +1 become 0,1,3,4, which leaves row 2 free. Callers
    // run this while the element coming or going is outside the collection, so its own zorder is
    // not shifted.
    for (auto& element : collection)
        if (element->zorder >= from)
            element->zorder = static_cast<qint16>(element->zorder + step);
}

// The order must match the fields of CheckitemValues: four of them are strings, so two exchanged
// by mistake would still compile.
CheckitemValues valuesOf(const Checkitem& item)
{
    return {item.challenge, item.response, item.sound, item.notes, item.kind};
}

} // namespace

bool sameAuthor(const Prologue& a, const Prologue& b)
{
    // These three fields alone decide whether editAuthor sees a change.
    return a.Author == b.Author && a.eMail == b.eMail && a.Description == b.Description;
}

ChecklistDocument::ChecklistDocument(QObject* parent) : QObject(parent) {}

ChecklistDocument::~ChecklistDocument() = default;

void ChecklistDocument::reset(std::unique_ptr<Checklists> checklists, const Prologue& prologue, bool dirty)
{
    // The local owns the old checklists until the function returns, after the directly connected
    // slots of documentReset have run, so pointers a view still holds into them stay valid that
    // long.
    const std::unique_ptr<Checklists> old = std::exchange(m_checklists, std::move(checklists));
    m_prologue = prologue;
    // A slot of dirtyChanged runs before documentReset is sent, but already finds the new
    // checklists and prologue in place.
    setDirty(dirty);
    emit documentReset();
}

void ChecklistDocument::setDirty(bool dirty)
{
    // The edits call this each time they change something; only a real switch of the flag is
    // announced.
    if (dirty == m_dirty)
        return;
    m_dirty = dirty;
    emit dirtyChanged(dirty);
}

void ChecklistDocument::setFile(const QString& path, bool readOnly)
{
    m_filePath = path;
    m_title = QFileInfo(path).fileName();
    m_readOnly = readOnly;
    emit fileChanged();
}

void ChecklistDocument::nameUntitled()
{
    // Raised before use, so the first title is "Aircraft 1". Closing a document or giving it a
    // file leaves the count alone, so no number comes twice.
    ++m_untitledCount;
    m_title = QStringLiteral("Aircraft %1").arg(m_untitledCount);
    m_filePath.clear();
    m_readOnly = false;
    emit fileChanged();
}

void ChecklistDocument::restoreFile(const QString& path, const QString& title, bool readOnly)
{
    m_filePath = path;
    m_title = title;
    m_readOnly = readOnly;
    emit fileChanged();
}

void ChecklistDocument::close()
{
    // reset leaves the title and the file as they are, so they are cleared here. Slots of
    // fileChanged run before the reset and still find the old checklists loaded.
    m_title.clear();
    m_filePath.clear();
    m_readOnly = false;
    emit fileChanged();
    reset(nullptr, Prologue(), false);
}

QString ChecklistDocument::exportRefusal(const QString& path) const
{
    if (m_filePath.isEmpty())
        return QString();
    const QString own = QFileInfo(m_filePath).canonicalFilePath();
    // canonicalFilePath resolves links and ".." and is empty for a file that does not exist.
    // Without the test for empty, a vanished own file and a new export target would both give an
    // empty path and count as the same file.
    if (own.isEmpty() || QFileInfo(path).canonicalFilePath() != own)
        return QString();
    return QStringLiteral("\"%1\" is the open document's own file: exporting to it would replace the "
                          "checklists saved there. Choose another file.")
        .arg(QDir::toNativeSeparators(path));
}

CheckitemValues ChecklistDocument::itemValues(int checklist, int item) const
{
    return valuesOf(itemAt(checklist, item));
}

ChecklistValues ChecklistDocument::checklistValues(int checklist) const
{
    const Checklist& c = m_checklists->Item(checklist);
    return {c.key, c.sound, c.separator};
}

QList<int> ChecklistDocument::displayOrder() const
{
    // Inverts the mapping from position to row: positions 1,2,3 with zorders 2,0,1 give {2,3,1}.
    // This relies on the zorders being exactly 0 to Count-1, each once; another value would index
    // outside the list or leave a 0, which is no position.
    QList<int> order(m_checklists->Count(), 0);
    for (int i = 1; i <= m_checklists->Count(); ++i)
        order[m_checklists->Item(i).zorder] = i;
    return order;
}

bool ChecklistDocument::canAddItems(int checklist, qsizetype count) const
{
    // Compares with the room left instead of adding to the count, so a huge `count` cannot
    // overflow. Filling the checklist exactly is allowed.
    return count <= maxElementCount - m_checklists->Item(checklist).itemCount();
}

bool ChecklistDocument::canAddChecklist() const
{
    return m_checklists->Count() < maxElementCount;
}

bool ChecklistDocument::areNeighbours(int checklist, int item, int neighbour) const
{
    // Compares rows, not positions, as the two orders can differ. An item is not its own
    // neighbour, since the difference is then 0.
    return std::abs(itemAt(checklist, item).zorder - itemAt(checklist, neighbour).zorder) == 1;
}

ItemRef ChecklistDocument::firstLinkTo(const QString& name) const
{
    const QList<ItemRef> links = linksTo(name);
    return links.isEmpty() ? ItemRef{} : links.front();
}

QList<ItemRef> ChecklistDocument::linksTo(const QString& name) const
{
    QList<ItemRef> links;
    for (int c = 1; c <= m_checklists->Count(); ++c) {
        const Checklist& checklist = m_checklists->Item(c);
        for (int i = 1; i <= checklist.itemCount(); ++i) {
            // The item collection can be null, so it is followed only once itemCount has reported
            // an item.
            const Checkitem& item = checklist.items->Item(i);
            // A link holds the name of its target in its challenge, and the match is exact, case
            // included. Items of other kinds with the same text do not count.
            if (item.kind == CheckitemKind::Link && item.challenge == name)
                links.append({Position(c), Position(i)});
        }
    }
    return links;
}

QList<ItemRef> ChecklistDocument::linksCarriedBy(int checklist, const QString& name) const
{
    const QString& present = m_checklists->Item(checklist).key;
    return name != present ? linksTo(present) : QList<ItemRef>();
}

int ChecklistDocument::addItem(int checklist, const CheckitemValues& values)
{
    return addItems(checklist, {values}) ? checklistAt(checklist).itemCount() : 0;
}

bool ChecklistDocument::editItem(int checklist, int item, const CheckitemValues& values)
{
    Checkitem& edited = itemAt(checklist, item);
    // Leaves before anything is written, so confirming unchanged values does not mark the document
    // dirty.
    if (valuesOf(edited) == values)
        return false;
    edited.challenge = values.challenge;
    edited.response = values.response;
    edited.sound = values.sound;
    edited.notes = values.notes;
    edited.kind = values.kind;
    setDirty(true);
    emit itemChanged(&checklistAt(checklist), DisplayRow(edited.zorder), &edited);
    return true;
}

void ChecklistDocument::exchangeItemTexts(int checklist, int item, CheckitemValues& values)
{
    Checkitem& edited = itemAt(checklist, item);
    // The kind is not exchanged, so texts of another kind would end up under the wrong one.
    // Afterwards `values` holds the former texts, ready for the next exchange back.
    assert(edited.kind == values.kind);
    edited.challenge.swap(values.challenge);
    edited.response.swap(values.response);
    edited.sound.swap(values.sound);
    edited.notes.swap(values.notes);
    setDirty(true);
    emit itemChanged(&checklistAt(checklist), DisplayRow(edited.zorder), &edited);
}

std::unique_ptr<Checkitem> ChecklistDocument::removeItem(int checklist, int item)
{
    Checklist& holder = checklistAt(checklist);
    std::unique_ptr<Checkitem> removed = holder.items->take(item);
    // The item is already out and keeps its old zorder, which insertItem needs to put it back.
    // Removing row 1 of 0 to 3 turns rows 2 and 3 into 1 and 2.
    shiftZorders(*holder.items, removed->zorder + 1, -1);
    setDirty(true);
    emit itemRemoved(&holder, DisplayRow(removed->zorder));
    return removed;
}

void ChecklistDocument::insertItem(int checklist, int position, std::unique_ptr<Checkitem> item)
{
    Checklist& holder = checklistAt(checklist);
    Checkitems& items = holder.ensureItems();
    assert(item->zorder >= 0 && item->zorder <= items.Count() && items.Count() < maxElementCount);
    // Makes room before the insertion; done afterwards, it would push the new item along too. A
    // zorder equal to the count moves nothing and shows the item last.
    shiftZorders(items, item->zorder, +1);
    const Checkitem& inserted = items.insert(position, std::move(item));
    setDirty(true);
    emit itemInserted(&holder, DisplayRow(inserted.zorder), &inserted);
}

int ChecklistDocument::addItems(int checklist, const QList<CheckitemValues>& values)
{
    Checklist& holder = checklistAt(checklist);
    // Refuses before ensureItems runs, so a failed call does not leave a new empty collection
    // behind.
    if (values.isEmpty() || !canAddItems(checklist, values.size()))
        return 0;
    const QStringList keys = newItemKeys(holder.ensureItems(), static_cast<int>(values.size()));
    std::vector<std::unique_ptr<Checkitem>> items;
    items.reserve(std::size_t(values.size()));
    for (qsizetype i = 0; i < values.size(); ++i) {
        const CheckitemValues& each = values[i];
        // Nothing enters the collection until appendItems, so the count stands still during this
        // loop: three items added to four get zorders 4, 5 and 6.
        items.push_back(
            std::make_unique<Checkitem>(Checkitem{.key = keys[i],
                                                  .challenge = each.challenge,
                                                  .response = each.response,
                                                  .sound = each.sound,
                                                  .notes = each.notes,
                                                  .zorder = static_cast<qint16>(holder.items->Count() + i),
                                                  .kind = each.kind}));
    }
    appendItems(checklist, std::move(items));
    return static_cast<int>(values.size());
}

void ChecklistDocument::appendItems(int checklist, std::vector<std::unique_ptr<Checkitem>> items)
{
    Checklist& holder = checklistAt(checklist);
    Checkitems& collection = holder.ensureItems();
    assert(items.size() <= std::size_t(maxElementCount - collection.Count()));
    // Appended after every zorder in use, so no other item moves: one pass, not one per item.
    for (auto& item : items) {
        // The count grows with each insertion, so the items must arrive in ascending zorder,
        // starting at the present count.
        assert(item->zorder == collection.Count());
        const Checkitem& inserted = collection.insert(collection.Count() + 1, std::move(item));
        setDirty(true);
        emit itemInserted(&holder, DisplayRow(inserted.zorder), &inserted);
    }
}

int ChecklistDocument::insertItems(int checklist, DisplayRow row, const QList<CheckitemValues>& values)
{
    Checklist& holder = checklistAt(checklist);
    if (values.isEmpty() || !canAddItems(checklist, values.size()))
        return 0;
    Checkitems& collection = holder.ensureItems();
    // A row outside the checklist is not refused: a negative one means the top, one past the end
    // means after the last item.
    const int first = std::clamp(row.value(), 0, collection.Count());
    const int count = static_cast<int>(values.size());
    const QStringList keys = newItemKeys(collection, count);
    // With five items, `first` 2 and `count` 3, rows 2,3,4 become 5,6,7 and the new items take
    // 2,3,4.
    shiftZorders(collection, first, count);
    for (int i = 0; i < count; ++i) {
        const CheckitemValues& each = values[i];
        // Goes to the end of the collection whatever the row, so the positions of the present
        // items do not change.
        collection.insert(collection.Count() + 1,
                          std::make_unique<Checkitem>(Checkitem{.key = keys[i],
                                                                .challenge = each.challenge,
                                                                .response = each.response,
                                                                .sound = each.sound,
                                                                .notes = each.notes,
                                                                .zorder = static_cast<qint16>(first + i),
                                                                .kind = each.kind}));
    }
    setDirty(true);
    // Announced once all are in: a view reads the rows after them as they now are.
    for (int i = 0; i < count; ++i) {
        // The new items hold the last `count` positions: three new ones among eight are at 6, 7
        // and 8.
        const Checkitem& inserted = collection.Item(collection.Count() - count + 1 + i);
        emit itemInserted(&holder, DisplayRow(inserted.zorder), &inserted);
    }
    return count;
}

std::vector<ChecklistDocument::TakenItem> ChecklistDocument::takeItems(int checklist, DisplayRow row,
                                                                       int count)
{
    Checklist& holder = checklistAt(checklist);
    Checkitems& collection = *holder.items;
    const int first = row.value();
    assert(first >= 0 && count >= 1 && first + count <= collection.Count());
    // One pass takes the block and closes the gap behind it.
    std::vector<TakenItem> taken = collection.takeIf([first, count](Checkitem& item) {
        // The test renumbers as it selects, so it must see each item just once. With `first` 1 and
        // `count` 2, rows 3 and 4 become 1 and 2, while rows 1 and 2 are taken with their zorders
        // unchanged for putBackItems.
        if (item.zorder >= first + count)
            item.zorder = static_cast<qint16>(item.zorder - count);
        else if (item.zorder >= first)
            return true;
        return false;
    });
    setDirty(true);
    emit itemsRemoved(&holder, row, count);
    return taken;
}

void ChecklistDocument::putBackItems(int checklist, std::vector<TakenItem> items)
{
    Checklist& holder = checklistAt(checklist);
    Checkitems& collection = holder.ensureItems();
    if (items.empty())
        return;
    // The items come in order of position, which need not be the order shown, so the top row has
    // to be searched for.
    int first = items.front().element->zorder;
    for (const TakenItem& each : items)
        first = std::min<int>(first, each.element->zorder);
    const int count = static_cast<int>(items.size());
    shiftZorders(collection, first, count);
    // Sorts the items by row, so that the signals go out from the top down: zorders 5,3,4 fill
    // places 2,0,1. The plain pointers are collected before ownership moves to the collection.
    std::vector<const Checkitem*> shown(items.size());
    for (const TakenItem& each : items)
        shown[std::size_t(each.element->zorder - first)] = each.element.get();
    collection.putBack(std::move(items));
    setDirty(true);
    for (const Checkitem* inserted : shown)
        emit itemInserted(&holder, DisplayRow(inserted->zorder), inserted);
}

std::vector<std::unique_ptr<Checkitem>> ChecklistDocument::takeLastItems(int checklist, int count)
{
    Checklist& holder = checklistAt(checklist);
    std::vector<std::unique_ptr<Checkitem>> taken(static_cast<std::size_t>(count));
    // Takes from the end but fills the vector backwards, which leaves it in the ascending order
    // appendItems asks for.
    for (int i = count - 1; i >= 0; --i) {
        taken[std::size_t(i)] = holder.items->take(holder.items->Count());
        assert(taken[std::size_t(i)]->zorder == holder.items->Count());
    }
    setDirty(true);
    // The count after the removal is the first row that went: two items taken from seven leave
    // five, so rows 5 and 6 are gone.
    emit itemsRemoved(&holder, DisplayRow(holder.items->Count()), count);
    return taken;
}

void ChecklistDocument::dropEmptyItems(int checklist)
{
    Checklist& holder = checklistAt(checklist);
    assert(holder.itemCount() == 0);
    // The pointer is null from here on; the methods that add items call ensureItems before they
    // use it.
    holder.items.reset();
}

bool ChecklistDocument::moveItem(int checklist, int item, int neighbour)
{
    if (!areNeighbours(checklist, item, neighbour))
        return false;
    Checkitem& moving = itemAt(checklist, item);
    Checkitem& other = itemAt(checklist, neighbour);
    // Kept because the swap overwrites it, and the signal needs both rows. Positions stay as they
    // were.
    const int from = moving.zorder;
    std::swap(moving.zorder, other.zorder);
    setDirty(true);
    emit itemMoved(&checklistAt(checklist), DisplayRow(from), DisplayRow(moving.zorder));
    return true;
}

bool ChecklistDocument::moveItems(int checklist, DisplayRow row, int count, DisplayRow to)
{
    Checklist& holder = checklistAt(checklist);
    const int total = holder.itemCount();
    const int from = row.value();
    const int into = to.value();
    // `to` is the first row of the block after the move, so the whole block must fit from there:
    // two of six rows can go to row 4 at most.
    if (count < 1 || from < 0 || into < 0 || from + count > total || into + count > total || from == into)
        return false;
    // Only the rows from the first that moves to the last that moves change their zorder.
    const int low = std::min(from, into);
    // The end is exclusive. Moving two rows from 1 to 3 gives the range 1 to 4: rows 1,2 become
    // 3,4, rows 3,4 become 1,2, and the others stay.
    const int high = std::max(from, into) + count;
    for (auto& item : *holder.items) {
        const int zorder = item->zorder;
        if (zorder < low || zorder >= high)
            continue;
        int moved;
        if (zorder >= from && zorder < from + count)
            moved = zorder - from + into;
        else if (into > from)
            moved = zorder - count; // a row below the block moves up over it
        else
            moved = zorder + count; // a row above the block moves down under it
        item->zorder = static_cast<qint16>(moved);
    }
    setDirty(true);
    emit itemsMoved(&holder, row, count, to);
    return true;
}

int ChecklistDocument::addChecklist(const ChecklistValues& values)
{
    if (!canAddChecklist())
        return 0;
    auto checklist = std::make_unique<Checklist>();
    checklist->key = values.name;
    checklist->sound = values.sound;
    checklist->separator = values.separator;
    checklist->zorder = static_cast<qint16>(m_checklists->Count());
    insertChecklist(m_checklists->Count() + 1, std::move(checklist));
    return m_checklists->Count();
}

std::unique_ptr<Checklist> ChecklistDocument::removeChecklist(int checklist)
{
    // The search covers the whole document, so a link inside the checklist to itself also blocks
    // the removal.
    if (!firstLinkTo(checklistAt(checklist).key).checklist.isNone())
        return nullptr;
    return takeChecklist(checklist);
}

std::unique_ptr<Checklist> ChecklistDocument::takeChecklist(int checklist)
{
    std::unique_ptr<Checklist> taken = m_checklists->take(checklist);
    shiftZorders(*m_checklists, taken->zorder + 1, -1);
    setDirty(true);
    emit checklistRemoved(taken.get(), DisplayRow(taken->zorder));
    return taken;
}

void ChecklistDocument::insertChecklist(int position, std::unique_ptr<Checklist> checklist)
{
    assert(checklist->zorder >= 0 && checklist->zorder <= m_checklists->Count() &&
           m_checklists->Count() < maxElementCount);
    shiftZorders(*m_checklists, checklist->zorder, +1);
    const Checklist& inserted = m_checklists->insert(position, std::move(checklist));
    setDirty(true);
    emit checklistAdded(&inserted, DisplayRow(inserted.zorder));
}

bool ChecklistDocument::editChecklist(int checklist, const ChecklistValues& values)
{
    if (checklistValues(checklist) == values)
        return false;
    // The links are looked up while they still carry the old name.
    setChecklist(checklist, values, linksCarriedBy(checklist, values.name));
    return true;
}

void ChecklistDocument::setChecklist(int checklist, const ChecklistValues& values,
                                     const QList<ItemRef>& links)
{
    Checklist& edited = checklistAt(checklist);
    // A copy, because the key is overwritten below while the old name is still needed for the
    // comparison and the signal.
    const ChecklistValues present = checklistValues(checklist);
    for (const ItemRef& link : links) {
        Checkitem& item = m_checklists->Item(link.checklist).items->Item(link.item);
        assert(item.kind == CheckitemKind::Link && item.challenge == present.name);
        item.challenge = values.name;
        emit itemChanged(&m_checklists->Item(link.checklist), DisplayRow(item.zorder), &item);
    }
    edited.key = values.name;
    edited.sound = values.sound;
    edited.separator = values.separator;
    setDirty(true);
    // Both signals, one or neither can follow. Equal values still mark the document dirty here;
    // editChecklist filters them out beforehand.
    if (values.name != present.name)
        emit checklistRenamed(&edited, DisplayRow(edited.zorder), present.name);
    if (values.sound != present.sound || values.separator != present.separator)
        emit checklistChanged(&edited, DisplayRow(edited.zorder));
}

bool ChecklistDocument::isNewOrder(const QList<int>& order) const
{
    const int count = m_checklists->Count();
    if (order.size() != count || order == displayOrder())
        return false;
    // The list has the right length, so if every entry is in range and none repeats, none is
    // missing. For three checklists, {1,1,3} fails at the second 1.
    QList<bool> seen(count, false);
    for (const int position : order) {
        if (position < 1 || position > count || seen[position - 1])
            return false;
        seen[position - 1] = true;
    }
    return true;
}

bool ChecklistDocument::reorderChecklists(const QList<int>& order)
{
    if (!isNewOrder(order))
        return false;
    // The index is the row and the entry the position: {3,1,2} shows position 3 in row 0. Zorders
    // can repeat during the loop, so the signal waits until all are set.
    for (int z = 0; z < order.size(); ++z)
        m_checklists->Item(order[z]).zorder = static_cast<qint16>(z);
    setDirty(true);
    emit checklistsReordered();
    return true;
}

bool ChecklistDocument::renameAircraft(const QString& name)
{
    if (name == m_checklists->aircraft)
        return false;
    m_checklists->aircraft = name;
    setDirty(true);
    emit aircraftChanged(name);
    return true;
}

bool ChecklistDocument::editAuthor(const Prologue& prologue)
{
    if (sameAuthor(prologue, m_prologue))
        return false;
    m_prologue = prologue;
    setDirty(true);
    emit authorChanged();
    return true;
}
