#pragma once

#include "document/ChecklistDocument.h"
#include "document/DocumentHistory.h"
#include "editing/CheckItemActions.h"
#include "editing/ChecklistActions.h"
#include "editing/ClipboardActions.h"
#include "mainwindow/FileActions.h"
#include "mainwindow/FindAction.h"
#include "mainwindow/LcrActions.h"
#include "ui/CommonDialog.h"
#include "ui/DocumentState.h"
#include "ui/EditorContext.h"

#include <QMainWindow>

#include <memory>
#include <vector>

class CheckWindow;
class ChecklistView;
class DialogRunner;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QKeyEvent;
class QLabel;
class QMenu;
class QMimeData;
class QPushButton;
class frmKeyHelp;

// The editor's main window: owns the open document, its history and its state, the menus and
// the checklist view, and runs the document lifecycle. The view follows the document's edits;
// after each edit, and after Undo and Redo, the window shows what changed.
class MainForm : public QMainWindow, public EditorContext
{
    Q_OBJECT
public:
    // Modal interaction goes through runner; without one, dialogs are shown as usual.
    explicit MainForm(DialogRunner* runner = nullptr, QWidget* parent = nullptr);
    ~MainForm() override;

    const DocumentState& state() const override { return m_state; }
    DocumentState& state() override { return m_state; }
    const ChecklistDocument& document() const override { return m_document; }
    ChecklistDocument& document() override { return m_document; }
    DocumentHistory& history() { return m_history; }
    // The one file dialog, shared by the file commands; it keeps its file name between uses.
    CommonDialog& CD() { return m_CD; }
    FileActions& fileActions() { return m_fileActions; }
    LcrActions& lcrActions() { return m_lcrActions; }
    ChecklistActions& checklistActions() { return m_checklistActions; }
    CheckItemActions& checkItemActions() { return m_checkItemActions; }
    FindAction& findAction() { return m_findAction; }
    ChecklistView& view() const { return *m_view; }
    DialogRunner& dialogs() const override { return *m_runner; }
    QWidget* dialogParent() override { return this; }

    // True: the command that asked must be abandoned.
    bool promptSaveChanges();
    // After the save prompt, opens the file as Open does or imports it as Import does, as its
    // content or extension tells (fileKind); anything not a checklist file is taken for LCR.
    void openFile(const QString& path);
    // The one local file of a drag that openFile would take, or an empty text.
    static QString droppableFile(const QMimeData& data);
    void resetDocument();
    void updateTitle();
    void placeDialog(QWidget& dialog, bool centre) override;
    // Places a tool window beside this one, whole on this window's screen (toolWindowPlace).
    void placeToolWindow(QWidget& window);
    void refreshControls() override;
    void markChanged() override { m_history.markChanged(); }

    Position shownChecklist() const override;
    Position selectedItem() const override;
    Position itemBeside(int step) const override;
    bool newEntryChosen() const override;
    // The checklist on show, or none: the one the lists show when it has the combo box's text as
    // its name, else the first checklist of that name.
    const Checklist* selectedChecklist() const;
    // Leaves no checklist chosen and the item lists empty.
    void selectNoChecklist() override;
    void relistChecklists() override;
    void apply(std::unique_ptr<QUndoCommand> edit, Show show = Show::Changes) override;
    void setAircraftCaption();

    // Makes a freshly read or made document the open one with an empty history and puts it on
    // screen; the caller has set the state fields before.
    void showLoadedDocument(std::unique_ptr<Checklists> document, const Prologue& prologue, bool dirty);

    void mnuNew_Click();
    void mnuClose_Click();
    void mnuKeyHelp_Click();
    void VHNotes_Click();
    frmKeyHelp* keyHelpWindow() const { return m_keyHelpWindow; }
    void mnuCheck_Click();
    CheckWindow* checkWindow() const { return m_checkWindow; }
    // Gives a tool window of this window the menus' shortcuts that reach tool windows; the
    // window's own controls still see their keys first.
    void shareMenuShortcuts(QWidget& window);
    // Shows the checklist at the position, even one that an earlier checklist of its name hides
    // from the chooser, and selects the line of zorder `row` (-1: the checklist alone).
    void showLine(Position checklist, DisplayRow row);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createControls();
    void Checklists_Click();
    void documentReset();
    void followDocument();
    void createEditMenu(QMenu* menu);
    // `undone` is the step an Undo has just taken back, -1 after anything else.
    void showChanges(int undone = -1);
    // The position of the checklist whose items the lists show, 0 for none.
    int listedChecklist() const;
    // Chooses the checklist's entry and shows the items of the checklist that entry names.
    void showChecklist(const Checklist& checklist);
    // Chooses the checklist's entry and shows that very checklist from the top, the first line
    // selected, though an earlier one of its name is the one the entry's name finds.
    void showChecklistAfresh(const Checklist& checklist);
    // Chooses an entry as the window's own doing: a checklist that happens to be named "(new)"
    // is shown, not taken for the entry that adds one.
    void chooseChecklistEntry(ChooserEntry entry);
    // The items of the checklist the chosen entry names, the first row selected.
    void showChosenChecklist();
    // Accepts a drag or drop of a file that openFile takes, as a copy, and returns its path;
    // empty for anything else.
    static QString takeDrop(QDropEvent& event);
    // Runs the command of one of the window's own shortcuts; false for any other key.
    bool runShortcut(const QKeyEvent& key);

    std::unique_ptr<DialogRunner> m_ownRunner;
    DialogRunner* m_runner;
    DocumentState m_state;
    ChecklistDocument m_document;
    DocumentHistory m_history{m_document};
    CommonDialog m_CD;
    FileActions m_fileActions{*this};
    LcrActions m_lcrActions{*this};
    ChecklistActions m_checklistActions{*this};
    CheckItemActions m_checkItemActions{*this, m_checklistActions};
    FindAction m_findAction{*this};
    ClipboardActions m_clipboardActions{*this, m_checkItemActions, m_checklistActions};
    frmKeyHelp* m_keyHelpWindow = nullptr;
    CheckWindow* m_checkWindow = nullptr;
    // The checklist on show, looked up once for each name and checklist listed: every command
    // asks for it several times. Forgotten when a checklist comes, goes or is renamed.
    struct NameLookup
    {
        QString name;
        const Checklist* listed = nullptr;
        int position = 0;
        bool known = false;
    };
    mutable NameLookup m_shownLookup;
    ChecklistView* m_view = nullptr;
    // What the last edit changed, for the window to show once the edit is done.
    struct Touched
    {
        enum Kind { Nothing, Item, AddedChecklist, EditedChecklist, RemovedChecklist };
        const Checklist* checklist = nullptr; // never read for a removed checklist
        int row = -1;                         // an item's: where it now stands, or stood when it was removed
        Kind kind = Nothing;
        bool onShow = false; // a removed checklist's: its items were listed or its entry chosen
    } m_touched;
    // For each step of the history, the position of the checklist on show before it was made:
    // the document is back in that state when the step is undone, so the position still names it.
    std::vector<int> m_listedBefore;

    QLabel* m_aircraftName = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_moveUp = nullptr;
    QPushButton* m_moveDown = nullptr;
    QPushButton* m_VHNotes = nullptr;

    QMenu* m_mnuProject = nullptr;
    QAction* m_mnuClose = nullptr;
    QAction* m_mnuSave = nullptr;
    QAction* m_mnuSaveAs = nullptr;
    QAction* m_mnuPrint = nullptr;
    QAction* m_mnuPrintPreview = nullptr;
    QAction* m_mnuExportPdf = nullptr;
    QAction* m_mnuAdd = nullptr;
    QAction* m_mnuRemove = nullptr;
    QAction* m_mnuRenameChecklist = nullptr;
    QAction* m_mnuOrganize = nullptr;
    QAction* m_mnuCheck = nullptr;
    QAction* m_mnuFind = nullptr;
    QAction* m_mnuFindNext = nullptr;
    QAction* m_mnuFindPrevious = nullptr;
    QAction* m_mnuRenameAircraft = nullptr;
    QAction* m_mnuAuthor = nullptr;
    QAction* m_mnuCopy = nullptr;
    QAction* m_mnuPaste = nullptr;
    QAction* m_mnuDuplicate = nullptr;
};
