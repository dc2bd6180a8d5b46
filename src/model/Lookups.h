#pragma once

#include "model/Checklists.h"

#include <QStringList>

// Lookups over a document. Each returns the 1-based position of the first match in collection
// order, or 0 when nothing matches. Names are compared exactly, case included.
int itemIndexByZorder(const Checkitems* items, int zorder);
int checklistIndexByName(const Checklists& document, const QString& name);
int checklistIndexByZorder(const Checklists& document, int zorder);

// The key for a new item of the checklist: "CI" + (count + 1), counting on until no item has it.
QString newItemKey(const Checkitems& items);
// Keys for `count` new items added at once, the ones that adding them one by one would give.
QStringList newItemKeys(const Checkitems& items, int count);
