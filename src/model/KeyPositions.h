#pragma once

#include <QHash>
#include <QString>

#include <algorithm>
#include <vector>

// Positions (1-based, never 0) found by key, for keys that belong to elements of a collection:
// the table holds only the positions and asks `keyAt` (position -> key) for the key at one, so
// that a long checklist's index costs four bytes a slot instead of a copy of every key. Open
// addressing with linear probing, at most half full.
class KeyPositions
{
public:
    bool isEmpty() const { return m_count == 0; }
    void clear()
    {
        m_slots.clear();
        m_count = 0;
    }

    // Room for `count` positions without growing.
    template <class KeyAt> void reserve(int count, const KeyAt& keyAt)
    {
        std::size_t size = 16;
        while (size < 2 * static_cast<std::size_t>(count))
            size *= 2;
        if (size > m_slots.size())
            rehash(size, keyAt);
    }

    // The position of `key`, or 0.
    template <class KeyAt> int find(const QString& key, const KeyAt& keyAt) const
    {
        if (m_slots.empty())
            return 0;
        for (std::size_t slot = home(key);; slot = next(slot)) {
            const int position = m_slots[slot];
            if (position == 0 || keyAt(position) == key)
                return position;
        }
    }

    // Adds the position of its key; of equal keys the first position stays.
    template <class KeyAt> void insert(int position, const KeyAt& keyAt)
    {
        reserve(m_count + 1, keyAt);
        const QString& key = keyAt(position);
        std::size_t slot = home(key);
        for (; m_slots[slot] != 0; slot = next(slot)) {
            if (keyAt(m_slots[slot]) == key) {
                m_slots[slot] = std::min(m_slots[slot], position);
                return;
            }
        }
        m_slots[slot] = position;
        ++m_count;
    }

    // Takes `position` out, when it is there, and moves every later position down by one, as
    // removing the element at `position` does. Call it while the element is still in place.
    template <class KeyAt> void removeShifting(int position, const KeyAt& keyAt)
    {
        if (!m_slots.empty()) {
            std::size_t slot = home(keyAt(position));
            for (; m_slots[slot] != 0 && m_slots[slot] != position; slot = next(slot)) {
            }
            if (m_slots[slot] == position)
                erase(slot, keyAt);
        }
        for (int& held : m_slots)
            if (held > position)
                --held;
    }

    // Moves every position from `position` on up by one and adds `position` for its key, as
    // putting an element there does; of equal keys the first position stays. Call it once the
    // element is in place.
    template <class KeyAt> void insertShifting(int position, const KeyAt& keyAt)
    {
        for (int& held : m_slots)
            if (held >= position)
                ++held;
        insert(position, keyAt);
    }

private:
    std::size_t home(const QString& key) const { return qHash(key) & (m_slots.size() - 1); }
    std::size_t next(std::size_t slot) const { return (slot + 1) & (m_slots.size() - 1); }

    // Backward shift: later members of the probe run move into the gap, so that no search
    // stops early at it.
    template <class KeyAt> void erase(std::size_t gap, const KeyAt& keyAt)
    {
        for (std::size_t slot = next(gap); m_slots[slot] != 0; slot = next(slot)) {
            const std::size_t wanted = home(keyAt(m_slots[slot]));
            // The member may fill the gap when its home does not lie after the gap, in probe order.
            const bool movable =
                gap <= slot ? (wanted <= gap || wanted > slot) : (wanted <= gap && wanted > slot);
            if (movable) {
                m_slots[gap] = m_slots[slot];
                gap = slot;
            }
        }
        m_slots[gap] = 0;
        --m_count;
    }

    template <class KeyAt> void rehash(std::size_t size, const KeyAt& keyAt)
    {
        std::vector<int> held;
        held.reserve(static_cast<std::size_t>(m_count));
        for (const int position : m_slots)
            if (position != 0)
                held.push_back(position);
        m_slots.assign(size, 0);
        for (const int position : held) {
            std::size_t slot = home(keyAt(position));
            while (m_slots[slot] != 0)
                slot = next(slot);
            m_slots[slot] = position;
        }
    }

    std::vector<int> m_slots;
    int m_count = 0;
};
