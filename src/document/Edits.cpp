/*
 * Turns changes to a checklist document into QUndoCommands that can be run back and forth. Apart
 * from RemoveCheckItem's, the create functions return null when a change is refused or would do
 * nothing, so the caller has no empty step to push. Creating a command leaves the document alone;
 * the change comes with the first redo, which QUndoStack runs on push. Commands remember positions
 * and rows as plain numbers, so redo and undo must alternate and find the document as the step
 * before left it. Lines taken out of the document are held by the command until they are put back.
 */
#include "document/Edits.h"

#include "document/DocumentReplace.h"

#include <algorithm>

// The edits are held in a vector rather than as QUndoCommand children, so redo and undo below run
// them themselves.
CombinedEdit::CombinedEdit(const QString& text, std::vector<std::unique_ptr<QUndoCommand>> edits)
    : QUndoCommand(text), m_edits(std::move(edits))
{
}

std::unique_ptr<CombinedEdit> CombinedEdit::create(const QString& text,
                                                   std::vector<std::unique_ptr<QUndoCommand>> edits)
{
    // The create functions of the other edits may return null, so their results can be passed in
    // unchecked; the nulls go here, because redo and undo call through every pointer.
    std::erase(edits, nullptr);
    if (edits.empty())
        return nullptr;
    return std::unique_ptr<CombinedEdit>(new CombinedEdit(text, std::move(edits)));
}

void CombinedEdit::redo()
{
    for (const auto& edit : m_edits)
        edit->redo();
}

void CombinedEdit::undo()
{
    // Last edit first: a later edit may count on positions that an earlier one shifted, so each
    // must find the document as its own redo left it.
    std::for_each(m_edits.rbegin(), m_edits.rend(), [](const auto& edit) { edit->undo(); });
}

AddCheckItem::AddCheckItem(ChecklistDocument& document, int checklist, const CheckitemValues& values)
    : QUndoCommand(QStringLiteral("Add Check Item")), m_document(document), m_checklist(checklist),
      m_values(values)
{
}

std::unique_ptr<AddCheckItem> AddCheckItem::create(ChecklistDocument& document, Position checklist,
                                                   const CheckitemValues& values)
{
    if (!document.canAddItem(checklist.value()))
        return nullptr;
    return std::unique_ptr<AddCheckItem>(new AddCheckItem(document, checklist.value(), values));
}

// The first run builds the line from the values; later runs put back the very item that undo took
// out, at the position it had.
void AddCheckItem::redo()
{
    if (m_undone) {
        m_document.insertItem(m_checklist, m_position, std::move(m_undone));
        return;
    }
    // Read before addItem, while it still shows whether the checklist had a list of items at all.
    // Undo needs this to tell a list that was already there from one this edit brought about.
    m_madeItems = !m_document.checklists().Item(m_checklist).items;
    m_position = m_document.addItem(m_checklist, m_values);
}

void AddCheckItem::undo()
{
    m_undone = m_document.removeItem(m_checklist, m_position);
    // Without this, undoing the first line ever added would leave an empty list where there had
    // been none.
    if (m_madeItems)
        m_document.dropEmptyItems(m_checklist);
}

// The old values are read from the document here, at creation, not when the edit first runs.
EditCheckItem::EditCheckItem(ChecklistDocument& document, int checklist, int item,
                             const CheckitemValues& values)
    : ReplacingEdit(document, QStringLiteral("Edit Check Item"), document.itemValues(checklist, item),
                    values),
      m_checklist(checklist), m_item(item)
{
}

std::unique_ptr<EditCheckItem> EditCheckItem::create(ChecklistDocument& document, Position checklist,
                                                     Position item, const CheckitemValues& values)
{
    if (document.itemValues(checklist.value(), item.value()) == values)
        return nullptr;
    return std::unique_ptr<EditCheckItem>(
        new EditCheckItem(document, checklist.value(), item.value(), values));
}

InsertCheckItems::InsertCheckItems(ChecklistDocument& document, int checklist, DisplayRow row,
                                   const QList<CheckitemValues>& values, const QString& text)
    : QUndoCommand(text), m_document(document), m_checklist(checklist), m_row(row), m_values(values)
{
}

// The values go in as one block starting at a single display row, and the whole block is refused
// if the checklist cannot take all of it.
std::unique_ptr<InsertCheckItems> InsertCheckItems::create(ChecklistDocument& document, Position checklist,
                                                           DisplayRow row,
                                                           const QList<CheckitemValues>& values,
                                                           const QString& text)
{
    if (values.isEmpty() || !document.canAddItems(checklist.value(), values.size()))
        return nullptr;
    const int count = document.checklists().Item(checklist).itemCount();
    // No row, or one past the end, means appending. In a checklist of 5 lines, none and row 9 both
    // become row 5, just after the last line at row 4. Resolving it now gives undo a definite row
    // to take the lines from.
    const DisplayRow at = row.isNone() || row.value() > count ? DisplayRow(count) : row;
    return std::unique_ptr<InsertCheckItems>(
        new InsertCheckItems(document, checklist.value(), at, values, text));
}

void InsertCheckItems::redo()
{
    if (!m_undone.empty()) {
        m_document.putBackItems(m_checklist, std::move(m_undone));
        // A container that was moved from need not be empty, and the test above relies on
        // emptiness to tell a first run from a repeated one.
        m_undone.clear();
        return;
    }
    m_madeItems = !m_document.checklists().Item(m_checklist).items;
    m_document.insertItems(m_checklist, m_row, m_values);
}

void InsertCheckItems::undo()
{
    // The inserted lines are found again by their place alone: 3 values inserted at row 2 are
    // taken back from rows 2 to 4.
    m_undone = m_document.takeItems(m_checklist, m_row, static_cast<int>(m_values.size()));
    if (m_madeItems)
        m_document.dropEmptyItems(m_checklist);
}

RemoveCheckItem::RemoveCheckItem(ChecklistDocument& document, int checklist, int item)
    : QUndoCommand(QStringLiteral("Remove Check Item")), m_document(document), m_checklist(checklist),
      m_item(item)
{
}

std::unique_ptr<RemoveCheckItem> RemoveCheckItem::create(ChecklistDocument& document, Position checklist,
                                                         Position item)
{
    // Nothing is checked here, so the caller must pass a position that exists.
    return std::unique_ptr<RemoveCheckItem>(new RemoveCheckItem(document, checklist.value(), item.value()));
}

void RemoveCheckItem::redo()
{
    // The command owns the line from here until undo hands it back to the same position.
    m_removed = m_document.removeItem(m_checklist, m_item);
}

void RemoveCheckItem::undo()
{
    m_document.insertItem(m_checklist, m_item, std::move(m_removed));
}

RemoveCheckItems::RemoveCheckItems(ChecklistDocument& document, int checklist, DisplayRow first, int count)
    : QUndoCommand(QStringLiteral("Remove Check Items")), m_document(document), m_checklist(checklist),
      m_first(first), m_count(count)
{
}

std::unique_ptr<RemoveCheckItems> RemoveCheckItems::create(ChecklistDocument& document, Position checklist,
                                                           DisplayRow first, int count)
{
    // Rows count from 0, so the end of the block may equal the line count: of 5 lines, 2 from row
    // 3 can go, but 3 from row 3 are refused.
    if (first.isNone() || count < 1 ||
        first.value() + count > document.checklists().Item(checklist).itemCount())
        return nullptr;
    return std::unique_ptr<RemoveCheckItems>(new RemoveCheckItems(document, checklist.value(), first, count));
}

MoveCheckItems::MoveCheckItems(ChecklistDocument& document, int checklist, DisplayRow first, int count,
                               DisplayRow to, const QString& text)
    : QUndoCommand(text), m_document(document), m_checklist(checklist), m_first(first), m_count(count),
      m_to(to)
{
}

std::unique_ptr<MoveCheckItems> MoveCheckItems::create(ChecklistDocument& document, Position checklist,
                                                       DisplayRow first, int count, DisplayRow to,
                                                       const QString& text)
{
    const int total = document.checklists().Item(checklist).itemCount();
    // The block must fit both where it stands and where it goes. With 6 lines, a block of 2 can
    // start at row 4 at the latest, and a target equal to its present row is no move.
    if (first.isNone() || to.isNone() || count < 1 || first == to || first.value() + count > total ||
        to.value() + count > total)
        return nullptr;
    return std::unique_ptr<MoveCheckItems>(
        new MoveCheckItems(document, checklist.value(), first, count, to, text));
}

MoveCheckItem::MoveCheckItem(ChecklistDocument& document, int checklist, int item, int neighbour)
    : m_document(document), m_checklist(checklist), m_item(item), m_neighbour(neighbour)
{
    const Checkitems& items = *document.checklists().Item(checklist).items;
    // Up or down is judged by zorder, the order on display, not by position: a neighbour later in
    // the document but shown above still gives "Up". The items are dereferenced unchecked, so
    // create tests areNeighbours first.
    setText(items.Item(neighbour).zorder < items.Item(item).zorder ? QStringLiteral("Move Check Item Up")
                                                                   : QStringLiteral("Move Check Item Down"));
}

std::unique_ptr<MoveCheckItem> MoveCheckItem::create(ChecklistDocument& document, Position checklist,
                                                     Position item, Position neighbour)
{
    if (!document.areNeighbours(checklist.value(), item.value(), neighbour.value()))
        return nullptr;
    return std::unique_ptr<MoveCheckItem>(
        new MoveCheckItem(document, checklist.value(), item.value(), neighbour.value()));
}

AddChecklist::AddChecklist(ChecklistDocument& document, const ChecklistValues& values)
    : QUndoCommand(QStringLiteral("Add Checklist")), m_document(document), m_values(values)
{
}

std::unique_ptr<AddChecklist> AddChecklist::create(ChecklistDocument& document, const ChecklistValues& values)
{
    if (!document.canAddChecklist())
        return nullptr;
    return std::unique_ptr<AddChecklist>(new AddChecklist(document, values));
}

// The links to carry along are gathered at creation, while the checklist still has its old name.
EditChecklist::EditChecklist(ChecklistDocument& document, int checklist, const ChecklistValues& values)
    : ReplacingEdit(document, QStringLiteral("Edit Checklist"), document.checklistValues(checklist), values),
      m_checklist(checklist), m_links(document.linksCarriedBy(checklist, values.name))
{
}

std::unique_ptr<EditChecklist> EditChecklist::create(ChecklistDocument& document, Position checklist,
                                                     const ChecklistValues& values)
{
    if (document.checklistValues(checklist.value()) == values)
        return nullptr;
    return std::unique_ptr<EditChecklist>(new EditChecklist(document, checklist.value(), values));
}

RemoveChecklist::RemoveChecklist(ChecklistDocument& document, int checklist)
    : QUndoCommand(QStringLiteral("Remove Checklist")), m_document(document), m_checklist(checklist)
{
}

std::unique_ptr<RemoveChecklist> RemoveChecklist::create(ChecklistDocument& document, Position checklist)
{
    // A link refers to its checklist by name, so a checklist that some link still names is not
    // removed.
    if (!document.firstLinkTo(document.checklists().Item(checklist).key).checklist.isNone())
        return nullptr;
    return std::unique_ptr<RemoveChecklist>(new RemoveChecklist(document, checklist.value()));
}

OrganizeChecklists::OrganizeChecklists(ChecklistDocument& document, const QList<int>& order)
    : ReplacingEdit(document, QStringLiteral("Organize Checklists"), document.displayOrder(), order)
{
}

std::unique_ptr<OrganizeChecklists> OrganizeChecklists::create(ChecklistDocument& document,
                                                               const QList<int>& order)
{
    if (!document.isNewOrder(order))
        return nullptr;
    return std::unique_ptr<OrganizeChecklists>(new OrganizeChecklists(document, order));
}

RenameAircraft::RenameAircraft(ChecklistDocument& document, const QString& name)
    : ReplacingEdit(document, QStringLiteral("Rename Aircraft"), document.aircraft(), name)
{
}

std::unique_ptr<RenameAircraft> RenameAircraft::create(ChecklistDocument& document, const QString& name)
{
    if (document.aircraft() == name)
        return nullptr;
    return std::unique_ptr<RenameAircraft>(new RenameAircraft(document, name));
}

EditAuthorInformation::EditAuthorInformation(ChecklistDocument& document, const Prologue& prologue)
    : ReplacingEdit(document, QStringLiteral("Edit Author Information"), document.prologue(), prologue)
{
}

std::unique_ptr<EditAuthorInformation> EditAuthorInformation::create(ChecklistDocument& document,
                                                                     const Prologue& prologue)
{
    // sameAuthor, not a plain comparison of the two prologues, decides what counts as a change.
    if (sameAuthor(document.prologue(), prologue))
        return nullptr;
    return std::unique_ptr<EditAuthorInformation>(new EditAuthorInformation(document, prologue));
}

ReplaceTexts::ReplaceTexts(ChecklistDocument& document, const QString& text,
                           std::unique_ptr<ReplacePlan> plan)
    : QUndoCommand(text), m_document(document), m_plan(std::move(plan))
{
    // No new name is a name some checklist had, so the links of each are its own.
    m_links.reserve(m_plan->checklists.size());
    // One entry for each planned checklist, in the same order, since redo and undo pair the two
    // vectors by index. All are gathered before the first rename.
    for (const ReplacePlan::Name& change : m_plan->checklists)
        m_links.push_back(document.linksCarriedBy(change.checklist.value(), change.after.name));
}

// Defaulted here, where ReplacePlan is a complete type, as a unique_ptr needs in order to delete
// it.
ReplaceTexts::~ReplaceTexts() = default;

std::unique_ptr<ReplaceTexts> ReplaceTexts::create(ChecklistDocument& document, const QString& text,
                                                   ReplacePlan plan)
{
    if (plan.lines.empty() && plan.checklists.empty())
        return nullptr;
    return std::unique_ptr<ReplaceTexts>(
        new ReplaceTexts(document, text, std::make_unique<ReplacePlan>(std::move(plan))));
}

void ReplaceTexts::redo()
{
    // The lines hold the values not in the document: the new ones before a redo, the old ones
    // before an undo.
    m_document.beginItemChanges();
    // Each exchange swaps texts between document and plan. If a line reads "Flaps" and the plan
    // holds "Flaps up", afterwards the document has "Flaps up" and the plan "Flaps", ready for
    // undo to make the same call.
    for (ReplacePlan::Line& line : m_plan->lines)
        m_document.exchangeItemTexts(line.checklist.value(), line.item.value(), line.values);
    m_document.endItemChanges();
    // Names come after the lines, because renaming also changes the challenges of links, and the
    // line values were planned against the old names.
    for (std::size_t i = 0; i < m_plan->checklists.size(); ++i) {
        const ReplacePlan::Name& change = m_plan->checklists[i];
        // Unlike the lines, a checklist's values are set, not swapped, so before and after stay as
        // planned through any number of runs.
        m_document.setChecklist(change.checklist.value(), change.after, m_links[i]);
    }
}

void ReplaceTexts::undo()
{
    // The names go back first, last one first, mirroring redo. The index is unsigned, so it is
    // tested before being lowered: with 2 checklists it visits 1, then 0, and with none the loop
    // never starts.
    for (std::size_t i = m_plan->checklists.size(); i-- > 0;) {
        const ReplacePlan::Name& change = m_plan->checklists[i];
        m_document.setChecklist(change.checklist.value(), change.before, m_links[i]);
    }
    // The lines are swapped back in reverse, which would hold even for a line listed twice: if
    // redo took it from A to B to C, undo passes C, B, A.
    m_document.beginItemChanges();
    for (auto line = m_plan->lines.rbegin(); line != m_plan->lines.rend(); ++line)
        m_document.exchangeItemTexts(line->checklist.value(), line->item.value(), line->values);
    m_document.endItemChanges();
}
