#pragma once

#include "document/ChecklistDocument.h"

#include <QUndoCommand>

#include <memory>
#include <vector>

// Paste and Duplicate Checklist, each one step of the history however many items it brings.

// Appends the items after the others of the checklist, with new keys, as Add would one by one.
class PasteCheckItems : public QUndoCommand
{
public:
    // Null when there are none or the checklist cannot hold them all.
    static std::unique_ptr<PasteCheckItems> create(ChecklistDocument& document, Position checklist,
                                                   const QList<CheckitemValues>& values);
    void redo() override;
    void undo() override;

private:
    PasteCheckItems(ChecklistDocument& document, int checklist, const QList<CheckitemValues>& values);

    ChecklistDocument& m_document;
    const int m_checklist;
    const QList<CheckitemValues> m_values;
    bool m_madeItems = false; // the checklist had no item collection before
    // Held while undone: a redo puts the very items back with the keys they had.
    std::vector<std::unique_ptr<Checkitem>> m_undone;
};

// A copy of a checklist, its items with their keys, texts and order, shown after all others.
class DuplicateChecklist : public QUndoCommand
{
public:
    // Null when the document holds all the checklists a file can hold.
    static std::unique_ptr<DuplicateChecklist> create(ChecklistDocument& document, Position checklist);
    void redo() override;
    void undo() override { m_copy = m_document.takeChecklist(m_position); }

protected:
    DuplicateChecklist(ChecklistDocument& document, const QString& text, std::unique_ptr<Checklist> copy);

private:
    ChecklistDocument& m_document;
    std::unique_ptr<Checklist> m_copy; // held while it is out of the document
    int m_position = 0;
};

struct PastedChecklistValues;

// A checklist from the clipboard, shown after all others, under its own name or, when a
// checklist has that name, the name Duplicate Checklist would give a copy. Its links stay as they
// are, whether or not the document has the checklists they name.
class PasteChecklist : public DuplicateChecklist
{
public:
    // Null when the document holds all the checklists a file can hold.
    static std::unique_ptr<PasteChecklist> create(ChecklistDocument& document,
                                                  const PastedChecklistValues& pasted);

private:
    using DuplicateChecklist::DuplicateChecklist;
};
