#include "model/Lookups.h"

namespace {

template <class Collection, class Matches>
int firstIndexWhere(const Collection& collection, Matches matches)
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
    return firstIndexWhere(document, [zorder](const Checklist& checklist) { return checklist.zorder == zorder; });
}

int itemIndexByKey(const Checkitems* items, const QString& key)
{
    return items ? items->indexOfKey(key) : 0;
}
