#include "model/Lookups.h"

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

// "CI" + (count + 1), counting on until no item of the checklist has the key; each further key
// is the lowest free number above the one before, as adding the items one by one would find.
// The collection answers for each number from its index, without a pass over the keys.
QStringList newItemKeys(const Checkitems& items, int count)
{
    QStringList keys;
    keys.reserve(count);
    for (qint64 number = items.Count() + 1; keys.size() < count; ++number)
        if (!items.holdsKeyNumber(number))
            keys.append(Checkitems::keyFor(number));
    return keys;
}

QString newItemKey(const Checkitems& items)
{
    return newItemKeys(items, 1).front();
}
