#pragma once

#include <QObject>
#include <QStringList>

struct Checkitem;
struct Checklist;
class Checklists;
class QComboBox;
class QLabel;
class QListWidget;
class QWidget;

// The editing surface: the checklist chooser, the Challenges and Responses lists with the item
// key behind each row, and the notes pane. Keeps the two lists on the same selected row and
// the same top row whichever of them the user works in.
class ChecklistView : public QObject
{
    Q_OBJECT
public:
    explicit ChecklistView(QWidget* parent);

    static QString challengeDisplayText(const Checkitem& item);

    QComboBox* Checklists() const { return m_checklists; }
    QListWidget* Challenges() const { return m_challenges; }
    QListWidget* Responses() const { return m_responses; }
    const QStringList& ItemKeys() const { return m_itemKeys; }
    QLabel* Label1() const { return m_label1; }
    QLabel* Notes() const { return m_notes; }

    // Fills the chooser with "(new)" and the names, nothing selected, without running its handler.
    void setChecklistEntries(const QStringList& names);
    void clearChecklistEntries();
    QString currentChecklistName() const;
    int currentChecklistEntry() const;
    // Selects an entry as the user would, so the chooser's handler runs.
    void selectChecklistEntry(int entry);

    // The row edits of the commands; they select nothing and raise nothing.
    void appendRow(const Checkitem& item);
    void setRow(int row, const Checkitem& item);
    void removeRow(int row);
    // Rewrites the text of every row from the checklist's items, found by key.
    void rewriteRows(const Checklist& checklist);
    // Entry edits of the chooser that run no handler.
    void appendChecklistEntry(const QString& name);
    void removeChecklistEntry(int entry);
    void setChecklistEntryText(int entry, const QString& name);
    void setCurrentChecklistEntry(int entry);

    void clearRows();
    // Refills the rows from the named checklist in display order; no row is selected afterwards.
    void fillItemLists(const ::Checklists* document, const QString& name);

    int rowCount() const { return static_cast<int>(m_itemKeys.size()); }
    int selectedRow() const;
    QString selectedKey() const;
    // Selects the row in all three lists (-1 clears the selection).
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
    void rowClicked(QListWidget* source, int row);
    void listScrolled(QListWidget* source, int top);
    QListWidget* partnerOf(QListWidget* list) const;

    QComboBox* m_checklists;
    QListWidget* m_challenges;
    QListWidget* m_responses;
    QStringList m_itemKeys;
    QLabel* m_label1;
    QLabel* m_notes;
    // Cuts off the nested notifications that synchronising one list raises in the other.
    bool syncGuard = false;
};
