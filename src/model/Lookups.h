#pragma once

#include "model/Checklists.h"

#include <QStringList>

// The 1-based position of the first checklist, in collection order, of the name, or 0 when none
// has it. Names are compared exactly, case included.
int checklistIndexByName(const Checklists& document, const QString& name);

// The key for a new item of the checklist: "CI" + (count + 1), counting on until no item has it.
QString newItemKey(const Checkitems& items);
// Keys for `count` new items added at once, the ones that adding them one by one would give.
QStringList newItemKeys(const Checkitems& items, int count);
