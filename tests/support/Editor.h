#pragma once

#include "mainwindow/MainForm.h"
#include "support/ScriptedResponder.h"

#include <QStringList>

class QPushButton;

// A real main window whose prompts a test answers, and what a user sees of it.
class Editor
{
public:
    Editor();
    explicit Editor(std::unique_ptr<Checklists> document, const Prologue& prologue = {});

    QAction* action(const char* name) const;
    QPushButton* button(const char* name) const;
    // New with the name given, with or without the default checklists.
    void newDocument(const QString& aircraft, bool useDefaults = true);

    QStringList comboEntries() const;
    QStringList challenges() const;
    QStringList responses() const;
    // The enabled buttons among add, remove, modify, moveUp and moveDown.
    QStringList enabledButtons() const;
    // The items of a checklist of the document in display order, as "challenge|response".
    QStringList itemsOf(const QString& checklist) const;

    ScriptedResponder responder;
    MainForm form;
};
