/*
 * Makes the undo steps that paste lines, duplicate a checklist or paste a whole one. The static
 * create functions ask the document whether there is room and prepare the values or the finished
 * copy; the document itself changes when redo runs, which QUndoStack does on push. Afterwards the
 * same objects go back and forth: undo takes them out of the document and the command owns them
 * until the next redo moves them in again. Undo finds them by place, so later steps have to be
 * undone first.
 */
#include "document/CopyEdits.h"

#include "document/CheckitemClipboard.h"
#include "model/Lookups.h"

#include <algorithm>

PasteCheckItems::PasteCheckItems(ChecklistDocument& document, int checklist,
                                 const QList<CheckitemValues>& values)
    : QUndoCommand(values.size() == 1 ? QStringLiteral("Paste Check Item")
                                      : QStringLiteral("Paste Check Items")),
      m_document(document), m_checklist(checklist), m_values(values)
{
}

std::unique_ptr<PasteCheckItems> PasteCheckItems::create(ChecklistDocument& document, Position checklist,
                                                         const QList<CheckitemValues>& values)
{
    if (values.isEmpty() || !document.canAddItems(checklist.value(), values.size()))
        return nullptr;
    return std::unique_ptr<PasteCheckItems>(new PasteCheckItems(document, checklist.value(), values));
}

void PasteCheckItems::redo()
{
    // Empty on the first run: create refuses an empty paste, and undo has not filled it yet.
    if (!m_undone.empty()) {
        m_document.appendItems(m_checklist, std::move(m_undone));
        m_undone.clear();
        return;
    }
    // Read before the lines are added, so that undo can tell a checklist without a collection from
    // one whose collection was empty.
    m_madeItems = !m_document.checklists().Item(m_checklist).items;
    m_document.addItems(m_checklist, m_values);
}

void PasteCheckItems::undo()
{
    // The pasted lines stand last once later steps are undone, so after a paste of 3 the last 3
    // are taken.
    m_undone = m_document.takeLastItems(m_checklist, static_cast<int>(m_values.size()));
    if (m_madeItems)
        m_document.dropEmptyItems(m_checklist);
}

namespace {

// The name of a copy of the checklist: "<name> (2)", or the next number no checklist has.
QString duplicateName(const Checklists& checklists, const QString& name)
{
    // Only names of the form "<name> (n)" can stand in the way: one pass marks their numbers.
    const QString head = name + QStringLiteral(" (");
    // Slot i stands for the number i + 2. With one slot more than there are checklists, the names
    // cannot fill them all. Among "A", "A (2)" and "A (4)", slots 0 and 2 of the 4 are taken, and
    // a copy of "A" becomes "A (3)".
    std::vector<bool> taken(std::size_t(checklists.Count()) + 1, false);
    for (const auto& checklist : checklists) {
        const QString& other = checklist->key;
        if (!other.startsWith(head) || !other.endsWith(QLatin1Char(')')))
            continue;
        // Only the digits QString::number writes; a number beyond the marks is never the next.
        const QStringView digits = QStringView(other).sliced(head.size(), other.size() - head.size() - 1);
        // Six digits at most keep the conversion far from overflow. "A ()", "A (02)" and "A (x)"
        // are passed over, as no name made here could equal them.
        if (digits.isEmpty() || digits.size() > 6 || digits.startsWith(u'0') ||
            !std::all_of(digits.begin(), digits.end(), [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        const qint64 n = digits.toLongLong();
        if (n >= 2 && n - 2 < qint64(taken.size()))
            taken[std::size_t(n - 2)] = true;
    }
    const auto free = std::find(taken.begin(), taken.end(), false);
    return head + QString::number(2 + (free - taken.begin())) + QLatin1Char(')');
}

} // namespace

DuplicateChecklist::DuplicateChecklist(ChecklistDocument& document, const QString& text,
                                       std::unique_ptr<Checklist> copy)
    : QUndoCommand(text), m_document(document), m_copy(std::move(copy))
{
}

std::unique_ptr<DuplicateChecklist> DuplicateChecklist::create(ChecklistDocument& document,
                                                               Position checklist)
{
    if (!document.canAddChecklist())
        return nullptr;
    const Checklists& checklists = document.checklists();
    const Checklist& original = checklists.Item(checklist);
    auto copy = std::make_unique<Checklist>();
    copy->key = duplicateName(checklists, original.key);
    copy->sound = original.sound;
    copy->hidden = original.hidden;
    copy->separator = original.separator;
    // An original without a collection gives a copy without one.
    if (original.items) {
        // Keys belong to their checklist, so the copy's items keep theirs.
        Checkitems& items = copy->ensureItems();
        for (const auto& item : *original.items)
            items.insert(items.Count() + 1, std::make_unique<Checkitem>(*item));
    }
    return std::unique_ptr<DuplicateChecklist>(
        new DuplicateChecklist(document, QStringLiteral("Duplicate Checklist"), std::move(copy)));
}

void DuplicateChecklist::redo()
{
    // Worked out anew by each redo and kept for undo. With 4 checklists in the document, the copy
    // gets the 1-based position 5 and the 0-based zorder 4.
    m_position = m_document.checklists().Count() + 1;
    m_copy->zorder = static_cast<qint16>(m_position - 1);
    m_document.insertChecklist(m_position, std::move(m_copy));
}

std::unique_ptr<PasteChecklist> PasteChecklist::create(ChecklistDocument& document,
                                                       const PastedChecklistValues& pasted)
{
    if (!document.canAddChecklist())
        return nullptr;
    const Checklists& checklists = document.checklists();
    auto copy = std::make_unique<Checklist>();
    const QString& name = pasted.checklist.name;
    copy->key = checklistIndexByName(checklists, name) > 0 ? duplicateName(checklists, name) : name;
    copy->sound = pasted.checklist.sound;
    copy->separator = pasted.checklist.separator;
    Checkitems& items = copy->ensureItems();
    for (const CheckitemValues& item : pasted.items) {
        // Keyed as Add keys the lines of a new checklist.
        auto line = std::make_unique<Checkitem>();
        // The count is read before the insert, so the first line gets the key for 1 and zorder 0.
        line->key = Checkitems::keyFor(items.Count() + 1);
        line->challenge = item.challenge;
        line->response = item.response;
        line->sound = item.sound;
        line->notes = item.notes;
        line->kind = item.kind;
        line->zorder = static_cast<qint16>(items.Count());
        items.insert(items.Count() + 1, std::move(line));
    }
    return std::unique_ptr<PasteChecklist>(
        new PasteChecklist(document, QStringLiteral("Paste Checklist"), std::move(copy)));
}
