#include "mainwindow/ChecklistView.h"

#include "document/ChecklistDocument.h"
#include "mainwindow/ChecklistItemModel.h"
#include "mainwindow/RowList.h"
#include "mainwindow/Twips.h"
#include "model/Checklists.h"
#include "model/Lookups.h"

#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int listPageRows = 16;
const QString newEntry = QStringLiteral("(new)");

RowList* makeList(QWidget* parent, ChecklistItemModel* items, const char* name, int left, int textRole)
{
    auto* list = new RowList(textRole, parent);
    list->setObjectName(QLatin1String(name));
    Twips::place(list, left, 1800, 3015, 3420);
    list->fitRows(listPageRows);
    list->setModel(items);
    return list;
}

} // namespace

ChecklistView::ChecklistView(QWidget* parent)
    : QObject(parent), m_checklists(new QComboBox(parent)), m_items(new ChecklistItemModel(this)),
      m_challenges(makeList(parent, m_items, "Challenges", 120, Qt::DisplayRole)),
      m_responses(makeList(parent, m_items, "Responses", 3360, ChecklistItemModel::ResponseRole)),
      // Made after the lists took the model, so that on a removal the lists pick the row that
      // becomes current, as each list does with a selection of its own.
      m_selection(new QItemSelectionModel(m_items, this)),
      m_label1(new QLabel(QStringLiteral("Notes"), parent)), m_notes(new QLabel(parent))
{
    m_checklists->setObjectName(QStringLiteral("Checklists"));
    m_checklists->setEditable(false);
    m_checklists->setMaxVisibleItems(16);
    Twips::place(m_checklists, 120, 720, 3015, 330);

    m_label1->setObjectName(QStringLiteral("Label1"));
    m_label1->setTextFormat(Qt::PlainText);
    m_label1->setFont(Twips::arial(9.75, true));
    Twips::place(m_label1, 120, 5400, 2775, 255);

    m_notes->setObjectName(QStringLiteral("Notes"));
    // Notes are shown exactly as stored: markup in them is text, and their line breaks stay.
    m_notes->setTextFormat(Qt::PlainText);
    m_notes->setWordWrap(true);
    m_notes->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_notes->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_notes->setAutoFillBackground(true);
    QPalette palette = m_notes->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::HighlightedText));
    m_notes->setPalette(palette);
    Twips::place(m_notes, 120, 5760, 6255, 1455);

    connect(m_checklists, &QComboBox::currentIndexChanged, this, &ChecklistView::checklistChosen);
    for (RowList* list : {m_challenges, m_responses}) {
        QItemSelectionModel* own = list->selectionModel();
        list->setSelectionModel(m_selection);
        delete own;
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, list](int top) { listScrolled(list, top); });
    }
    connect(m_selection, &QItemSelectionModel::currentRowChanged, this, &ChecklistView::rowChanged);
}

QString ChecklistView::challengeDisplayText(const Checkitem& item)
{
    return ChecklistItemModel::challengeDisplayText(item);
}

QStringList ChecklistView::ItemKeys() const
{
    return m_items->keys();
}

const Checkitem* ChecklistView::item(int row) const
{
    return m_items->itemAt(row);
}

void ChecklistView::setChecklistEntries(const QStringList& names)
{
    const QSignalBlocker blocker(m_checklists);
    m_checklists->clear();
    m_checklists->addItem(newEntry);
    m_checklists->addItems(names);
    m_checklists->setCurrentIndex(-1);
}

void ChecklistView::clearChecklistEntries()
{
    const QSignalBlocker blocker(m_checklists);
    m_checklists->clear();
}

QString ChecklistView::currentChecklistName() const
{
    return m_checklists->currentText();
}

int ChecklistView::currentChecklistEntry() const
{
    return m_checklists->currentIndex();
}

void ChecklistView::selectChecklistEntry(int entry)
{
    m_checklists->setCurrentIndex(entry);
}

void ChecklistView::follow(const ChecklistDocument& document)
{
    const auto shown = [this](const Checklist* checklist) { return checklist == m_items->checklist(); };
    connect(&document, &ChecklistDocument::itemInserted, this,
            [this, shown](const Checklist* checklist, int row, const Checkitem* item) {
                if (!shown(checklist))
                    return;
                const QScopedValueRollback changing(rowsChanging, true);
                m_items->insertItem(row, *item);
            });
    connect(&document, &ChecklistDocument::itemRemoved, this,
            [this, shown](const Checklist* checklist, int row) {
                if (!shown(checklist))
                    return;
                const QScopedValueRollback changing(rowsChanging, true);
                m_items->removeItem(row);
                keepTopInRange();
            });
    connect(&document, &ChecklistDocument::itemsRemoved, this,
            [this, shown](const Checklist* checklist, int row, int count) {
                if (!shown(checklist))
                    return;
                const QScopedValueRollback changing(rowsChanging, true);
                m_items->removeItems(row, count);
                keepTopInRange();
            });
    connect(&document, &ChecklistDocument::itemChanged, this,
            [this, shown](const Checklist* checklist, int row, const Checkitem* item) {
                if (shown(checklist))
                    m_items->changeItem(row, *item);
            });
    // Neighbours swap places: two rows change, and nothing else needs laying out again.
    connect(&document, &ChecklistDocument::itemMoved, this,
            [this, shown](const Checklist* checklist, int from, int to) {
                const Checkitem* moved = m_items->itemAt(from);
                const Checkitem* other = m_items->itemAt(to);
                if (!shown(checklist) || !moved || !other)
                    return;
                m_items->changeItem(from, *other);
                m_items->changeItem(to, *moved);
            });

    // Entry n of the chooser is the checklist shown at n - 1, after "(new)".
    connect(&document, &ChecklistDocument::checklistAdded, this, [this](const Checklist* checklist, int row) {
        const QSignalBlocker blocker(m_checklists);
        m_checklists->insertItem(row + 1, checklist->key);
    });
    connect(&document, &ChecklistDocument::checklistRemoved, this,
            [this, shown](const Checklist* checklist, int row) {
                if (shown(checklist))
                    clearRows();
                const QSignalBlocker blocker(m_checklists);
                m_checklists->removeItem(row + 1);
            });
    connect(
        &document, &ChecklistDocument::checklistRenamed, this,
        [this](const Checklist* checklist, int row) { m_checklists->setItemText(row + 1, checklist->key); });
}

void ChecklistView::setCurrentChecklistEntry(int entry)
{
    const QSignalBlocker blocker(m_checklists);
    m_checklists->setCurrentIndex(entry);
}

void ChecklistView::showChecklist(const Checklist* checklist)
{
    {
        const QScopedValueRollback changing(rowsChanging, true);
        m_items->setChecklist(checklist);
    }
    // New rows start at their top. Left alone, the scroll bars keep the old position until the
    // next layout clamps it to the new rows, and that would pass for the user scrolling and move
    // the selection.
    const QScopedValueRollback guard(syncGuard, true);
    m_challenges->verticalScrollBar()->setValue(0);
    m_responses->verticalScrollBar()->setValue(0);
}

void ChecklistView::clearRows()
{
    showChecklist(nullptr);
}

void ChecklistView::fillItemLists(const ::Checklists* document, const QString& name)
{
    const int index = name.isEmpty() || !document ? 0 : checklistIndexByName(*document, name);
    showChecklist(index ? &document->Item(index) : nullptr);
}

void ChecklistView::fillItemLists(const Checklist& checklist)
{
    showChecklist(&checklist);
}

int ChecklistView::rowCount() const
{
    return m_items->rowCount();
}

int ChecklistView::selectedRow() const
{
    return m_selection->currentIndex().row();
}

QString ChecklistView::selectedKey() const
{
    return m_items->keyAt(selectedRow());
}

void ChecklistView::selectRow(int row)
{
    const bool alreadyCurrent = row == selectedRow();
    m_selection->setCurrentIndex(m_items->index(row), QItemSelectionModel::ClearAndSelect);
    // The selection raises nothing for a row that is already current; bring the lists in step anyway.
    if (alreadyCurrent)
        rowChanged();
}

int ChecklistView::topRow() const
{
    return m_challenges->verticalScrollBar()->value();
}

void ChecklistView::setTopRow(int row)
{
    m_challenges->verticalScrollBar()->setValue(row);
}

int ChecklistView::pageRows() const
{
    const int rowHeight = m_challenges->sizeHintForRow(0);
    return rowHeight > 0 ? std::max(1, m_challenges->viewport()->height() / rowHeight) : listPageRows;
}

void ChecklistView::setNotesShown(bool shown)
{
    m_label1->setVisible(shown);
    m_notes->setVisible(shown);
}

void ChecklistView::keepTopInRange()
{
    // Fewer rows may end above the top row: the next layout would clamp the scroll bars, and that
    // would pass for the user scrolling and move the selection. Scroll there now instead.
    const int last = std::max(0, rowCount() - pageRows());
    if (topRow() <= last)
        return;
    const QScopedValueRollback guard(syncGuard, true);
    for (RowList* list : {m_challenges, m_responses})
        list->verticalScrollBar()->setValue(last);
}

RowList* ChecklistView::partnerOf(RowList* list) const
{
    return list == m_challenges ? m_responses : m_challenges;
}

void ChecklistView::rowChanged()
{
    if (syncGuard || rowsChanging)
        return;
    // Both lists follow the one selection and scroll to it alike; the one the user works in
    // sets the top row all the same, should the other have been left elsewhere.
    RowList* source = m_responses->hasFocus() ? m_responses : m_challenges;
    {
        const QScopedValueRollback guard(syncGuard, true);
        partnerOf(source)->verticalScrollBar()->setValue(source->verticalScrollBar()->value());
    }
    emit selectionChanged();
}

void ChecklistView::listScrolled(RowList* source, int top)
{
    if (syncGuard)
        return;
    {
        const QScopedValueRollback guard(syncGuard, true);
        partnerOf(source)->verticalScrollBar()->setValue(top);
    }

    // Keep the selection in view.
    const int selected = selectedRow();
    const int page = pageRows();
    if (selected < top)
        selectRow(top);
    else if (selected >= top + page)
        selectRow(top + page - 1);
}
