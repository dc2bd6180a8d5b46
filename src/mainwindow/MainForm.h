#pragma once

#include "editing/CheckItemCommands.h"
#include "editing/ChecklistCommands.h"
#include "mainwindow/CommonDialog.h"
#include "mainwindow/DocumentState.h"
#include "mainwindow/EditorContext.h"
#include "mainwindow/FileCommands.h"
#include "mainwindow/LcrCommands.h"

#include <QMainWindow>

#include <memory>

class ChecklistView;
class DialogRunner;
class QAction;
class QLabel;
class QMenu;
class QKeyEvent;
class QPushButton;
class frmKeyHelp;

// The editor's main window: owns the open document and its state, the menus and the
// checklist view, and runs the document lifecycle.
class MainForm : public QMainWindow, public EditorContext
{
    Q_OBJECT
public:
    // Modal interaction goes through runner; without one, dialogs are shown as usual.
    explicit MainForm(DialogRunner* runner = nullptr, QWidget* parent = nullptr);
    ~MainForm() override;

    const DocumentState& state() const override { return m_state; }
    DocumentState& state() override { return m_state; }
    // The one file dialog, shared by the file commands; it keeps its file name between uses.
    CommonDialog& CD() { return m_CD; }
    FileCommands& fileCommands() { return m_fileCommands; }
    LcrCommands& lcrCommands() { return m_lcrCommands; }
    ChecklistCommands& checklistCommands() { return m_checklistCommands; }
    CheckItemCommands& checkItemCommands() { return m_checkItemCommands; }
    ChecklistView& view() const { return *m_view; }
    DialogRunner& dialogs() const override { return *m_runner; }
    QWidget* dialogParent() override { return this; }

    // True: the command that asked must be abandoned.
    bool promptSaveChanges();
    void resetDocument();
    void updateTitle();
    void placeDialog(QWidget& dialog, bool centre) override;
    void refreshControls();

    // The position of the first checklist named name; an empty name means the checklist being
    // edited, whose name is handed back in name.
    int checklistIndexByName(QString& name) const;
    // The checklist on show (the first one named as the combo box's text), or none.
    Checklist* selectedChecklist();
    // Leaves no checklist chosen and the item lists empty.
    void selectNoChecklist();
    void setAircraftCaption();

    // Puts a freshly read document on screen; the caller has set the state fields before.
    void showLoadedDocument(std::unique_ptr<Checklists> document);

    // Window height in twips, frame included.
    int heightTwips() const;

    void mnuNew_Click();
    void mnuClose_Click();
    void mnuKeyHelp_Click();
    void VHNotes_Click();
    frmKeyHelp* keyHelpWindow() const { return m_keyHelpWindow; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createMenus();
    void createControls();
    void Checklists_Click();
    // Runs the command of one of the window's own shortcuts; false for any other key.
    bool runShortcut(const QKeyEvent& key);

    std::unique_ptr<DialogRunner> m_ownRunner;
    DialogRunner* m_runner;
    DocumentState m_state;
    CommonDialog m_CD;
    FileCommands m_fileCommands{*this};
    LcrCommands m_lcrCommands{*this};
    ChecklistCommands m_checklistCommands{*this};
    CheckItemCommands m_checkItemCommands{*this};
    frmKeyHelp* m_keyHelpWindow = nullptr;
    ChecklistView* m_view = nullptr;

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
    QAction* m_mnuAdd = nullptr;
    QAction* m_mnuRemove = nullptr;
    QAction* m_mnuRenameChecklist = nullptr;
    QAction* m_mnuOrganize = nullptr;
    QAction* m_mnuRenameAircraft = nullptr;
    QAction* m_mnuAuthor = nullptr;
};
