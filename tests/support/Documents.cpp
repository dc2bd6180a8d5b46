/*
 * Builds checklists for the tests and finds elements by the zorder they are shown at, the one
 * search serving both collections.
 */
#include "support/Documents.h"

Checklist& addChecklist(Checklists& document, const QString& name, const std::vector<ItemSpec>& items,
                        const std::vector<int>& zorders)
{
    Checklist& checklist = document.add(name, QString(), false, false);
    // Count already includes the new checklist, so the third one gets zorder 2.
    checklist.zorder = static_cast<qint16>(document.Count() - 1);
    if (items.empty())
        return checklist;
    Checkitems& collection = checklist.ensureItems();
    for (const ItemSpec& wanted : items) {
        // Read before the add, so keys and default zorders start at 0 while Item positions start
        // at 1.
        const int index = collection.Count();
        Checkitem& item = collection.add(QStringLiteral("CI%1").arg(index), wanted.challenge, wanted.response,
                                         QString(), wanted.notes, wanted.kind);
        // A non-empty zorders needs an entry for each item, because at() throws beyond its end.
        item.zorder = static_cast<qint16>(zorders.empty() ? index : zorders.at(std::size_t(index)));
    }
    return checklist;
}

namespace {

template <class Collection> int firstAtZorder(const Collection& collection, int zorder)
{
    for (int i = 1; i <= collection.Count(); ++i)
        if (collection.Item(i).zorder == zorder)
            return i;
    return 0;
}

} // namespace

int itemIndexByZorder(const Checkitems* items, int zorder)
{
    return items ? firstAtZorder(*items, zorder) : 0;
}

int checklistIndexByZorder(const Checklists& document, int zorder)
{
    return firstAtZorder(document, zorder);
}
