/*
 * Lists the problems found in the open document and keeps the list current as the document is
 * edited. ProblemModel holds them as flat rows in display order: check() rebuilds them all, while
 * recheckContents() and recheckLine() replace only the rows that contentRows() finds for one
 * checklist or line. CheckWindow notes what each document signal touched and does the checking
 * later, when the undo history's index changes or the document is reset. While hidden it checks
 * nothing, and showing it checks everything. The rechecks do nothing until check() has run on a
 * loaded document.
 */
#include "mainwindow/CheckWindow.h"

#include "document/ChecklistDocument.h"
#include "mainwindow/ToolWindow.h"
#include "ui/Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QUndoStack>
#include <QVBoxLayout>
#include <algorithm>
#include <limits>
#include <tuple>

// Keeps a pointer to the document for the later rechecks, so the document must outlive them. With
// no document loaded the rows stay empty and m_checker stays null, which the rechecks test.
void ProblemModel::check(const ChecklistDocument& document)
{
    beginResetModel();
    m_rows.clear();
    m_document = &document;
    m_checker.reset();
    if (document.isLoaded()) {
        const Checklists& checklists = document.checklists();
        m_checker = std::make_unique<DocumentChecker>(checklists);
        QList<DocumentProblem> problems = m_checker->all();
        // The author block's after the aircraft's own, which come first.
        const qsizetype aircraftEnd =
            std::find_if(problems.begin(), problems.end(),
                         [](const DocumentProblem& problem) { return !problem.checklist.isNone(); }) -
            problems.begin();
        const QList<DocumentProblem> author = checkPrologue(document.prologue());
        // With two aircraft problems, one author problem and three of checklists, aircraftEnd is 2
        // and the rows come out as 2 + 1 + 3. contentRows() searches by order, so rows without a
        // checklist must stay ahead of the rest.
        problems = problems.first(aircraftEnd) + author + problems.sliced(aircraftEnd);
        for (DocumentProblem& problem : problems) {
            const QString name =
                problem.checklist.isNone() ? QString() : checklists.Item(problem.checklist).key;
            m_rows.append({std::move(problem), name});
        }
    }
    endResetModel();
}

std::pair<QList<ProblemModel::Row>::iterator, QList<ProblemModel::Row>::iterator>
ProblemModel::contentRows(const Checklist& checklist, int row, int lastRow)
{
    // The rows are in display order, each checklist's own before its contents, the lines in
    // their order: the rows wanted are a range of them.
    const auto rank = [this](const Row& each) {
        const DocumentProblem& problem = each.problem;
        if (problem.checklist.isNone())
            return std::tuple{-1, 0, 0};
        const bool contents = DocumentChecker::isContents(problem);
        return std::tuple{m_checker->displayIndex(problem.checklist), contents ? 1 : 0,
                          contents ? problem.row.value() : 0};
    };
    const int shown = m_checker->displayIndex(Position(m_document->checklists().indexOf(&checklist)));
    const std::tuple from{shown, 1, row};
    const std::tuple to{shown, 1, lastRow};
    const auto first = std::partition_point(m_rows.begin(), m_rows.end(),
                                            [&](const Row& each) { return rank(each) < from; });
    const auto last =
        std::partition_point(first, m_rows.end(), [&](const Row& each) { return !(to < rank(each)); });
    return {first, last};
}

void ProblemModel::replaceRows(QList<Row>::iterator first, QList<Row>::iterator last,
                               QList<DocumentProblem> problems, const QString& checklist)
{
    // Taken as an index at once, because removing or inserting rows below invalidates the
    // iterators.
    const int from = int(first - m_rows.begin());
    const int old = int(last - first);
    const int count = int(problems.size());
    QList<Row> rows;
    rows.reserve(count);
    for (DocumentProblem& problem : problems)
        rows.append({std::move(problem), checklist});
    // With as many rows as before, the texts are replaced in place, so the view keeps its
    // selection and scroll position.
    if (old == count) {
        if (count == 0)
            return;
        std::move(rows.begin(), rows.end(), m_rows.begin() + from);
        emit dataChanged(index(from, 0), index(from + count - 1, ColumnCount - 1));
        return;
    }
    if (old > 0) {
        // Qt takes the last row inclusively: three rows from row 4 are announced as 4 to 6.
        beginRemoveRows({}, from, from + old - 1);
        m_rows.remove(from, old);
        endRemoveRows();
    }
    if (count == 0)
        return;
    beginInsertRows({}, from, from + count - 1);
    // Empty rows are inserted first and then filled by moving, so that no problem is copied.
    m_rows.insert(from, count, Row{});
    std::move(rows.begin(), rows.end(), m_rows.begin() + from);
    endInsertRows();
}

void ProblemModel::recheckContents(const Checklist& checklist)
{
    // m_checker is tested first: once it is set, m_document is set too. A checklist that is not in
    // the document has no rows to replace.
    if (!m_checker || !m_document->checklists().indexOf(&checklist))
        return;
    // Starts at -1 so that contents problems with that row number are replaced as well.
    const auto [first, last] = contentRows(checklist, -1, std::numeric_limits<int>::max());
    replaceRows(first, last, m_checker->contents(checklist), checklist.key);
}

void ProblemModel::recheckLine(const Checklist& checklist, int row)
{
    if (!m_checker || !m_document->checklists().indexOf(&checklist))
        return;
    std::optional<QList<DocumentProblem>> problems = m_checker->line(checklist, row);
    // Without an answer for the line alone, all the contents of the checklist are checked again.
    if (!problems) {
        recheckContents(checklist);
        return;
    }
    const auto [first, last] = contentRows(checklist, row, row);
    replaceRows(first, last, std::move(*problems), checklist.key);
}

int ProblemModel::rowCount(const QModelIndex& parent) const
{
    // The table is flat: a row has no children, so a valid parent gets 0.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ProblemModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ProblemModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (index.column()) {
    case ChecklistColumn:
        return row.problem.checklist.isNone() ? QStringLiteral("(aircraft)") : row.checklist;
    case LineColumn:
        // Rows count from 0 and are shown from 1; a negative row belongs to no line and leaves the
        // cell blank.
        return row.problem.row >= DisplayRow(0) ? QVariant(row.problem.row.value() + 1) : QVariant(QString());
    case ProblemColumn:
        return row.problem.description;
    default:
        return {};
    }
}

QVariant ProblemModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case ChecklistColumn:
        return QStringLiteral("Checklist");
    case LineColumn:
        return QStringLiteral("Line");
    case ProblemColumn:
        return QStringLiteral("Problem");
    default:
        return {};
    }
}

CheckWindow::CheckWindow(const ChecklistDocument& document, QUndoStack& history, QWidget* parent)
    : QWidget(parent, Qt::Window), m_document(document), m_model(new ProblemModel(this)),
      m_summary(new QLabel(this)), m_list(new QTreeView(this))
{
    setObjectName(QStringLiteral("CheckWindow"));
    setWindowTitle(QStringLiteral("Check Checklists"));
    makeToolWindow(this);
    setFont(Twips::arial(8.25));
    m_summary->setObjectName(QStringLiteral("lblSummary"));
    m_summary->setTextFormat(Qt::PlainText);
    m_list->setObjectName(QStringLiteral("problems"));
    m_list->setAccessibleName(QStringLiteral("Problems"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setWordWrap(false);
    m_list->header()->setStretchLastSection(true);
    m_list->setColumnWidth(ProblemModel::ChecklistColumn, Twips::toPixelsX(2400));
    m_list->setColumnWidth(ProblemModel::LineColumn, Twips::toPixelsX(600));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list);
    // Resizable: descriptions can be long.
    resize(Twips::toPixelsX(11520), Twips::toPixelsY(4320));

    connect(m_list, &QTreeView::activated, this, [this](const QModelIndex& index) {
        const DocumentProblem& problem = m_model->problem(index.row());
        emit lineChosen(problem.checklist, problem.row);
    });
    // An edit of lines touches only their checklist; anything else touches what every
    // checklist's check reads (the names, the order), and all is checked again.
    const auto touchLines = [this](const Checklist* checklist) { m_touched.insert(checklist); };
    // Only notes the change; the check waits for the history's signal below.
    const auto touchWhole = [this] { m_wholeTouched = true; };
    connect(&document, &ChecklistDocument::itemInserted, this, touchLines);
    connect(&document, &ChecklistDocument::itemRemoved, this, touchLines);
    connect(&document, &ChecklistDocument::itemsRemoved, this, touchLines);
    connect(&document, &ChecklistDocument::itemChanged, this,
            [this](const Checklist* checklist, DisplayRow row) {
                // The row number holds only while no line is inserted, removed or moved in the
                // same step; refreshWhenShown() skips it if one was.
                m_changedLines.insert({checklist, row.value()});
            });
    connect(&document, &ChecklistDocument::itemMoved, this, touchLines);
    // The braced list needs one type, so it takes only signals with the same signature.
    for (const auto signal : {&ChecklistDocument::checklistAdded, &ChecklistDocument::checklistRemoved,
                              &ChecklistDocument::checklistChanged})
        connect(&document, signal, this, touchWhole);
    connect(&document, &ChecklistDocument::checklistRenamed, this, touchWhole);
    connect(&document, &ChecklistDocument::checklistsReordered, this, touchWhole);
    connect(&document, &ChecklistDocument::aircraftChanged, this, touchWhole);
    connect(&document, &ChecklistDocument::authorChanged, this, touchWhole);
    // One check per step of the history, however many signals the step's edit sends.
    connect(&history, &QUndoStack::indexChanged, this, &CheckWindow::refreshWhenShown);
    // A reset does not wait for the history's index to change.
    connect(&document, &ChecklistDocument::documentReset, this, [this] {
        m_wholeTouched = true;
        refreshWhenShown();
    });
}

void CheckWindow::refresh()
{
    // The full check covers whatever was noted so far, so the notes are dropped after it.
    m_model->check(m_document);
    m_touched.clear();
    m_changedLines.clear();
    m_wholeTouched = false;
    showSummary();
}

void CheckWindow::showSummary()
{
    const int count = m_model->rowCount();
    // Tested before the count, which is also 0 when no document is loaded.
    if (!m_document.isLoaded())
        m_summary->setText(QStringLiteral("No document is open."));
    else if (count == 0)
        m_summary->setText(QStringLiteral("No problems found."));
    else
        m_summary->setText(
            (count == 1 ? QStringLiteral("1 problem.") : QStringLiteral("%1 problems.").arg(count)) +
            QStringLiteral(" Double-click one to show its line."));
}

void CheckWindow::showEvent(QShowEvent* event)
{
    // Changes noted while the window was hidden are still pending; the full check replaces them.
    refresh();
    QWidget::showEvent(event);
}

void CheckWindow::refreshWhenShown()
{
    // A closed window is checked again when it opens.
    if (!isVisible())
        return;
    // Removing a checklist sets m_wholeTouched, so refresh() drops the noted pointers without
    // following them.
    if (m_wholeTouched || !m_document.isLoaded()) {
        refresh();
        return;
    }
    if (m_touched.isEmpty() && m_changedLines.isEmpty())
        return;
    for (const Checklist* checklist : std::as_const(m_touched))
        m_model->recheckContents(*checklist);
    for (const auto& [checklist, row] : std::as_const(m_changedLines))
        if (!m_touched.contains(checklist))
            m_model->recheckLine(*checklist, row);
    m_touched.clear();
    m_changedLines.clear();
    showSummary();
}
