#include "mainwindow/CheckWindow.h"

#include "document/ChecklistDocument.h"
#include "mainwindow/ToolWindow.h"
#include "mainwindow/Twips.h"

#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QUndoStack>
#include <QVBoxLayout>

void ProblemModel::check(const ChecklistDocument& document)
{
    beginResetModel();
    m_rows.clear();
    if (document.isLoaded()) {
        const Checklists& checklists = document.checklists();
        for (DocumentProblem& problem : checkDocument(checklists)) {
            const QString name = problem.checklist ? checklists.Item(problem.checklist).key : QString();
            m_rows.append({std::move(problem), name});
        }
    }
    endResetModel();
}

int ProblemModel::rowCount(const QModelIndex& parent) const
{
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
        return row.problem.checklist ? row.checklist : QStringLiteral("(aircraft)");
    case LineColumn:
        return row.problem.row >= 0 ? QVariant(row.problem.row + 1) : QVariant(QString());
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
    // One check per step of the history, however many signals the step's edit sends.
    connect(&history, &QUndoStack::indexChanged, this, &CheckWindow::refreshWhenShown);
    connect(&document, &ChecklistDocument::documentReset, this, &CheckWindow::refreshWhenShown);
}

void CheckWindow::refresh()
{
    m_model->check(m_document);
    const int count = m_model->rowCount();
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
    refresh();
    QWidget::showEvent(event);
}

void CheckWindow::refreshWhenShown()
{
    // A closed window is checked again when it opens.
    if (isVisible())
        refresh();
}
