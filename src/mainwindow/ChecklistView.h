#pragma once

#include "model/Positions.h"

#include <QObject>
#include <QStringList>

struct Checkitem;
struct Checklist;
class ChecklistDocument;
class Checklists;
class ChecklistItemModel;
class QComboBox;
class QItemSelectionModel;
class QLabel;
class QWidget;
class RowList;

// A run of rows of the lists: the first and how many; none and 0 is no row.
struct RowBlock
{
    DisplayRow first;
    int count = 0;

    bool operator==(const RowBlock&) const = default;
};

// The editing surface: the checklist chooser, the Challenges and Responses lists over one model
// of the checklist on show with one selection, and the notes pane. Keeps the two lists on the
// same top row whichever of them the user works in.
class ChecklistView : public QObject
{
    Q_OBJECT
public:
    explicit ChecklistView(QWidget* parent);

    static QString challengeDisplayText(const Checkitem& item);

    QComboBox* Checklists() const { return m_checklists; }
    RowList* Challenges() const { return m_challenges; }
    RowList* Responses() const { return m_responses; }
    const Checkitem* item(DisplayRow row) const; // null beyond the rows
    QLabel* Label1() const { return m_label1; }
    QLabel* Notes() const { return m_notes; }
    ChecklistItemModel* items() const { return m_items; }

    // Fills the chooser with "(new)" and the names, nothing selected, without running its handler.
    void setChecklistEntries(const QStringList& names);
    void clearChecklistEntries();
    QString currentChecklistName() const;
    ChooserEntry currentChecklistEntry() const;
    // Selects an entry as the user would, so the chooser's handler runs.
    void selectChecklistEntry(ChooserEntry entry);

    // Keeps the chooser's entries and the rows in step with the document's edits.
    void follow(const ChecklistDocument& document);
    // Chooses an entry without running the chooser's handler.
    void setCurrentChecklistEntry(ChooserEntry entry);

    void clearRows();
    // Shows the named checklist in display order; no row is selected afterwards.
    void fillItemLists(const ::Checklists* document, const QString& name);
    // Shows this very checklist (none clears the lists), though an earlier one of its name may be
    // the one its name finds; no row is selected afterwards.
    void showChecklist(const Checklist* checklist);

    int rowCount() const;
    DisplayRow selectedRow() const;
    // Selects the row in both lists (none clears the selection).
    void selectRow(DisplayRow row);
    // The selected rows, one block; the current row alone when the selection holds none.
    RowBlock selectedBlock() const;
    // Selects the rows in both lists, the one given current.
    void selectRows(RowBlock block, DisplayRow current);
    int topRow() const;
    // Rows the lists show at a time.
    int pageRows() const;

    void setNotesShown(bool shown);

signals:
    void checklistChosen();
    // The selected row changed; the lists are in step again.
    void selectionChanged();

private:
    void rowChanged();
    void listScrolled(RowList* source, int top);
    // Puts the lists back on the top row they had before rows were removed, or as near as the
    // rows left allow.
    void keepTop(int top);
    RowList* partnerOf(RowList* list) const;

    QComboBox* m_checklists;
    ChecklistItemModel* m_items;
    RowList* m_challenges;
    RowList* m_responses;
    QItemSelectionModel* m_selection;
    QLabel* m_label1;
    QLabel* m_notes;
    // Cuts off the nested notifications that synchronising one list raises in the other.
    bool syncGuard = false;
    // Where a block of rows that Shift extends begins: the row made current without Shift.
    int m_anchor = -1;
    // Set while the selection is made a block: the row where it began stays.
    bool m_keepAnchor = false;
    // Set while the rows follow an edit: the lists move their current row on their own then, and
    // the window selects the row it wants afterwards.
    bool rowsChanging = false;
};
