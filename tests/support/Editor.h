#pragma once

#include "mainwindow/MainForm.h"
#include "support/ScriptedResponder.h"

#include <QStringList>

class CheckWindow;
class FindWindow;
class QPushButton;
class frmKeyHelp;

// Answers the check item dialog as a user: picks the kind, types the texts that the kind lets
// them type, and confirms.
void answerItem(ScriptedResponder& responder, CheckitemKind kind, const QString& challenge,
                const QString& response = QString(), const QString& notes = QString());
// Answers the name dialog of a checklist with its name, sound file and separator, and confirms.
void answerName(ScriptedResponder& responder, const QString& name, const QString& sound = QString(),
                bool separator = false);

// A real main window whose prompts a test answers, and what a user sees of it.
class Editor
{
public:
    Editor();
    explicit Editor(std::unique_ptr<Checklists> document, const Prologue& prologue = {});

    // What the window's actions see of it.
    EditorContext& context() { return form; }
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
    // The window's tool windows; null until their commands first open them.
    CheckWindow* checkWindow() const;
    FindWindow* findWindow() const;
    frmKeyHelp* keyHelpWindow() const;

    ScriptedResponder responder;
    MainForm form;
};
