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
            if (const auto found = m_items.find(key); found != m_items.end() && found->item->key == key)
                if (const int position = positionOf(*found))
                    return position;
        reindex();
        const auto found = m_items.find(key);
        return found == m_items.end() ? 0 : positionOf(*found);
    }

private:
    bool indexIsCurrent() const { return m_indexedAt == changes() && !m_items.isEmpty(); }

    // The item of a key, and where it was last found: that holds until an edit before it, and
    // the commands look up the same few rows many times between edits.
    struct Held
    {
        const Checkitem* item = nullptr;
        int position = 0;
    };

    int positionOf(Held& held) const
    {
        if (held.position >= 1 && held.position <= Count() && &Item(held.position) == held.item)
            return held.position;
        const auto found =
            std::find_if(begin(), end(), [&held](const auto& element) { return element.get() == held.item; });
        held.position = found == end() ? 0 : static_cast<int>(found - begin()) + 1;
        return held.position;
    }

    // Of equal keys the first item stays.
    void remember(int index)
    {
        const Checkitem& item = Item(index);
        Held& held = m_items[item.key];
        if (held.item) {
            m_twins = true;
            if (index >= positionOf(held))
                return;
        }
        held = {&item, index};
    }

    // Takes the item at `index` out of the index while it is still in place; false when the
    // index is not in step (any more). When keys repeat, the first of a key may go while a later
    // one is not held, and an item put back after that one would then pass for the first: so
    // the index is then built afresh.
    bool forget(int index)
    {
        if (!indexIsCurrent())
            return false;
        if (const auto found = m_items.find(Item(index).key);
            found != m_items.end() && found->item == &Item(index)) {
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
        for (int i = 1; i <= Count(); ++i) {
            Held& held = m_items[Item(i).key];
            if (held.item)
                m_twins = true; // an earlier one, which stays
            else
                held = {&Item(i), i};
        }
        m_indexedAt = changes();
    }

    mutable QHash<QString, Held> m_items;
    mutable quint64 m_indexedAt = 0;
    mutable bool m_twins = false; // some key is held by more than one item
};
