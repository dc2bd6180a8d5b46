/*
 * Builds checklists in a document from plain item descriptions, setting the zorder of the
 * checklist and of each item by hand.
 */
#include "support/Documents.h"

Checklist& addChecklist(Checklists& document, const QString& name, const std::vector<ItemSpec>& items,
                        const std::vector<int>& zorders)
{
    Checklist& checklist = document.add(name, QString(), false, false);
    checklist.zorder = static_cast<qint16>(document.Count() - 1);
    if (items.empty())
        return checklist;
    Checkitems& collection = checklist.ensureItems();
    for (const ItemSpec& wanted : items) {
        const int index = collection.Count();
        Checkitem& item = collection.add(QStringLiteral("CI%1").arg(index), wanted.challenge, wanted.response,
                                         QString(), wanted.notes, wanted.kind);
        // Without zorders an item's zorder is its position; a given list needs an entry for each
        // item, as at() throws past its end.
        item.zorder = static_cast<qint16>(zorders.empty() ? index : zorders.at(std::size_t(index)));
    }
    return checklist;
}
