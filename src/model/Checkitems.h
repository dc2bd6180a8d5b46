#pragma once

#include "model/Checkitem.h"
#include "model/OrderedCollection.h"

#include <QHash>

// The check items of one checklist, in the order they were added.
class Checkitems : public OrderedCollection<Checkitem>
{
    using Base = OrderedCollection<Checkitem>;

public:
    // Appends a new item with zorder 0; the caller sets zorder afterwards.
    Checkitem& add(const QString& key, const QString& challenge, const QString& response,
                   const QString& sound, const QString& notes, CheckitemKind kind)
    {
        auto item = std::make_unique<Checkitem>();
        item->key = key;
        item->challenge = challenge;
        item->response = response;
        item->sound = sound;
        item->notes = notes;
        item->kind = kind;
        return insert(Count() + 1, std::move(item));
    }

    void remove(int index) { take(index); }

    std::unique_ptr<Checkitem> take(int index)
    {
        const bool indexed = forget(index);
        std::unique_ptr<Checkitem> taken = Base::take(index);
        if (indexed)
            m_indexedAt = changes();
        return taken;
    }

    // An item put anywhere needs only its own key held: the index holds items, not positions,
    // so the items after it are not touched. Moving every held position instead costs a walk of
    // the whole hash on each edit in the middle of a long checklist.
    Checkitem& insert(int index, std::unique_ptr<Checkitem> item)
    {
        const bool indexed = indexIsCurrent();
        Checkitem& inserted = Base::insert(index, std::move(item));
        if (indexed) {
            remember(index);
            m_indexedAt = changes();
        }
        return inserted;
    }

    void removeClosingGap(int index)
    {
        const bool indexed = forget(index);
        Base::removeClosingGap(index);
        if (indexed)
            m_indexedAt = changes();
    }

    // The position of the first item with this key, or 0. The commands find the selected item
    // by key after every click, and comparing the key of every item of a long checklist cost
    // more than the command; finding the item's place among the items' addresses does not.
    // The index follows additions and removals, and every find is checked against the item,
    // whose key may have been changed in place; a key that is not found, or no longer the
    // item's, is looked for afresh.
    int indexOfKey(const QString& key) const
    {
        if (indexIsCurrent())
            if (const Checkitem* item = m_items.value(key); item && item->key == key)
                if (const int position = positionOf(item))
                    return position;
        reindex();
        const Checkitem* item = m_items.value(key);
        return item ? positionOf(item) : 0;
    }

private:
    bool indexIsCurrent() const { return m_indexedAt == changes() && !m_items.isEmpty(); }

    int positionOf(const Checkitem* item) const
    {
        const auto found = std::find_if(begin(), end(), [item](const auto& held) { return held.get() == item; });
        return found == end() ? 0 : static_cast<int>(found - begin()) + 1;
    }

    // Of equal keys the first item stays.
    void remember(int index)
    {
        const Checkitem& item = Item(index);
        const Checkitem*& held = m_items[item.key];
        if (held) {
            m_twins = true;
            if (index < positionOf(held))
                held = &item;
        } else {
            held = &item;
        }
    }

    // Takes the item at `index` out of the index while it is still in place; false when the
    // index is not in step (any more). When keys repeat, the first of a key may go while a later
    // one is not held, and an item put back after that one would then pass for the first: so
    // the index is then built afresh.
    bool forget(int index)
    {
        if (!indexIsCurrent())
            return false;
        if (const auto found = m_items.find(Item(index).key); found != m_items.end() && *found == &Item(index)) {
            if (m_twins)
                return false;
            m_items.erase(found);
        }
        return true;
    }

    void reindex() const
    {
        m_items.clear();
        m_twins = false;
        m_items.reserve(Count());
        for (const auto& item : *this) {
            const Checkitem*& held = m_items[item->key];
            if (held)
                m_twins = true; // an earlier one, which stays
            else
                held = item.get();
        }
        m_indexedAt = changes();
    }

    mutable QHash<QString, const Checkitem*> m_items;
    mutable quint64 m_indexedAt = 0;
    mutable bool m_twins = false; // some key is held by more than one item
};
