#pragma once

#include "model/Checklists.h"
#include "model/Prologue.h"

#include <QString>

#include <memory>

// The open document and what the main window knows about it.
struct DocumentState
{
    std::unique_ptr<Checklists> currentDocument;
    std::unique_ptr<Prologue> currentPrologue; // created empty by whoever first needs it
    QString currentAircraft;                   // kept beside currentDocument->aircraft
    bool dirty = false;
    QString documentTitle; // "Aircraft n" until the document belongs to a file, then the file's name
    QString documentPath;
    bool readOnly = false;
    int untitledCount = 0; // documents made by New or Import during this run; never reset
    bool documentLoaded = false;

    Prologue& prologue()
    {
        if (!currentPrologue)
            currentPrologue = std::make_unique<Prologue>();
        return *currentPrologue;
    }
};
