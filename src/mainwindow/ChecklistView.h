#pragma once

#include <QObject>
#include <QStringList>

struct Checkitem;
struct Checklist;
class Checklists;
class ChecklistItemModel;
class QComboBox;
class QItemSelectionModel;
class QLabel;
class QWidget;
class RowList;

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
    // The key of each row, in row order.
    QStringList ItemKeys() const;
    QString itemKey(int row) const;
    QLabel* Label1() const { return m_label1; }
    QLabel* Notes() const { return m_notes; }
    ChecklistItemModel* items() const { return m_items; }
    QItemSelectionModel* selection() const { return m_selection; }

    // Fills the chooser with "(new)" and the names, nothing selected, without running its handler.
    void setChecklistEntries(const QStringList& names);
    void clearChecklistEntries();
    QString currentChecklistName() const;
    int currentChecklistEntry() const;
    // Selects an entry as the user would, so the chooser's handler runs.
    void selectChecklistEntry(int entry);

    // The row edits of the commands, made in the document already; they select nothing and
    // raise nothing.
    void appendRow(const Checkitem& item);
    void setRow(int row, const Checkitem& item);
    // Before the item leaves the document: until then the lists may still read it.
    void removeRow(int row);
    // The texts of every row of the checklist on show may have changed.
    void rewriteRows(const Checklist& checklist);
    // Entry edits of the chooser that run no handler.
    void appendChecklistEntry(const QString& name);
    void removeChecklistEntry(int entry);
    void setChecklistEntryText(int entry, const QString& name);
    void setCurrentChecklistEntry(int entry);

    void clearRows();
    // Shows the named checklist in display order; no row is selected afterwards.
    void fillItemLists(const ::Checklists* document, const QString& name);

    int rowCount() const;
    int selectedRow() const;
    QString selectedKey() const;
    // Selects the row in both lists (-1 clears the selection).
    void selectRow(int row);
    int topRow() const;
    void setTopRow(int row);
    // Rows the lists show at a time.
    int pageRows() const;

    bool notesShown() const;
    void setNotesShown(bool shown);

signals:
    void checklistChosen();
    // The selected row changed; the lists are in step again.
    void selectionChanged();

private:
    void showChecklist(const Checklist* checklist);
    void rowChanged();
    void listScrolled(RowList* source, int top);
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
    // Set while a command's row edit is under way: the lists move their current row on their own
    // then, and the command selects the row it wants afterwards.
    bool rowsChanging = false;
};
