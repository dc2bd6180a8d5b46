#pragma once

#include "model/Checklists.h"

#include <QString>

#include <vector>

struct ItemSpec
{
    CheckitemKind kind;
    QString challenge;
    QString response;
    QString notes = {};
};

// Appends a checklist last in zorder with the given items, keyed CI0, CI1, ... as a reader
// keys them. zorders, when given, are the items' zorder in the order they are added.
Checklist& addChecklist(Checklists& document, const QString& name, const std::vector<ItemSpec>& items = {},
                        const std::vector<int>& zorders = {});

// The 1-based position of the first element, in collection order, shown at `zorder`; 0 when
// none is. No items at all find none.
int itemIndexByZorder(const Checkitems* items, int zorder);
int checklistIndexByZorder(const Checklists& document, int zorder);
