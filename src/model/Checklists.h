#pragma once

#include "model/Checklist.h"
#include "model/OrderedCollection.h"

// The document: one aircraft and its checklists, in the order they were added.
class Checklists : public OrderedCollection<Checklist>
{
public:
    QString aircraft;

    // Appends a new checklist without items and with zorder 0; the caller sets zorder afterwards.
    Checklist& add(const QString& key, const QString& sound, bool hidden, bool separator)
    {
        auto checklist = std::make_unique<Checklist>();
        checklist->key = key;
        checklist->sound = sound;
        checklist->hidden = hidden;
        checklist->separator = separator;
        return append(std::move(checklist));
    }
};
