#include "document/DocumentHistory.h"

DocumentHistory::DocumentHistory(ChecklistDocument& document, QObject* parent)
    : QObject(parent), m_document(document)
{
    connect(&m_document, &ChecklistDocument::documentReset, this, &DocumentHistory::restart);
    // Undo and redo go through the document's edit operations, which make it dirty; the stack
    // then says whether the state reached is the clean one.
    connect(&m_stack, &QUndoStack::indexChanged, this, &DocumentHistory::followClean);
    connect(&m_stack, &QUndoStack::cleanChanged, this, &DocumentHistory::followClean);
    restart();
}

void DocumentHistory::push(std::unique_ptr<QUndoCommand> command)
{
    if (command)
        m_stack.push(command.release());
}

void DocumentHistory::markSaved()
{
    m_cleanStateDirty = false;
    m_stack.setClean();
    followClean();
}

void DocumentHistory::markChanged()
{
    m_stack.resetClean();
    followClean();
}

void DocumentHistory::restart()
{
    m_cleanStateDirty = m_document.dirty();
    m_stack.clear();
    followClean();
}

void DocumentHistory::followClean()
{
    m_document.setDirty(m_stack.isClean() ? m_cleanStateDirty : true);
}
