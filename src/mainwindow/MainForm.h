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
class RecentFiles;
class RecentFilesMenu;
class RecoveryKeeper;
class RecoveryStore;
class frmKeyHelp;

// The editor's main window and the composition root: it owns the open document, its history, the
// menus and the checklist view, wires each menu item and button to its action, and follows the
// document. The actions reach it only as their EditorContext, which it implements privately. The
// view follows the document's edits; after each edit, and after Undo and Redo, the window shows
// what changed.
class MainForm : public QMainWindow, public EditorContext
{
    Q_OBJECT
public:
    // Modal interaction goes through runner; without one, dialogs are shown as usual.
    explicit MainForm(DialogRunner* runner = nullptr, QWidget* parent = nullptr);
    ~MainForm() override;

    // After the save prompt, opens the file as Open does or imports it as Import does, as its
    // content or extension tells (fileKind); anything not a checklist file is taken for LCR.
    void openFile(const QString& path);

    const ChecklistDocument& document() const override { return m_document; }
    ChecklistDocument& document() override { return m_document; }
    ChecklistView& view() const { return *m_view; }
    // The checklist on show, or none: the one the lists show when it has the combo box's text as
    // its name, else the first checklist of that name.
    const Checklist* selectedChecklist() const;
    FileActions& fileActions() { return m_fileActions; }
    // Lists the files last opened, saved or imported as File > Open Recent, after Close.
    RecentFilesMenu& listRecentFiles(RecentFiles& files);
    // Keeps recovery copies of the document in `store`, which outlives the window, until the
    // window goes; offers the copies that a crash left when the document's file is opened.
    RecoveryKeeper& keepRecoveryCopies(RecoveryStore& store);

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the actions see of the editor.
    DocumentHistory& history() override { return m_history; }
    DialogRunner& dialogs() const override { return *m_runner; }
    QWidget* dialogParent() override { return this; }
    void placeDialog(QWidget& dialog, bool centre) override;
    void placeToolWindow(QWidget& window) override;
    void shareMenuShortcuts(QWidget& window) override;
    CommonDialog& CD() override { return m_CD; }
    bool promptSaveChanges() override { return m_fileActions.promptSaveChanges(); }
    Position shownChecklist() const override;
    Position selectedItem() const override;
    Position itemBeside(int step) const override;
    bool newEntryChosen() const override;
    ChooserEntry chosenEntry() const override;
    DisplayRow selectedRow() const override;
    DisplayRow firstSelectedRow() const override;
    int selectedRowCount() const override;
    void showLine(Position checklist, DisplayRow row) override;
    void selectNoChecklist() override;
    void relistChecklists() override;
    void refreshControls() override;
    void markChanged() override { m_history.markChanged(); }
    void apply(std::unique_ptr<QUndoCommand> edit, Show show = Show::Changes) override;

    // The window's own view commands: they change only its own widgets and tool windows.
    void mnuCheck_Click();
    void mnuKeyHelp_Click();
    void VHNotes_Click();

    // The one local file of a drag that openFile would take, or an empty text.
    static QString droppableFile(const QMimeData& data);
    void setAircraftCaption();
    void createMenus();
    // The program's name, where the document belongs and whether it is read-only.
    void updateTitle();
    void createControls();
    void createContextMenus();
    void Checklists_Click();
    void documentReset();
    void followDocument();
    void createEditMenu(QMenu* menu);
    // `undone` is the step an Undo has just taken back, -1 after anything else.
    void showChanges(int undone = -1);
    // The position of the checklist whose items the lists show, 0 for none.
    int listedChecklist() const;
    // The position of the first checklist named as the combo box's text, 0 for none.
    int namedChecklist() const;
    // The first checklist named as the combo box's text, or none: what choosing the entry shows.
    const Checklist* chosenChecklist() const;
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

    // Built in this order, each from those above it, and destroyed the other way round: the
    // window's own runner before the pointer to the runner in use, the document before the
    // history that follows it, and each action after the actions it calls. The window's widgets,
    // the view and the tool windows among them, are Qt's children and go after all of these.
    std::unique_ptr<DialogRunner> m_ownRunner;
    DialogRunner* m_runner;
    ChecklistDocument m_document;
    DocumentHistory m_history{m_document};
    CommonDialog m_CD;
    FileActions m_fileActions{*this};
    LcrActions m_lcrActions{*this};
    ChecklistActions m_checklistActions{*this};
    CheckItemActions m_checkItemActions{*this, m_checklistActions};
    FindAction m_findAction{*this};
    ClipboardActions m_clipboardActions{*this, m_checkItemActions, m_checklistActions};
    // Follows the document, so it goes before it; a normal end removes its copy.
    std::unique_ptr<RecoveryKeeper> m_recovery;
    frmKeyHelp* m_keyHelpWindow = nullptr;
    CheckWindow* m_checkWindow = nullptr;
    // The checklist the chooser's name finds, looked up once for each name, and the position of a
    // later one of that name the lists show: every command asks for them several times. Forgotten
    // when a checklist comes, goes or is renamed.
    struct NameLookup
    {
        QString name;
        int named = 0;
        const Checklist* listed = nullptr;
        int listedPosition = 0;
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
        int count = 1;       // an item's: the rows of the block that ends at `row`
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

    QMenu* m_mnuFile = nullptr;
    // The separator after Close, before which Open Recent stands.
    QAction* m_afterClose = nullptr;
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
    QAction* m_mnuReplace = nullptr;
    QAction* m_mnuCopyChecklist = nullptr;
    QAction* m_mnuRenameAircraft = nullptr;
    QAction* m_mnuAuthor = nullptr;
    QAction* m_mnuCopy = nullptr;
    QAction* m_mnuPaste = nullptr;
    QAction* m_mnuDuplicate = nullptr;
    QAction* m_mnuInsertItem = nullptr;
    QMenu* m_rowMenu = nullptr;
    QMenu* m_chooserMenu = nullptr;
};
