#pragma once

#include "model/Checkitem.h"
#include "model/OrderedCollection.h"

#include <QString>

#include <charconv>
#include <cstdint>
#include <vector>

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

    // The collection's own, keeping the index of key numbers up to date. An item's key is set
    // before it joins the collection and stays as it is while the item belongs to it.
    Checkitem& insert(int index, std::unique_ptr<Checkitem> element)
    {
        counted(*element, +1);
        return Base::insert(index, std::move(element));
    }
    std::unique_ptr<Checkitem> take(int index)
    {
        std::unique_ptr<Checkitem> taken = Base::take(index);
        counted(*taken, -1);
        return taken;
    }
    template <class Pick> std::vector<Taken> takeIf(Pick picked)
    {
        std::vector<Taken> taken = Base::takeIf(picked);
        for (const Taken& each : taken)
            counted(*each.element, -1);
        return taken;
    }
    void putBack(std::vector<Taken> elements)
    {
        for (const Taken& each : elements)
            counted(*each.element, +1);
        Base::putBack(std::move(elements));
    }

    // Whether an item's key is "CI" + `number` as QString::number writes it. Answered from an
    // index of the numbers in use, made at the first question and kept as items come and go, so
    // that finding a new key needs no pass over every key.
    bool holdsKeyNumber(qint64 number) const
    {
        if (number < 0)
            return false;
        if (number >= indexedNumbers) {
            for (const auto& item : *this)
                if (keyNumber(item->key) == number)
                    return true;
            return false;
        }
        if (!m_indexed) {
            m_indexed = true;
            for (const auto& item : *this)
                counted(*item, +1);
        }
        return std::size_t(number) < m_keyUses.size() && m_keyUses[std::size_t(number)] > 0;
    }

    // The key "CI" + `number` (not negative), as QString::number writes the number, made in one
    // allocation: every item of a file that is read gets one.
    static QString keyFor(qint64 number)
    {
        char digits[20];
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, number);
        Q_UNUSED(error);
        QString key(2 + (end - digits), Qt::Uninitialized);
        QChar* out = key.data();
        *out++ = u'C';
        *out++ = u'I';
        for (const char* digit = digits; digit != end; ++digit)
            *out++ = QLatin1Char(*digit);
        return key;
    }

    // The number of a key "CI" + number in the form QString::number writes (no sign, no leading
    // zero, no spaces); -1 for any other key.
    static qint64 keyNumber(const QString& key)
    {
        if (key.size() < 3 || key.size() > 12 || key.at(0) != u'C' || key.at(1) != u'I' || key.at(2) == u'0')
            return key == QLatin1String("CI0") ? 0 : -1;
        qint64 number = 0;
        for (qsizetype i = 2; i < key.size() && number >= 0; ++i)
            number = key.at(i) >= u'0' && key.at(i) <= u'9' ? number * 10 + (key.at(i).unicode() - u'0') : -1;
        return number;
    }

private:
    // New keys are numbered at most twice the most items a checklist holds; larger numbers are
    // looked for by a pass, which no new key needs.
    static constexpr qint64 indexedNumbers = 1 << 16;

    void counted(const Checkitem& item, int step) const
    {
        if (!m_indexed)
            return;
        const qint64 number = keyNumber(item.key);
        if (number < 0 || number >= indexedNumbers)
            return;
        if (std::size_t(number) >= m_keyUses.size())
            m_keyUses.resize(std::size_t(number) + 1, 0);
        m_keyUses[std::size_t(number)] = std::uint16_t(m_keyUses[std::size_t(number)] + step);
    }

    mutable std::vector<std::uint16_t> m_keyUses; // by number, how many items have the key
    mutable bool m_indexed = false;
};
