#pragma once

#include "document/ChecklistDocument.h"

#include <QUndoCommand>

#include <memory>
#include <vector>

// The undoable edits of a document, one class for each kind. Each applies one edit operation of
// the document and undoes it exactly. Undo and redo only ever run on the state the command left
// or found, so positions stay valid and a repeated operation gives the same result (the same new
// key, the same position). Each `create` returns null for an edit that would be refused or would
// change nothing: such an edit is no step of the history.

// An edit that one call of the document makes and the same call with the values it replaced
// undoes.
template <class Value> class ReplacingEdit : public QUndoCommand
{
public:
    void redo() override { apply(m_after); }
    void undo() override { apply(m_before); }

protected:
    ReplacingEdit(ChecklistDocument& document, const QString& text, Value before, Value after)
        : QUndoCommand(text), m_document(document), m_before(std::move(before)), m_after(std::move(after))
    {
    }
    virtual void apply(const Value& value) = 0;

    ChecklistDocument& m_document;

private:
    const Value m_before;
    const Value m_after;
};

// Edits made, undone and redone together as one step, under the name of that step: undone in
// the reverse order.
class CombinedEdit : public QUndoCommand
{
public:
    // Null edits are left out; null when none is left.
    static std::unique_ptr<CombinedEdit> create(const QString& text,
                                                std::vector<std::unique_ptr<QUndoCommand>> edits);
    void redo() override;
    void undo() override;

private:
    CombinedEdit(const QString& text, std::vector<std::unique_ptr<QUndoCommand>> edits);

    std::vector<std::unique_ptr<QUndoCommand>> m_edits;
};

class AddCheckItem : public QUndoCommand
{
public:
    // Null when the checklist holds all the items a file can hold.
    static std::unique_ptr<AddCheckItem> create(ChecklistDocument& document, Position checklist,
                                                const CheckitemValues& values);
    void redo() override;
    void undo() override;

private:
    AddCheckItem(ChecklistDocument& document, int checklist, const CheckitemValues& values);

    ChecklistDocument& m_document;
    const int m_checklist;
    const CheckitemValues m_values;
    int m_position = 0;
    bool m_madeItems = false; // the checklist had no item collection before
    // Held while undone: a redo puts the very item back instead of finding a new key again,
    // which takes a pass over every key of the checklist.
    std::unique_ptr<Checkitem> m_undone;
};

// New lines shown from a row on, the rows from there moving down, under the step's name: Insert
// Check Item, or Paste between lines.
class InsertCheckItems : public QUndoCommand
{
public:
    // Null when there are none or the checklist cannot hold them all; a row of none, or beyond
    // the lines, is the end.
    static std::unique_ptr<InsertCheckItems> create(ChecklistDocument& document, Position checklist,
                                                    DisplayRow row, const QList<CheckitemValues>& values,
                                                    const QString& text);
    void redo() override;
    void undo() override;

private:
    InsertCheckItems(ChecklistDocument& document, int checklist, DisplayRow row,
                     const QList<CheckitemValues>& values, const QString& text);

    ChecklistDocument& m_document;
    const int m_checklist;
    const DisplayRow m_row;
    const QList<CheckitemValues> m_values;
    bool m_madeItems = false; // the checklist had no item collection before
    // Held while undone: a redo puts the very items back with the keys they had.
    std::vector<ChecklistDocument::TakenItem> m_undone;
};

class EditCheckItem : public ReplacingEdit<CheckitemValues>
{
public:
    static std::unique_ptr<EditCheckItem> create(ChecklistDocument& document, Position checklist,
                                                 Position item, const CheckitemValues& values);

private:
    EditCheckItem(ChecklistDocument& document, int checklist, int item, const CheckitemValues& values);
    void apply(const CheckitemValues& values) override { m_document.editItem(m_checklist, m_item, values); }

    const int m_checklist;
    const int m_item;
};

class RemoveCheckItem : public QUndoCommand
{
public:
    static std::unique_ptr<RemoveCheckItem> create(ChecklistDocument& document, Position checklist,
                                                   Position item);
    void redo() override;
    void undo() override;

private:
    RemoveCheckItem(ChecklistDocument& document, int checklist, int item);

    ChecklistDocument& m_document;
    const int m_checklist;
    const int m_item;
    std::unique_ptr<Checkitem> m_removed; // held while it is out of the document
};

// The lines shown from a row on, taken out together as one step: "Remove Check Items".
class RemoveCheckItems : public QUndoCommand
{
public:
    // Null unless the rows are lines of the checklist.
    static std::unique_ptr<RemoveCheckItems> create(ChecklistDocument& document, Position checklist,
                                                    DisplayRow first, int count);
    void redo() override { m_taken = m_document.takeItems(m_checklist, m_first, m_count); }
    void undo() override { m_document.putBackItems(m_checklist, std::move(m_taken)); }

private:
    RemoveCheckItems(ChecklistDocument& document, int checklist, DisplayRow first, int count);

    ChecklistDocument& m_document;
    const int m_checklist;
    const DisplayRow m_first;
    const int m_count;
    std::vector<ChecklistDocument::TakenItem> m_taken; // held while they are out of the document
};

// The lines shown from a row on, shown from another row on, under the step's name.
class MoveCheckItems : public QUndoCommand
{
public:
    // Null when they would not move.
    static std::unique_ptr<MoveCheckItems> create(ChecklistDocument& document, Position checklist,
                                                  DisplayRow first, int count, DisplayRow to,
                                                  const QString& text);
    void redo() override { m_document.moveItems(m_checklist, m_first, m_count, m_to); }
    void undo() override { m_document.moveItems(m_checklist, m_to, m_count, m_first); }

private:
    MoveCheckItems(ChecklistDocument& document, int checklist, DisplayRow first, int count, DisplayRow to,
                   const QString& text);

    ChecklistDocument& m_document;
    const int m_checklist;
    const DisplayRow m_first;
    const int m_count;
    const DisplayRow m_to;
};

// "Move Check Item Up" or "Down", by where the neighbour is shown.
class MoveCheckItem : public QUndoCommand
{
public:
    // Null unless the two are shown next to each other.
    static std::unique_ptr<MoveCheckItem> create(ChecklistDocument& document, Position checklist,
                                                 Position item, Position neighbour);
    // A swap undoes itself.
    void redo() override { m_document.moveItem(m_checklist, m_item, m_neighbour); }
    void undo() override { redo(); }

private:
    MoveCheckItem(ChecklistDocument& document, int checklist, int item, int neighbour);

    ChecklistDocument& m_document;
    const int m_checklist;
    const int m_item;
    const int m_neighbour;
};

class AddChecklist : public QUndoCommand
{
public:
    // Null when the document holds all the checklists a file can hold.
    static std::unique_ptr<AddChecklist> create(ChecklistDocument& document, const ChecklistValues& values);
    void redo() override { m_position = m_document.addChecklist(m_values); }
    void undo() override { m_document.takeChecklist(m_position); }

private:
    AddChecklist(ChecklistDocument& document, const ChecklistValues& values);

    ChecklistDocument& m_document;
    const ChecklistValues m_values;
    int m_position = 0;
};

// Name, sound and separator; undoing a rename carries back exactly the links it carried.
class EditChecklist : public ReplacingEdit<ChecklistValues>
{
public:
    static std::unique_ptr<EditChecklist> create(ChecklistDocument& document, Position checklist,
                                                 const ChecklistValues& values);

private:
    EditChecklist(ChecklistDocument& document, int checklist, const ChecklistValues& values);
    void apply(const ChecklistValues& values) override
    {
        m_document.setChecklist(m_checklist, values, m_links);
    }

    const int m_checklist;
    const QList<ItemRef> m_links;
};

class RemoveChecklist : public QUndoCommand
{
public:
    // Null while a link names the checklist.
    static std::unique_ptr<RemoveChecklist> create(ChecklistDocument& document, Position checklist);
    void redo() override { m_removed = m_document.takeChecklist(m_checklist); }
    void undo() override { m_document.insertChecklist(m_checklist, std::move(m_removed)); }

private:
    RemoveChecklist(ChecklistDocument& document, int checklist);

    ChecklistDocument& m_document;
    const int m_checklist;
    std::unique_ptr<Checklist> m_removed; // held, with its items, while it is out of the document
};

// The outcome of the Organize dialog, however many moves it took, as one step.
class OrganizeChecklists : public ReplacingEdit<QList<int>>
{
public:
    static std::unique_ptr<OrganizeChecklists> create(ChecklistDocument& document, const QList<int>& order);

private:
    OrganizeChecklists(ChecklistDocument& document, const QList<int>& order);
    void apply(const QList<int>& order) override { m_document.reorderChecklists(order); }
};

class RenameAircraft : public ReplacingEdit<QString>
{
public:
    static std::unique_ptr<RenameAircraft> create(ChecklistDocument& document, const QString& name);

private:
    RenameAircraft(ChecklistDocument& document, const QString& name);
    void apply(const QString& name) override { m_document.renameAircraft(name); }
};

class EditAuthorInformation : public ReplacingEdit<Prologue>
{
public:
    static std::unique_ptr<EditAuthorInformation> create(ChecklistDocument& document,
                                                         const Prologue& prologue);

private:
    EditAuthorInformation(ChecklistDocument& document, const Prologue& prologue);
    void apply(const Prologue& prologue) override { m_document.editAuthor(prologue); }
};

struct ReplacePlan;

// Replace or Replace All: every text the plan changes, as one step. The checklists it renames
// carry their links along, and undoing carries back exactly those links.
class ReplaceTexts : public QUndoCommand
{
public:
    // Null when the plan changes nothing.
    static std::unique_ptr<ReplaceTexts> create(ChecklistDocument& document, const QString& text,
                                                ReplacePlan plan);
    ~ReplaceTexts() override;
    void redo() override;
    void undo() override;

private:
    ReplaceTexts(ChecklistDocument& document, const QString& text, std::unique_ptr<ReplacePlan> plan);

    ChecklistDocument& m_document;
    std::unique_ptr<ReplacePlan> m_plan;
    std::vector<QList<ItemRef>> m_links; // of each renamed checklist, in the plan's order
};
