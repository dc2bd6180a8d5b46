#include "model/Lookups.h"

#include <algorithm>
#include <vector>

namespace {

template <class Collection, class Matches> int firstIndexWhere(const Collection& collection, Matches matches)
{
    for (int i = 1; i <= collection.Count(); ++i)
        if (matches(collection.Item(i)))
            return i;
    return 0;
}

} // namespace

int itemIndexByZorder(const Checkitems* items, int zorder)
{
    if (!items)
        return 0;
    return firstIndexWhere(*items, [zorder](const Checkitem& item) { return item.zorder == zorder; });
}

int checklistIndexByName(const Checklists& document, const QString& name)
{
    return firstIndexWhere(document, [&name](const Checklist& checklist) { return checklist.key == name; });
}

int checklistIndexByZorder(const Checklists& document, int zorder)
{
    return firstIndexWhere(document,
                           [zorder](const Checklist& checklist) { return checklist.zorder == zorder; });
}

// "CI" + (count + 1), counting on until no item of the checklist has the key. The count keys
// take at most count of the numbers count + 1 ... 2 * count + n, so n of these are free: one
// pass over the keys marks the numbers taken, without building a set of every key. Each new key
// is the lowest free number above the one before, as adding the items one by one would find.
QStringList newItemKeys(const Checkitems& items, int count)
{
    const qint64 first = items.Count() + 1;
    std::vector<bool> taken(std::size_t(first - 1 + count), false);
    for (const auto& item : items) {
        const QString& key = item->key;
        // Only the digits QString::number writes: no sign, no leading zero, no spaces.
        if (key.size() < 3 || key.size() > 12 || key.at(0) != u'C' || key.at(1) != u'I' || key.at(2) == u'0')
            continue;
        qint64 number = 0;
        for (qsizetype i = 2; i < key.size() && number >= 0; ++i)
            number = key.at(i) >= u'0' && key.at(i) <= u'9' ? number * 10 + (key.at(i).unicode() - u'0') : -1;
        if (number >= first && number - first < qint64(taken.size()))
            taken[std::size_t(number - first)] = true;
    }
    QStringList keys;
    keys.reserve(count);
    for (std::size_t i = 0; i < taken.size() && keys.size() < count; ++i)
        if (!taken[i])
            keys.append(QStringLiteral("CI") + QString::number(first + qint64(i)));
    return keys;
}

QString newItemKey(const Checkitems& items)
{
    return newItemKeys(items, 1).front();
}
