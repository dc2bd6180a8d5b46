#pragma once

#include "document/ChecklistDocument.h"

#include <QObject>
#include <QUndoCommand>
#include <QUndoStack>

#include <memory>

// The undo history of a document, and through it the document's dirty flag: the state the
// document had when it was last saved, opened, made by New or imported has the dirty flag it had
// then (dirty only after Import), and every other state is dirty. Replacing the document starts
// an empty history.
class DocumentHistory : public QObject
{
    Q_OBJECT
public:
    explicit DocumentHistory(ChecklistDocument& document, QObject* parent = nullptr);

    QUndoStack& stack() { return m_stack; }

    // Makes the edit as one step; an edit that would change nothing (null) is none.
    void push(std::unique_ptr<QUndoCommand> command);
    // The document was written: its present state is the clean one.
    void markSaved();
    // The document counts as changed from now on, outside any step: no Undo or Redo reaches a
    // clean state until the next save.
    void markChanged();

private:
    void restart();
    void followClean();

    ChecklistDocument& m_document;
    QUndoStack m_stack;
    bool m_cleanStateDirty = false;
};
