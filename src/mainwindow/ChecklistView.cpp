#include "mainwindow/ChecklistView.h"

#include "mainwindow/Twips.h"
#include "model/Checklists.h"
#include "model/Lookups.h"

#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QListWidget>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int listPageRows = 16;
const QString newEntry = QStringLiteral("(new)");

// Rows of one fixed height, chosen so that the list shows exactly a page of rows.
class FixedRowDelegate : public QStyledItemDelegate
{
public:
    FixedRowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), m_height(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

// Every row has the same height, so a row whose text changes moves no other row. QListView would
// lay out all rows again for each changed one, which made moving or editing a row in a long
// checklist cost as much as filling it.
class RowList : public QListWidget
{
public:
    using QListWidget::QListWidget;

protected:
    // A row stays selected until another one is picked: a click below the last row or a
    // Ctrl+click on the selected row would clear this list alone, while its partner and the
    // commands still follow the current row.
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override
    {
        const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
        if (!index.isValid() || command.testFlag(QItemSelectionModel::Deselect))
            return QItemSelectionModel::NoUpdate;
        return command;
    }

    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override
    {
        QAbstractItemView::dataChanged(topLeft, bottomRight, roles);
    }
};

QListWidget* makeList(QWidget* parent, const char* name, int left)
{
    auto* list = new RowList(parent);
    list->setObjectName(QLatin1String(name));
    Twips::place(list, left, 1800, 3015, 3420);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setUniformItemSizes(true);
    const int rowHeight = std::max(1, (list->height() - 2 * list->frameWidth()) / listPageRows);
    list->setItemDelegate(new FixedRowDelegate(rowHeight, list));
    // Whole rows only, so that the last visible row is a full one.
    list->resize(list->width(), 2 * list->frameWidth() + listPageRows * rowHeight);
    return list;
}

// Rows go to the lists in batches: the texts are still in the cache when the lists copy them,
// and no copy of every row's texts stands beside the lists.
constexpr qsizetype rowsPerBatch = 1024;

} // namespace

ChecklistView::ChecklistView(QWidget* parent)
    : QObject(parent),
      m_checklists(new QComboBox(parent)),
      m_challenges(makeList(parent, "Challenges", 120)),
      m_responses(makeList(parent, "Responses", 3360)),
      m_label1(new QLabel(QStringLiteral("Notes"), parent)),
      m_notes(new QLabel(parent))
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
    for (QListWidget* list : {m_challenges, m_responses}) {
        connect(list, &QListWidget::currentRowChanged, this, [this, list](int row) { rowClicked(list, row); });
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, list](int top) { listScrolled(list, top); });
    }
}

QString ChecklistView::challengeDisplayText(const Checkitem& item)
{
    if (item.kind == CheckitemKind::Link)
        return QStringLiteral("<link=\"") + item.challenge + QStringLiteral("\">");
    return item.challenge;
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

void ChecklistView::appendRow(const Checkitem& item)
{
    const QSignalBlocker blockChallenges(m_challenges);
    const QSignalBlocker blockResponses(m_responses);
    m_itemKeys.append(item.key);
    m_challenges->addItem(challengeDisplayText(item));
    m_responses->addItem(item.response);
}

void ChecklistView::setRow(int row, const Checkitem& item)
{
    m_itemKeys[row] = item.key;
    m_challenges->item(row)->setText(challengeDisplayText(item));
    m_responses->item(row)->setText(item.response);
}

void ChecklistView::removeRow(int row)
{
    const QSignalBlocker blockChallenges(m_challenges);
    const QSignalBlocker blockResponses(m_responses);
    m_itemKeys.removeAt(row);
    delete m_challenges->takeItem(row);
    delete m_responses->takeItem(row);
}

void ChecklistView::rewriteRows(const Checklist& checklist)
{
    if (!checklist.items)
        return;
    QHash<QString, const Checkitem*> byKey;
    for (const auto& item : *checklist.items)
        byKey.insert(item->key, item.get());
    for (int row = 0; row < rowCount(); ++row)
        if (const Checkitem* item = byKey.value(m_itemKeys.at(row)))
            setRow(row, *item);
}

void ChecklistView::appendChecklistEntry(const QString& name)
{
    const QSignalBlocker blocker(m_checklists);
    m_checklists->addItem(name);
}

void ChecklistView::removeChecklistEntry(int entry)
{
    const QSignalBlocker blocker(m_checklists);
    m_checklists->removeItem(entry);
}

void ChecklistView::setChecklistEntryText(int entry, const QString& name)
{
    m_checklists->setItemText(entry, name);
}

void ChecklistView::setCurrentChecklistEntry(int entry)
{
    const QSignalBlocker blocker(m_checklists);
    m_checklists->setCurrentIndex(entry);
}

void ChecklistView::clearRows()
{
    const QSignalBlocker blockChallenges(m_challenges);
    const QSignalBlocker blockResponses(m_responses);
    m_itemKeys.clear();
    m_challenges->clear();
    m_responses->clear();
    // Cleared lists start again at their top. Left alone, the scroll bars keep the old position
    // until the next layout clamps it to the new rows, and that would pass for the user
    // scrolling and move the selection.
    syncGuard = true;
    m_challenges->verticalScrollBar()->setValue(0);
    m_responses->verticalScrollBar()->setValue(0);
    syncGuard = false;
}

void ChecklistView::fillItemLists(const ::Checklists* document, const QString& name)
{
    clearRows();
    if (name.isEmpty() || !document)
        return;
    const int index = checklistIndexByName(*document, name);
    if (index == 0 || !document->Item(index).items)
        return;

    const auto items = document->Item(index).items->inZorder();
    const qsizetype count = static_cast<qsizetype>(items.size());
    m_itemKeys.reserve(count);
    QStringList challenges;
    QStringList responses;
    challenges.reserve(std::min(count, rowsPerBatch));
    responses.reserve(std::min(count, rowsPerBatch));
    const QSignalBlocker blockChallenges(m_challenges);
    const QSignalBlocker blockResponses(m_responses);
    for (qsizetype first = 0; first < count; first += rowsPerBatch) {
        challenges.clear();
        responses.clear();
        for (qsizetype row = first; row < std::min(count, first + rowsPerBatch); ++row) {
            const Checkitem& item = *items[static_cast<std::size_t>(row)];
            m_itemKeys.append(item.key);
            challenges.append(challengeDisplayText(item));
            responses.append(item.response);
        }
        m_challenges->addItems(challenges);
        m_responses->addItems(responses);
    }
}

int ChecklistView::selectedRow() const
{
    return m_challenges->currentRow();
}

QString ChecklistView::selectedKey() const
{
    const int row = selectedRow();
    return row >= 0 && row < rowCount() ? m_itemKeys.at(row) : QString();
}

void ChecklistView::selectRow(int row)
{
    const bool alreadyCurrent = row == selectedRow();
    m_challenges->setCurrentRow(row);
    // The lists raise nothing for a row that is already current; bring them in step anyway.
    if (alreadyCurrent)
        rowClicked(m_challenges, row);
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

bool ChecklistView::notesShown() const
{
    return !m_notes->isHidden();
}

void ChecklistView::setNotesShown(bool shown)
{
    m_label1->setVisible(shown);
    m_notes->setVisible(shown);
}

QListWidget* ChecklistView::partnerOf(QListWidget* list) const
{
    return list == m_challenges ? m_responses : m_challenges;
}

void ChecklistView::rowClicked(QListWidget* source, int row)
{
    if (syncGuard)
        return;
    syncGuard = true;
    QListWidget* partner = partnerOf(source);
    if (row < 0) {
        partner->setCurrentRow(-1);
        partner->clearSelection();
    } else {
        partner->setCurrentRow(row);
    }
    partner->verticalScrollBar()->setValue(source->verticalScrollBar()->value());
    syncGuard = false;
    emit selectionChanged();
}

void ChecklistView::listScrolled(QListWidget* source, int top)
{
    if (syncGuard)
        return;
    syncGuard = true;
    partnerOf(source)->verticalScrollBar()->setValue(top);
    syncGuard = false;

    // Keep the selection in view. The list that scrolled may already hold a newer selection
    // than its partner (keyboard moves scroll before they report the new row), so measure there.
    const int selected = source->currentRow();
    const int page = pageRows();
    if (selected < top)
        selectRow(top);
    else if (selected >= top + page)
        selectRow(top + page - 1);
}
