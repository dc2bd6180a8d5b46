#pragma once

#include "model/Positions.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

// A collection that keeps its elements in the order they were added and reaches them by
// 1-based position. The display order is the elements' own zorder, not this order.
template <class T> class OrderedCollection
{
public:
    // 1-based position; a position outside 1..Count() is a caller error.
    T& Item(int index)
    {
        assert(index >= 1 && index <= Count());
        return *m_elements[static_cast<std::size_t>(index - 1)];
    }
    const T& Item(int index) const
    {
        assert(index >= 1 && index <= Count());
        return *m_elements[static_cast<std::size_t>(index - 1)];
    }

    T& Item(Position position) { return Item(position.value()); }
    const T& Item(Position position) const { return Item(position.value()); }

    int Count() const { return static_cast<int>(m_elements.size()); }

    // The position of the very element, or 0: a pass over addresses, far cheaper than comparing
    // what the elements hold.
    int indexOf(const T* element) const
    {
        const auto found = std::find_if(m_elements.begin(), m_elements.end(),
                                        [element](const auto& held) { return held.get() == element; });
        return found == m_elements.end() ? 0 : static_cast<int>(found - m_elements.begin()) + 1;
    }

    // Takes the element out and hands it over; later elements move up one position and no
    // zorder is touched. Undoing a removal puts the very element back with insert.
    std::unique_ptr<T> take(int index)
    {
        assert(index >= 1 && index <= Count());
        const auto at = m_elements.begin() + (index - 1);
        std::unique_ptr<T> taken = std::move(*at);
        m_elements.erase(at);
        return taken;
    }

    // An element out of the collection with the position it had.
    struct Taken
    {
        int position;
        std::unique_ptr<T> element;
    };

    // Takes out every element `picked` chooses, in one pass, with their positions in ascending
    // order; the others close up. No zorder is touched.
    template <class Pick> std::vector<Taken> takeIf(Pick picked)
    {
        std::vector<Taken> taken;
        std::size_t kept = 0;
        for (std::size_t i = 0; i < m_elements.size(); ++i) {
            if (picked(*m_elements[i]))
                taken.push_back({static_cast<int>(i) + 1, std::move(m_elements[i])});
            else
                m_elements[kept++] = std::move(m_elements[i]);
        }
        m_elements.resize(kept);
        return taken;
    }

    // Puts taken elements back at their positions, given in ascending order, in one pass.
    void putBack(std::vector<Taken> elements)
    {
        std::vector<std::unique_ptr<T>> merged;
        merged.reserve(m_elements.size() + elements.size());
        auto next = m_elements.begin();
        for (Taken& each : elements) {
            assert(each.element && each.position >= int(merged.size()) + 1);
            while (int(merged.size()) < each.position - 1 && next != m_elements.end())
                merged.push_back(std::move(*next++));
            merged.push_back(std::move(each.element));
        }
        while (next != m_elements.end())
            merged.push_back(std::move(*next++));
        m_elements = std::move(merged);
    }

    // Puts an element at 1-based position `index` (1..Count() + 1); later ones move down one
    // position. No zorder is touched.
    T& insert(int index, std::unique_ptr<T> element)
    {
        assert(index >= 1 && index <= Count() + 1 && element);
        return **m_elements.insert(m_elements.begin() + (index - 1), std::move(element));
    }

    // The elements in ascending zorder; ties keep collection order, so the first element with
    // a given zorder comes first, as a lookup by zorder would find it. The values are normally
    // exactly 0 to Count() - 1, and then each element goes straight to its place: sorting a
    // long checklist cost more than the walk it was sorted for. Any other values are sorted.
    template <class Self> static auto inZorderOf(Self& self)
    {
        using Ptr = decltype(self.m_elements.front().get());
        const std::size_t count = self.m_elements.size();
        std::vector<Ptr> ordered(count, nullptr);
        bool placed = true;
        for (auto& element : self.m_elements) {
            const auto zorder = element->zorder;
            if (zorder < 0 || static_cast<std::size_t>(zorder) >= count || ordered[zorder]) {
                placed = false;
                break;
            }
            ordered[static_cast<std::size_t>(zorder)] = element.get();
        }
        if (placed)
            return ordered;
        ordered.clear();
        for (auto& element : self.m_elements)
            ordered.push_back(element.get());
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto* a, const auto* b) { return a->zorder < b->zorder; });
        return ordered;
    }
    std::vector<T*> inZorder() { return inZorderOf(*this); }
    std::vector<const T*> inZorder() const
    {
        auto ordered = inZorderOf(*this);
        return {ordered.begin(), ordered.end()};
    }

    auto begin() { return m_elements.begin(); }
    auto end() { return m_elements.end(); }
    auto begin() const { return m_elements.cbegin(); }
    auto end() const { return m_elements.cend(); }

protected:
    T& append(std::unique_ptr<T> element)
    {
        m_elements.push_back(std::move(element));
        return *m_elements.back();
    }

private:
    std::vector<std::unique_ptr<T>> m_elements;
};
