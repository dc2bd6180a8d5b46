#include "mainwindow/ChecklistView.h"

#include "document/ChecklistDocument.h"
#include "mainwindow/ChecklistItemModel.h"
#include "mainwindow/RowList.h"
#include "model/Checklists.h"
#include "model/FixedTexts.h"
#include "model/Lookups.h"
#include "ui/Accessibility.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QProxyStyle>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

constexpr int listPageRows = 16;

RowList* makeList(QWidget* parent, ChecklistItemModel* items, const char* name, int left, int textRole)
{
    auto* list = new RowList(textRole, parent);
    list->setObjectName(QLatin1String(name));
    Twips::place(list, left, 1800, 3015, 3420);
    list->fitRows(listPageRows);
    list->setModel(items);
    return list;
}

// The contrast ratio of two colours, from 1 (the same) to 21 (black and white).
double contrast(const QColor& a, const QColor& b)
{
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double c) {
            return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The notes pane: its background in the colour of title-bar text, its text in whichever of the
// palette's window colours reads on that, or in plain black or white when neither does; both
// taken afresh from the palette it would inherit whenever that changes.
class NotesLabel : public QLabel
{
public:
    explicit NotesLabel(QWidget* parent) : QLabel(parent)
    {
        setAutoFillBackground(true);
        followPalette();
    }

protected:
    void changeEvent(QEvent* event) override
    {
        QLabel::changeEvent(event);
        if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange)
            followPalette();
    }

private:
    void followPalette()
    {
        if (m_following)
            return;
        const QScopedValueRollback following(m_following, true);
        const QPalette inherited = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
        // Only the two roles are the pane's own: every other one still comes from the desktop,
        // and a change of it is seen here.
        QPalette own;
        for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            const QColor background = inherited.color(group, QPalette::HighlightedText);
            QColor text = inherited.color(group, QPalette::WindowText);
            if (const QColor window = inherited.color(group, QPalette::Window);
                contrast(window, background) > contrast(text, background))
                text = window;
            if (contrast(text, background) < minimumContrast)
                text = contrast(Qt::black, background) > contrast(Qt::white, background) ? QColor(Qt::black)
                                                                                         : QColor(Qt::white);
            own.setColor(group, QPalette::Window, background);
            own.setColor(group, QPalette::WindowText, text);
        }
        setPalette(own);
    }

    // What body text needs to be read with ease.
    static constexpr double minimumContrast = 4.5;
    bool m_following = false;
};

class DropDownListStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override
    {
        return hint == SH_ComboBox_Popup ? 0 : QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

} // namespace

ChecklistView::ChecklistView(QWidget* parent)
    : QObject(parent), m_checklists(new QComboBox(parent)), m_items(new ChecklistItemModel(this)),
      m_challenges(makeList(parent, m_items, "Challenges", 120, Qt::DisplayRole)),
      m_responses(makeList(parent, m_items, "Responses", 3360, ChecklistItemModel::ResponseRole)),
      // Made after the lists took the model, so that on a removal the lists pick the row that
      // becomes current, as each list does with a selection of its own.
      m_selection(new QItemSelectionModel(m_items, this)),
      m_label1(new QLabel(QStringLiteral("Notes"), parent)), m_notes(new NotesLabel(parent))
{
    m_checklists->setObjectName(QStringLiteral("Checklists"));
    m_checklists->setEditable(false);
    m_checklists->setMaxVisibleItems(16);
    // Each entry is one line: the popup lays out thousands of checklists without measuring each.
    if (auto* entries = qobject_cast<QListView*>(m_checklists->view()))
        entries->setUniformItemSizes(true);
    // A list that drops down below the box, as a drop-down list box does, rather than a menu over
    // it: a menu is made as wide as the widest of the thousands of names a document may hold, and
    // measuring them all took longer than a user waits for a list to open.
    auto* dropDown = new DropDownListStyle;
    dropDown->setParent(this);
    m_checklists->setStyle(dropDown);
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
    Twips::place(m_notes, 120, 5760, 6255, 1455);

    connect(m_checklists, &QComboBox::currentIndexChanged, this,
            [this] { showCurrentEntryInList(m_checklists); });
    connect(m_checklists, &QComboBox::currentIndexChanged, this, &ChecklistView::checklistChosen);
    for (RowList* list : {m_challenges, m_responses}) {
        QItemSelectionModel* own = list->selectionModel();
        list->setSelectionModel(m_selection);
        delete own;
        connect(list, &RowList::extendTo, this, [this](int row) {
            const int anchor = m_anchor >= 0 && m_anchor < rowCount() ? m_anchor : row;
            const int first = std::min(anchor, row);
            selectRows({DisplayRow(first), std::abs(row - anchor) + 1}, DisplayRow(row));
            m_anchor = anchor;
        });
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this,
                [this, list](int top) { listScrolled(list, top); });
    }
    connect(m_selection, &QItemSelectionModel::currentRowChanged, this, &ChecklistView::rowChanged);
    // A block grown or shrunk about the same current row changes what the commands may do.
    connect(m_selection, &QItemSelectionModel::selectionChanged, this, [this] {
        if (syncGuard || rowsChanging)
            return;
        // A click on the current row starts a block there anew, though the row stays current.
        if (!m_keepAnchor)
            m_anchor = selectedRow().value();
        emit selectionChanged();
    });
}

QString ChecklistView::challengeDisplayText(const Checkitem& item)
{
    return ChecklistItemModel::challengeDisplayText(item);
}

const Checkitem* ChecklistView::item(DisplayRow row) const
{
    return m_items->itemAt(row.value());
}

void ChecklistView::setChecklistEntries(const QStringList& names)
{
    const QSignalBlocker blocker(m_checklists);
    m_checklists->clear();
    m_checklists->addItem(FixedText::newChecklistEntry.toString());
    m_checklists->addItems(names);
    m_checklists->setCurrentIndex(-1);
    showCurrentEntryInList(m_checklists);
}

void ChecklistView::clearChecklistEntries()
{
    const QSignalBlocker blocker(m_checklists);
    m_checklists->clear();
    showCurrentEntryInList(m_checklists);
}

QString ChecklistView::currentChecklistName() const
{
    return m_checklists->currentText();
}

ChooserEntry ChecklistView::currentChecklistEntry() const
{
    return ChooserEntry(m_checklists->currentIndex());
}

void ChecklistView::selectChecklistEntry(ChooserEntry entry)
{
    m_checklists->setCurrentIndex(entry.value());
}

void ChecklistView::follow(const ChecklistDocument& document)
{
    const auto shown = [this](const Checklist* checklist) { return checklist == m_items->checklist(); };
    connect(&document, &ChecklistDocument::itemInserted, this,
            [this, shown](const Checklist* checklist, DisplayRow row, const Checkitem* item) {
                if (!shown(checklist))
                    return;
                const QScopedValueRollback changing(rowsChanging, true);
                m_items->insertItem(row.value(), *item);
            });
    connect(&document, &ChecklistDocument::itemRemoved, this,
            [this, shown](const Checklist* checklist, DisplayRow row) {
                if (!shown(checklist))
                    return;
                const QScopedValueRollback changing(rowsChanging, true);
                const int top = topRow();
                m_items->removeItem(row.value());
                keepTop(top);
            });
    connect(&document, &ChecklistDocument::itemsRemoved, this,
            [this, shown](const Checklist* checklist, DisplayRow row, int count) {
                if (!shown(checklist))
                    return;
                const QScopedValueRollback changing(rowsChanging, true);
                const int top = topRow();
                m_items->removeItems(row.value(), count);
                keepTop(top);
            });
    connect(&document, &ChecklistDocument::itemChanged, this,
            [this, shown](const Checklist* checklist, DisplayRow row, const Checkitem* item) {
                if (shown(checklist))
                    m_items->changeItem(row.value(), *item);
            });
    connect(&document, &ChecklistDocument::itemChangesBegun, this, [this] { m_items->holdChanges(); });
    connect(&document, &ChecklistDocument::itemChangesEnded, this, [this] { m_items->releaseChanges(); });
    // Neighbours swap places: two rows change, and nothing else needs laying out again.
    connect(&document, &ChecklistDocument::itemsMoved, this,
            [this, shown](const Checklist* checklist, DisplayRow from, int count, DisplayRow to) {
                if (!shown(checklist))
                    return;
                const int low = std::min(from.value(), to.value());
                const int high = std::max(from.value(), to.value()) + count;
                std::vector<const Checkitem*> rows;
                for (int row = low; row < high; ++row)
                    if (const Checkitem* item = m_items->itemAt(row))
                        rows.push_back(item);
                if (int(rows.size()) != high - low)
                    return;
                // The block and the rows it passes trade places.
                const int block = from.value() - low;
                if (from < to)
                    std::rotate(rows.begin(), rows.begin() + block + count, rows.end());
                else
                    std::rotate(rows.begin(), rows.begin() + block, rows.begin() + block + count);
                const QScopedValueRollback changing(rowsChanging, true);
                for (int row = low; row < high; ++row)
                    m_items->changeItem(row, *rows[std::size_t(row - low)]);
            });
    connect(&document, &ChecklistDocument::itemMoved, this,
            [this, shown](const Checklist* checklist, DisplayRow from, DisplayRow to) {
                const Checkitem* moved = m_items->itemAt(from.value());
                const Checkitem* other = m_items->itemAt(to.value());
                if (!shown(checklist) || !moved || !other)
                    return;
                m_items->changeItem(from.value(), *other);
                m_items->changeItem(to.value(), *moved);
            });

    connect(&document, &ChecklistDocument::checklistAdded, this,
            [this](const Checklist* checklist, DisplayRow row) {
                const QSignalBlocker blocker(m_checklists);
                m_checklists->insertItem(entryOfRow(row).value(), checklist->key);
                showCurrentEntryInList(m_checklists);
            });
    connect(&document, &ChecklistDocument::checklistRemoved, this,
            [this, shown](const Checklist* checklist, DisplayRow row) {
                if (shown(checklist))
                    clearRows();
                const QSignalBlocker blocker(m_checklists);
                m_checklists->removeItem(entryOfRow(row).value());
                showCurrentEntryInList(m_checklists);
            });
    connect(&document, &ChecklistDocument::checklistRenamed, this,
            [this](const Checklist* checklist, DisplayRow row) {
                m_checklists->setItemText(entryOfRow(row).value(), checklist->key);
            });
}

void ChecklistView::setCurrentChecklistEntry(ChooserEntry entry)
{
    const QSignalBlocker blocker(m_checklists);
    m_checklists->setCurrentIndex(entry.value());
    showCurrentEntryInList(m_checklists);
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

int ChecklistView::rowCount() const
{
    return m_items->rowCount();
}

DisplayRow ChecklistView::selectedRow() const
{
    return DisplayRow(m_selection->currentIndex().row());
}

void ChecklistView::selectRow(DisplayRow row)
{
    const bool alreadyCurrent = row == selectedRow();
    m_selection->setCurrentIndex(m_items->index(row.value()), QItemSelectionModel::ClearAndSelect);
    // The selection raises nothing for a row that is already current; bring the lists in step
    // anyway, with the row in view: rows taken out above it may have left it above the top row.
    if (alreadyCurrent) {
        if (!row.isNone())
            for (RowList* list : {m_challenges, m_responses})
                list->scrollTo(m_items->index(row.value()));
        rowChanged();
    }
}

RowBlock ChecklistView::selectedBlock() const
{
    const QModelIndexList rows = m_selection->selectedRows();
    if (rows.isEmpty()) {
        const DisplayRow current = selectedRow();
        return {current, current.isNone() ? 0 : 1};
    }
    int first = rows.first().row();
    int last = first;
    for (const QModelIndex& index : rows) {
        first = std::min(first, index.row());
        last = std::max(last, index.row());
    }
    return {DisplayRow(first), last - first + 1};
}

void ChecklistView::selectRows(RowBlock block, DisplayRow current)
{
    if (block.count <= 1) {
        selectRow(current);
        return;
    }
    // Shift extends it from its other end.
    const int last = block.first.value() + block.count - 1;
    m_anchor = current.value() == last ? block.first.value() : last;
    const QScopedValueRollback keep(m_keepAnchor, true);
    const QItemSelection rows(m_items->index(block.first.value()),
                              m_items->index(block.first.value() + block.count - 1));
    {
        const QScopedValueRollback guard(syncGuard, true);
        m_selection->setCurrentIndex(m_items->index(current.value()), QItemSelectionModel::NoUpdate);
        m_selection->select(rows, QItemSelectionModel::ClearAndSelect);
    }
    for (RowList* list : {m_challenges, m_responses})
        list->scrollTo(m_items->index(current.value()));
    rowChanged();
}

int ChecklistView::topRow() const
{
    return m_challenges->verticalScrollBar()->value();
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

void ChecklistView::keepTop(int top)
{
    // A removed current row makes the row below it current while it is still below the page, and
    // the lists scroll to it, though it moves up into the removed row's place. Fewer rows may also
    // end above the top row: the next layout would clamp the scroll bars, and that would pass for
    // the user scrolling and move the selection. Scroll to where the rows are to stay now instead.
    top = std::min(top, std::max(0, rowCount() - pageRows()));
    const QScopedValueRollback guard(syncGuard, true);
    for (RowList* list : {m_challenges, m_responses})
        list->verticalScrollBar()->setValue(top);
}

RowList* ChecklistView::partnerOf(RowList* list) const
{
    return list == m_challenges ? m_responses : m_challenges;
}

void ChecklistView::rowChanged()
{
    if (syncGuard || rowsChanging)
        return;
    if (!m_keepAnchor)
        m_anchor = selectedRow().value();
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
    const int selected = selectedRow().value();
    const int page = pageRows();
    if (selected < top)
        selectRow(DisplayRow(top));
    else if (selected >= top + page)
        selectRow(DisplayRow(top + page - 1));
}
