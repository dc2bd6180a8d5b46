#pragma once

#include "document/ChecklistDocument.h"

#include <QString>

#include <memory>

// Everything a document holds, as text: the aircraft, the author block, and every checklist
// and item in collection order with key, zorder and every field. Two documents are the same
// exactly when their texts are.
QString describe(const ChecklistDocument& document);

// What breaks the document's rules (the zorders of each collection exactly 0..Count-1, the
// keys of each checklist's items distinct), or "" when nothing does.
QString brokenRule(const ChecklistDocument& document);

// "checklist.item:challenge" of every link and query, positions in collection order.
QString linksAndQueries(const ChecklistDocument& document);

// "key:zorder" of each item of the checklist at `checklist`, in collection order.
QString itemPlaces(const ChecklistDocument& document, int checklist);
// "name:zorder" of each checklist, in collection order.
QString checklistPlaces(const ChecklistDocument& document);

// Four checklists whose collection order is not their display order:
//   1 "Before Start" (zorder 1): CI0 z0 CR Flaps/UP, CI1 z2 Link Takeoff, CI2 z1 Query "Takeoff"/"Gear",
//                               CI3 z3 Link "takeoff" (no checklist has that name)
//   2 "Takeoff"      (zorder 0): CI0 z1 CR Lights/ON, CI1 z0 Link Takeoff (itself), CI2 z2 Link Climb
//   3 "Landing"      (zorder 3): no item collection
//   4 "Climb"        (zorder 2): an empty item collection, sound "climb.wav", separator
// aircraft "Cessna 172", author "Ann" / "ann@example.org" / "Two\r\nlines".
std::unique_ptr<Checklists> sampleChecklists();
Prologue sampleAuthor();
