#pragma once

#include "model/Checklists.h"
#include "model/Prologue.h"

#include <memory>

// The documents the benchmarks work on: every kind of check item, notes over two lines, sounds,
// and text that needs escaping in XML and Windows-1252 bytes above 0x7F in LCR.
std::unique_ptr<Checklists> makeDocument(const QString& aircraft, int checklists, int itemsPerChecklist);

Prologue benchPrologue();

int itemCount(const Checklists& document);
