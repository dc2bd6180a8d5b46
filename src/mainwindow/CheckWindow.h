#pragma once

#include "document/DocumentCheck.h"

#include <QAbstractTableModel>
#include <QSet>
#include <QWidget>

#include <memory>

class ChecklistDocument;
class QLabel;
class QTreeView;
class QUndoStack;

// The problems of a document as rows: the checklist, the line and what is wrong.
class ProblemModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column { ChecklistColumn, LineColumn, ProblemColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // Checks the document afresh; none loaded leaves no rows.
    void check(const ChecklistDocument& document);
    // Checks the contents of one checklist again, after an edit of its lines alone: its rows are
    // replaced, the others stay.
    void recheckContents(const Checklist& checklist);
    // Checks one line again after an edit of that line alone; its checklist's contents when the
    // edit changed what the other lines' checks depend on.
    void recheckLine(const Checklist& checklist, int row);
    const DocumentProblem& problem(int row) const { return m_rows.at(row).problem; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    struct Row
    {
        DocumentProblem problem;
        QString checklist; // its name as it was when checked
    };
    // Puts `problems` in place of the rows from `first` to `last` (excluded).
    void replaceRows(QList<Row>::iterator first, QList<Row>::iterator last, QList<DocumentProblem> problems,
                     const QString& checklist);
    // The rows of the checklist's contents, from `row` to `lastRow` (-1 for its own, NoItems).
    std::pair<QList<Row>::iterator, QList<Row>::iterator> contentRows(const Checklist& checklist, int row,
                                                                      int lastRow);
    QList<Row> m_rows;
    std::unique_ptr<DocumentChecker> m_checker; // of the document last checked afresh
    const ChecklistDocument* m_document = nullptr;
};

// A window beside the editor that lists the problems of the open document and keeps the list
// up to date while the user edits. Choosing a row asks for its line to be shown.
class CheckWindow : public QWidget
{
    Q_OBJECT
public:
    CheckWindow(const ChecklistDocument& document, QUndoStack& history, QWidget* parent = nullptr);

    // Checks the document now, as every edit, Undo and Redo does while the window is open.
    void refresh();
    ProblemModel* problems() const { return m_model; }
    QTreeView* list() const { return m_list; }

signals:
    // `row` is the line's zorder, -1 for the checklist itself; `checklist` is 0 for the aircraft.
    void lineChosen(Position checklist, DisplayRow row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void refreshWhenShown();
    void showSummary();

    const ChecklistDocument& m_document;
    // What the edits since the last check touched: the lines of these checklists, or more.
    QSet<const Checklist*> m_touched;
    QSet<std::pair<const Checklist*, int>> m_changedLines; // lines edited alone, by row
    bool m_wholeTouched = true;
    ProblemModel* m_model;
    QLabel* m_summary;
    QTreeView* m_list;
};
