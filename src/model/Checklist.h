#pragma once

#include "model/Checkitems.h"

#include <QString>

#include <memory>

// One named checklist. A checklist made empty has no item collection until its first item.
struct Checklist
{
    QString key; // the checklist's name; links refer to it
    std::unique_ptr<Checkitems> items;
    qint16 zorder = 0;
    QString sound;
    bool hidden = false;
    bool separator = false; // the simulator shows a separator just before this checklist

    // The item collection, created empty on first use.
    Checkitems& ensureItems()
    {
        if (!items)
            items = std::make_unique<Checkitems>();
        return *items;
    }
    int itemCount() const { return items ? items->Count() : 0; }
};
