#include "model/Lookups.h"

int checklistIndexByName(const Checklists& document, const QString& name)
{
    for (int i = 1; i <= document.Count(); ++i)
        if (document.Item(i).key == name)
            return i;
    return 0;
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
