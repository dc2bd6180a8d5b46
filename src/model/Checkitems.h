#pragma once

#include "model/Checkitem.h"
#include "model/OrderedCollection.h"

// The check items of one checklist, in the order they were added.
class Checkitems : public OrderedCollection<Checkitem>
{
public:
    // Appends a new item with zorder 0; the caller sets zorder afterwards.
    Checkitem& add(const QString& key, const QString& challenge, const QString& response,
                   const QString& sound, const QString& notes, CheckitemKind kind)
    {
        auto item = std::make_unique<Checkitem>();
        item->key = key;
        item->challenge = challenge;
        item->response = response;
        item->sound = sound;
        item->notes = notes;
        item->kind = kind;
        return insert(Count() + 1, std::move(item));
    }
};
