#pragma once

#include "model/Checkitem.h"
#include "model/KeyPositions.h"
#include "model/OrderedCollection.h"

// The check items of one checklist, in the order they were added.
class Checkitems : public OrderedCollection<Checkitem>
{
    using Base = OrderedCollection<Checkitem>;

    struct KeyAt
    {
        const Checkitems& items;
        const QString& operator()(int position) const { return items.Item(position).key; }
    };
    KeyAt keyAt() const { return KeyAt{*this}; }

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

    // The positions stay in step: an item put last only adds its own, one put back anywhere
    // else (an undone removal) moves every later one.
    Checkitem& insert(int index, std::unique_ptr<Checkitem> item)
    {
        const bool indexed = indexIsCurrent();
        Checkitem& inserted = Base::insert(index, std::move(item));
        if (indexed) {
            if (index == Count())
                m_positions.insert(index, keyAt()); // an earlier item with the key stays the first
            else
                m_positions.insertShifting(index, keyAt());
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
    // by key after every click, and a scan of a long checklist cost more than the command. The
    // positions are kept in step with additions and removals, and every find is checked against
    // the item itself; a key that is not found, or not where it was, is looked for afresh.
    int indexOfKey(const QString& key) const
    {
        if (indexIsCurrent())
            if (const int position = m_positions.find(key, keyAt()))
                return position;
        reindex();
        return m_positions.find(key, keyAt());
    }

private:
    bool indexIsCurrent() const { return m_indexedAt == changes() && !m_positions.isEmpty(); }

    // Takes the item at `index` out of the positions; false when they were not in step anyway.
    bool forget(int index)
    {
        if (!indexIsCurrent())
            return false;
        m_positions.removeShifting(index, keyAt());
        return true;
    }

    void reindex() const
    {
        m_positions.clear();
        m_positions.reserve(Count(), keyAt());
        for (int i = 1; i <= Count(); ++i)
            m_positions.insert(i, keyAt()); // of equal keys the first stays
        m_indexedAt = changes();
    }

    mutable KeyPositions m_positions;
    mutable quint64 m_indexedAt = 0;
};
