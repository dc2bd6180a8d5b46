/*
 * Builds the editor's main window and keeps its menus, buttons and lists in step with the
 * document. Commands run in action objects that get at the document and the selection through this
 * window. An edit goes through apply to the undo stack; the document's signals then note in
 * m_touched what changed, and showChanges brings that checklist and line into view.
 * refreshControls derives what is enabled from the document and the selection. Checklist and item
 * positions count from 1 with 0 for none, display rows from 0, and the chooser's entry 0 is the
 * one for a new checklist.
 */
#include "mainwindow/MainForm.h"

#include "about/AboutAction.h"
#include "editing/AuthorAction.h"
#include "editing/OrganizeAction.h"
#include "fileio/FileKind.h"
#include "mainwindow/CheckWindow.h"
#include "mainwindow/ChecklistItemModel.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/FindWindow.h"
#include "mainwindow/RecentFilesMenu.h"
#include "mainwindow/RecoveryKeeper.h"
#include "mainwindow/RowList.h"
#include "mainwindow/frmKeyHelp.h"
#include "model/AppIdentity.h"
#include "model/FixedTexts.h"
#include "model/Lookups.h"
#include "print/PdfExport.h"
#include "print/PrintAction.h"
#include "ui/Accessibility.h"
#include "ui/DialogPlacement.h"
#include "ui/DialogRunner.h"
#include "ui/Shortcuts.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace {

// These sizes are in twips, 1440 to the inch. At 96 dots per inch a pixel is 15 twips, so the
// width of 7965 comes to 531 pixels.
constexpr int formWidth = 7965;
constexpr int designHeight = 7770;
constexpr int heightWithNotes = 8295;
constexpr int heightWithoutNotes = 6450;

// The two captions also hold the state: VHNotes_Click reads the button's text to learn whether the
// notes are hidden. The text given to the button in createControls must therefore equal the first
// one.
const QString viewNotesCaption = QStringLiteral("View Notes");
const QString hideNotesCaption = QStringLiteral("Hide Notes");

// The name does three jobs: it is the object name, the key to the item's shortcuts, and what
// runShortcut and shareMenuShortcuts search the menu bar for. Renaming an item here means renaming
// it in the shortcut table too.
QAction* addMenuItem(QMenu* menu, const char* caption, const char* name)
{
    QAction* action = menu->addAction(QString::fromLatin1(caption));
    action->setObjectName(QLatin1String(name));
    action->setShortcuts(Shortcuts::ofMenuItem(name));
    // Qt runs a widget shortcut of a menu item only while the menu bar itself has the focus; the
    // window's key handler sees the key before anything else.
    if (Shortcuts::drawnOnly(name))
        action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

// The object name is also the command name in the shortcut table, by which runShortcut finds the
// button and the row menu finds its key. The buttons share one column, so only the top differs, in
// twips.
QPushButton* addButton(QWidget* parent, const char* caption, const char* name, int top)
{
    auto* button = new QPushButton(QString::fromLatin1(caption), parent);
    button->setObjectName(QLatin1String(name));
    Twips::place(button, 6600, top, 1215, 375);
    return button;
}

} // namespace

// Without a runner from the caller the window makes and owns one. m_runner reads m_ownRunner, and
// members are initialized in the order of their declaration, so m_ownRunner has to be declared
// first.
MainForm::MainForm(DialogRunner* runner, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_ownRunner(runner ? nullptr : std::make_unique<ExecDialogRunner>()),
      m_runner(runner ? runner : m_ownRunner.get())
{
    setObjectName(QStringLiteral("MainForm"));
    setFont(Twips::arial(8.25));
    // The order matters: the context menus made in createControls reuse actions from createMenus,
    // and followDocument connects to the view that createControls makes.
    createMenus();
    createControls();
    followDocument();
    Twips::setWindowSize(this, formWidth, designHeight);

    // The button starts with the caption "View Notes", so this call shows the notes, turns the
    // caption to "Hide Notes" and replaces the height set just above by heightWithNotes.
    VHNotes_Click();
    // Comes after followDocument, so that the handlers connected there hear whatever the document
    // signals here.
    m_document.close();
    setAcceptDrops(true);
    // The window's own shortcuts are seen before the focused control.
    qApp->installEventFilter(this);
}

MainForm::~MainForm() = default;

// The submenu goes in front of the separator after Close. A chosen file takes the same way as a
// dropped one, through openFile and its save prompt. The files object must outlive the window's
// use of the menu, which keeps working with it.
RecentFilesMenu& MainForm::listRecentFiles(RecentFiles& files)
{
    auto* recent = new RecentFilesMenu(*this, files, m_mnuFile);
    m_mnuFile->insertMenu(m_afterClose, recent->menu());
    connect(recent, &RecentFilesMenu::chosen, this, &MainForm::openFile);
    return *recent;
}

// The window owns the keeper. A second call would destroy the first one, and the reference
// returned for it would no longer be valid.
RecoveryKeeper& MainForm::keepRecoveryCopies(RecoveryStore& store)
{
    m_recovery = std::make_unique<RecoveryKeeper>(*this, store);
    return *m_recovery;
}

// The actions kept in members are those that refreshControls enables and disables or that other
// menus reuse. New, Open, Import, Export, Exit and the Help items stay in local variables, as
// nothing here switches them.
void MainForm::createMenus()
{
    QMenu* mnuFile = menuBar()->addMenu(QStringLiteral("&File"));
    mnuFile->setObjectName(QStringLiteral("mnuFile"));
    m_mnuFile = mnuFile;
    QAction* mnuNew = addMenuItem(mnuFile, "&New...", "mnuNew");
    QAction* mnuOpen = addMenuItem(mnuFile, "&Open...", "mnuOpen");
    m_mnuClose = addMenuItem(mnuFile, "&Close", "mnuClose");
    m_afterClose = mnuFile->addSeparator();
    m_mnuSave = addMenuItem(mnuFile, "&Save", "mnuSave");
    m_mnuSaveAs = addMenuItem(mnuFile, "Save &As...", "mnuSaveAs");
    mnuFile->addSeparator();
    QAction* mnuImport = addMenuItem(mnuFile, "&Import LCR Format...", "mnuImport");
    QAction* mnuExport = addMenuItem(mnuFile, "&Export LCR Format...", "mnuExport");
    mnuFile->addSeparator();
    m_mnuPrint = addMenuItem(mnuFile, "&Print...", "mnuPrint");
    m_mnuPrintPreview = addMenuItem(mnuFile, "Print Pre&view...", "mnuPrintPreview");
    m_mnuExportPdf = addMenuItem(mnuFile, "Export P&DF...", "mnuExportPdf");
    mnuFile->addSeparator();
    QAction* mnuExit = addMenuItem(mnuFile, "E&xit", "mnuExit");

    QMenu* mnuEdit = menuBar()->addMenu(QStringLiteral("&Edit"));
    mnuEdit->setObjectName(QStringLiteral("mnuEdit"));
    createEditMenu(mnuEdit);

    m_mnuProject = menuBar()->addMenu(QStringLiteral("&Project"));
    m_mnuProject->setObjectName(QStringLiteral("mnuProject"));
    m_mnuAdd = addMenuItem(m_mnuProject, "&Add Checklist...", "mnuAdd");
    m_mnuDuplicate = addMenuItem(m_mnuProject, "D&uplicate Checklist", "mnuDuplicate");
    m_mnuRemove = addMenuItem(m_mnuProject, "&Remove Checklist", "mnuRemove");
    m_mnuProject->addSeparator();
    m_mnuRenameChecklist = addMenuItem(m_mnuProject, "&Edit Checklist...", "mnuRenameChecklist");
    m_mnuOrganize = addMenuItem(m_mnuProject, "&Organize Checklists...", "mnuOrganize");
    m_mnuCheck = addMenuItem(m_mnuProject, "&Check Checklists...", "mnuCheck");
    m_mnuProject->addSeparator();
    m_mnuRenameAircraft = addMenuItem(m_mnuProject, "Rename A&ircraft", "mnuRenameAircraft");
    m_mnuProject->addSeparator();
    m_mnuAuthor = addMenuItem(m_mnuProject, "Author In&formation", "mnuAuthor");
    m_mnuProject->addSeparator();
    m_mnuInsertItem = addMenuItem(m_mnuProject, "I&nsert Check Item...", "mnuInsertItem");

    QMenu* mnuHelp = menuBar()->addMenu(QStringLiteral("&Help"));
    mnuHelp->setObjectName(QStringLiteral("mnuHelp"));
    QAction* mnuKeyHelp = addMenuItem(mnuHelp, "&Keyboard Reference...", "mnuKeyHelp");
    mnuHelp->addSeparator();
    QAction* mnuAbout = addMenuItem(mnuHelp, "&About", "mnuAbout");

    connect(mnuNew, &QAction::triggered, this, [this] { m_fileActions.mnuNew_Click(); });
    connect(m_mnuClose, &QAction::triggered, this, [this] { m_fileActions.mnuClose_Click(); });
    connect(mnuOpen, &QAction::triggered, this, [this] { m_fileActions.mnuOpen_Click(); });
    connect(m_mnuSave, &QAction::triggered, this, [this] { m_fileActions.mnuSave_Click(); });
    connect(m_mnuSaveAs, &QAction::triggered, this, [this] { m_fileActions.mnuSaveAs_Click(); });
    connect(mnuImport, &QAction::triggered, this, [this] { m_lcrActions.mnuImport_Click(); });
    connect(mnuExport, &QAction::triggered, this, [this] { m_lcrActions.mnuExport_Click(); });
    // Exit closes the window like its close button does, so closeEvent asks about unsaved changes
    // in both cases.
    connect(mnuExit, &QAction::triggered, this, &QWidget::close);
    connect(m_mnuAdd, &QAction::triggered, this, [this] { m_checklistActions.mnuAdd_Click(); });
    connect(m_mnuRemove, &QAction::triggered, this, [this] { m_checklistActions.mnuRemove_Click(); });
    connect(m_mnuDuplicate, &QAction::triggered, this, [this] { m_clipboardActions.mnuDuplicate_Click(); });
    connect(m_mnuRenameChecklist, &QAction::triggered, this,
            [this] { m_checklistActions.mnuRenameChecklist_Click(); });
    connect(m_mnuOrganize, &QAction::triggered, this, [this] { organizeChecklists(*this); });
    connect(m_mnuRenameAircraft, &QAction::triggered, this,
            [this] { m_checklistActions.mnuRenameAircraft_Click(); });
    connect(m_mnuAuthor, &QAction::triggered, this, [this] { editAuthorInformation(*this); });
    connect(m_mnuCheck, &QAction::triggered, this, &MainForm::mnuCheck_Click);
    connect(mnuKeyHelp, &QAction::triggered, this, &MainForm::mnuKeyHelp_Click);
    connect(m_mnuPrint, &QAction::triggered, this, [this] { printChecklists(*this); });
    connect(m_mnuPrintPreview, &QAction::triggered, this, [this] { previewChecklists(*this); });
    connect(m_mnuExportPdf, &QAction::triggered, this, [this] { exportChecklistsToPdf(*this); });
    connect(mnuAbout, &QAction::triggered, this, [this] { showAboutBox(*this); });
    connect(m_mnuInsertItem, &QAction::triggered, this, [this] { m_checkItemActions.insert_Click(); });
}

// The undo stack itself keeps the enabled state and the text of the Undo and Redo actions up to
// date, which is why refreshControls leaves them out.
void MainForm::createEditMenu(QMenu* menu)
{
    QUndoStack& stack = m_history.stack();
    QAction* undo = stack.createUndoAction(menu, QStringLiteral("&Undo"));
    undo->setObjectName(QStringLiteral("mnuUndo"));
    undo->setShortcuts(Shortcuts::ofMenuItem("mnuUndo"));
    QAction* redo = stack.createRedoAction(menu, QStringLiteral("&Redo"));
    redo->setObjectName(QStringLiteral("mnuRedo"));
    redo->setShortcuts(Shortcuts::ofMenuItem("mnuRedo"));
    menu->addAction(undo);
    menu->addAction(redo);
    // The stack undoes or redoes first: it connected to the actions when it made them.
    connect(undo, &QAction::triggered, this, [this] { showChanges(m_history.stack().index()); });
    connect(redo, &QAction::triggered, this, [this] { showChanges(); });

    menu->addSeparator();
    m_mnuCopy = addMenuItem(menu, "&Copy", "mnuCopy");
    m_mnuPaste = addMenuItem(menu, "&Paste", "mnuPaste");
    connect(m_mnuCopy, &QAction::triggered, this, [this] { m_clipboardActions.mnuCopy_Click(); });
    connect(m_mnuPaste, &QAction::triggered, this, [this] { m_clipboardActions.mnuPaste_Click(); });
    m_mnuCopyChecklist = addMenuItem(menu, "Copy C&hecklist", "mnuCopyChecklist");
    connect(m_mnuCopyChecklist, &QAction::triggered, this,
            [this] { m_clipboardActions.mnuCopyChecklist_Click(); });
    // Paste follows what any program puts on the clipboard.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] {
        m_clipboardActions.clipboardChanged();
        refreshControls();
    });
    menu->addSeparator();
    m_mnuFind = addMenuItem(menu, "&Find...", "mnuFind");
    m_mnuFindNext = addMenuItem(menu, "Find &Next", "mnuFindNext");
    m_mnuFindPrevious = addMenuItem(menu, "Find Pre&vious", "mnuFindPrevious");
    connect(m_mnuFind, &QAction::triggered, this, [this] { m_findAction.mnuFind_Click(); });
    connect(m_mnuFindNext, &QAction::triggered, this, [this] { m_findAction.mnuFindNext_Click(); });
    connect(m_mnuFindPrevious, &QAction::triggered, this, [this] { m_findAction.mnuFindPrevious_Click(); });
    m_mnuReplace = addMenuItem(menu, "R&eplace...", "mnuReplace");
    connect(m_mnuReplace, &QAction::triggered, this, [this] { m_findAction.mnuReplace_Click(); });
}

// Qt calls the slots of a signal in the order they were connected, and this method relies on it.
// Handlers that need the old state are connected before the view follows the document, and the one
// that forgets the name lookup comes before those that ask for the checklist again. Keep the order
// when adding a connection.
void MainForm::followDocument()
{
    // Seen before the view lets go of the rows and the entry: whether the checklist was on show,
    // its items listed or its entry chosen. An earlier change of the same step (the line whose
    // link made the checklist) is the one to show.
    connect(&m_document, &ChecklistDocument::checklistRemoved, this,
            [this](const Checklist* checklist, DisplayRow row) {
                // Asked in two ways because a checklist can be listed without its own entry being
                // the chosen one, or be chosen while its rows are not listed.
                const bool onShow = checklist == m_view->items()->checklist() ||
                                    m_view->currentChecklistEntry() == entryOfRow(row);
                // The pointer is left null, since the removed checklist must not be read when
                // showChanges runs later.
                if (m_touched.kind == Touched::Nothing)
                    m_touched = {nullptr, -1, Touched::RemovedChecklist, onShow};
            });
    m_view->follow(m_document);
    // Where the document belongs: the title names it, and Save writes there unless it is read-only.
    connect(&m_document, &ChecklistDocument::fileChanged, this, [this] {
        updateTitle();
        // refreshControls sets the same condition; it is repeated here because the file or its
        // read-only state can change without any change of the selection.
        m_mnuSave->setEnabled(m_document.isLoaded() && !m_document.isReadOnly());
    });
    // First of all, so that whatever follows these asks for the checklist anew.
    const auto forgetShown = [this] { m_shownLookup.known = false; };
    connect(&m_document, &ChecklistDocument::documentReset, this, forgetShown);
    connect(&m_document, &ChecklistDocument::checklistAdded, this, forgetShown);
    connect(&m_document, &ChecklistDocument::checklistRemoved, this, forgetShown);
    connect(&m_document, &ChecklistDocument::checklistRenamed, this, forgetShown);
    connect(&m_document, &ChecklistDocument::documentReset, this, &MainForm::documentReset);
    connect(&m_document, &ChecklistDocument::aircraftChanged, this, &MainForm::setAircraftCaption);
    connect(&m_document, &ChecklistDocument::checklistsReordered, this, &MainForm::relistChecklists);

    // The last change of an edit is the one to show: a rename carries its links first.
    const auto item = [this](Touched::Kind kind) {
        // Each later signal of the same edit overwrites m_touched, which is what makes the last
        // change the one shown.
        return [this, kind](const Checklist* checklist, DisplayRow row) {
            m_touched = {checklist, row.value(), kind};
        };
    };
    const auto checklist = [this](Touched::Kind kind) {
        // Row -1 stands for the checklist as a whole, with no line to select.
        return [this, kind](const Checklist* checklist) { m_touched = {checklist, -1, kind}; };
    };
    // Lines inserted one after the other in one step are shown as one block.
    connect(&m_document, &ChecklistDocument::itemInserted, this,
            [this](const Checklist* checklist, DisplayRow row) {
                // Lines inserted at rows 4, 5 and 6 of one checklist give row 4 with count 1, row
                // 5 with count 2 and row 6 with count 3. showChanges then selects from 6 - 3 + 1 =
                // 4. A line elsewhere starts a new block with count 1.
                const bool follows = m_touched.kind == Touched::Item && m_touched.checklist == checklist &&
                                     m_touched.row + 1 == row.value();
                m_touched = {checklist, row.value(), Touched::Item, false, follows ? m_touched.count + 1 : 1};
            });
    connect(&m_document, &ChecklistDocument::itemsMoved, this,
            [this](const Checklist* checklist, DisplayRow, int count, DisplayRow to) {
                // The row kept is the block's last one, as for inserted lines. Three lines moved
                // to row 2 give row 4, and showChanges counts back from there to 2.
                m_touched = {checklist, to.value() + count - 1, Touched::Item, false, count};
            });
    connect(&m_document, &ChecklistDocument::itemChanged, this, item(Touched::Item));
    connect(&m_document, &ChecklistDocument::itemRemoved, this, item(Touched::Item));
    // The row is where the block was, so it now belongs to the line that moved up into its place,
    // or lies past the end. showChanges limits it to the last row.
    connect(&m_document, &ChecklistDocument::itemsRemoved, this,
            [this](const Checklist* checklist, DisplayRow row) {
                m_touched = {checklist, row.value(), Touched::Item};
            });
    connect(&m_document, &ChecklistDocument::itemMoved, this,
            [this](const Checklist* checklist, DisplayRow, DisplayRow to) {
                m_touched = {checklist, to.value(), Touched::Item};
            });
    connect(&m_document, &ChecklistDocument::checklistAdded, this, checklist(Touched::AddedChecklist));
    connect(&m_document, &ChecklistDocument::checklistRenamed, this, checklist(Touched::EditedChecklist));
    connect(&m_document, &ChecklistDocument::checklistChanged, this, checklist(Touched::EditedChecklist));
    // relistChecklists, connected to this signal further up, has already shown the result, so
    // nothing is left for showChanges to bring into view.
    connect(&m_document, &ChecklistDocument::checklistsReordered, this, [this] { m_touched = {}; });
}

void MainForm::createControls()
{
    auto* client = new QWidget(this);
    setCentralWidget(client);

    m_aircraftName = new QLabel(client);
    m_aircraftName->setObjectName(QStringLiteral("aircraftName"));
    m_aircraftName->setTextFormat(Qt::PlainText); // the aircraft's name, never markup
    m_aircraftName->setFont(Twips::arial(12, true));
    Twips::place(m_aircraftName, 240, 240, 6255, 375);

    auto* line1 = new QFrame(client);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line1->setGeometry(0, 0, Twips::toPixelsX(7920), 2);

    // The order in the list below counts: headings[0] becomes the label of the challenges and
    // headings[1] that of the responses.
    QList<QLabel*> headings;
    for (auto [caption, name, left] :
         {std::tuple{"Challenge", "Label2", 240}, std::tuple{"Response", "Label3", 3480}}) {
        auto* heading = headings.emplace_back(new QLabel(QString::fromLatin1(caption), client));
        heading->setObjectName(QLatin1String(name));
        heading->setTextFormat(Qt::PlainText);
        heading->setFont(Twips::arial(9.75, true));
        Twips::place(heading, left, 1440, 2775, 255);
    }

    m_view = new ChecklistView(client);
    // The column headings name the lists for screen readers.
    headings[0]->setBuddy(m_view->Challenges());
    headings[1]->setBuddy(m_view->Responses());
    // The chooser has no heading of its own, so the aircraft's label names it. setAircraftCaption
    // must report each new text for that reason.
    nameByLabel(m_view->Checklists(), m_aircraftName);
    m_add = addButton(client, "Add", "add", 1800);
    m_remove = addButton(client, "Remove", "remove", 2280);
    m_modify = addButton(client, "Edit", "modify", 3000);
    m_moveUp = addButton(client, "Move Up", "moveUp", 3840);
    m_moveDown = addButton(client, "Move Down", "moveDown", 4320);
    m_VHNotes = addButton(client, "View Notes", "VHNotes", 5040);

    connect(m_VHNotes, &QPushButton::clicked, this, &MainForm::VHNotes_Click);
    connect(m_add, &QPushButton::clicked, this, [this] { m_checkItemActions.add_Click(); });
    connect(m_modify, &QPushButton::clicked, this, [this] { m_checkItemActions.modify_Click(); });
    connect(m_remove, &QPushButton::clicked, this, [this] { m_checkItemActions.remove_Click(); });
    connect(m_moveUp, &QPushButton::clicked, this, [this] { m_checkItemActions.moveUp_Click(); });
    connect(m_moveDown, &QPushButton::clicked, this, [this] { m_checkItemActions.moveDown_Click(); });
    connect(m_view, &ChecklistView::checklistChosen, this, &MainForm::Checklists_Click);
    // Enabled states and the shown notes both depend on the selection, so every change of it goes
    // through refreshControls.
    connect(m_view, &ChecklistView::selectionChanged, this, &MainForm::refreshControls);
    createContextMenus();
}

void MainForm::createContextMenus()
{
    // The buttons' commands with their keys drawn beside them: the window's key handler runs
    // the keys, the menu only shows them.
    m_rowMenu = new QMenu(this);
    m_rowMenu->setObjectName(QStringLiteral("rowMenu"));
    // Makes a menu item that stands for a button. Its name is "row" and the button's name, as in
    // "rowmodify", which lets the handler below find the button again. Clicking the button rather
    // than calling the command keeps one path for mouse, menu and key.
    const auto buttonItem = [this](const char* caption, QPushButton* button) {
        QAction* action = m_rowMenu->addAction(QString::fromLatin1(caption));
        action->setObjectName(QStringLiteral("row") + button->objectName());
        action->setShortcut(Shortcuts::firstOf(button->objectName().toLatin1().constData()));
        // With this context the key is drawn but does not compete with the window's key handler,
        // which would otherwise have a second owner for the same key.
        action->setShortcutContext(Qt::WidgetShortcut);
        connect(action, &QAction::triggered, button, [button] {
            if (button->isEnabled())
                button->click();
        });
        return action;
    };
    m_rowMenu->addAction(m_mnuInsertItem);
    buttonItem("&Edit", m_modify);
    buttonItem("&Remove", m_remove);
    m_rowMenu->addSeparator();
    m_rowMenu->addAction(m_mnuCopy);
    m_rowMenu->addAction(m_mnuPaste);
    m_rowMenu->addSeparator();
    buttonItem("Move &Up", m_moveUp);
    buttonItem("Move &Down", m_moveDown);
    // Copies the buttons' states just before the menu opens. Cutting three letters turns
    // "rowmodify" into "modify", the button's name. The actions taken from the menu bar, such as
    // "mnuCopy", yield "Copy", which names no button, so they keep the state that refreshControls
    // gave them.
    connect(m_rowMenu, &QMenu::aboutToShow, this, [this] {
        for (QAction* action : m_rowMenu->actions())
            if (auto* button = centralWidget()->findChild<QPushButton*>(action->objectName().mid(3)))
                action->setEnabled(button->isEnabled());
    });

    m_chooserMenu = new QMenu(this);
    m_chooserMenu->setObjectName(QStringLiteral("chooserMenu"));
    m_chooserMenu->addAction(m_mnuRenameChecklist);
    m_chooserMenu->addAction(m_mnuDuplicate);
    m_chooserMenu->addAction(m_mnuRemove);

    // The challenges and the responses are two halves of the same rows, so both lists get the same
    // menu, drop and activation handling.
    for (RowList* list : {m_view->Challenges(), m_view->Responses()}) {
        list->setContextMenuPolicy(Qt::CustomContextMenu);
        // A scrolling list reports the point relative to its viewport, so the viewport has to map
        // it to the screen. The chooser below is a plain widget and maps its own point.
        connect(list, &QWidget::customContextMenuRequested, this, [this, list](const QPoint& at) {
            if (m_document.isLoaded() && !QApplication::activeModalWidget())
                m_rowMenu->popup(list->viewport()->mapToGlobal(at));
        });
        // The row is where the block was dropped, and copy tells a copy from a move. Under an open
        // modal dialog the drop is ignored, as the dialog's command may still depend on the
        // current rows.
        connect(list, &RowList::rowsDropped, this, [this](int row, bool copy) {
            if (m_document.isLoaded() && !QApplication::activeModalWidget())
                m_checkItemActions.dropRows(DisplayRow(row), copy);
        });
        // Double-click or Enter on a row edits its line.
        connect(list, &RowList::rowActivated, this, [this] {
            if (m_modify->isEnabled())
                m_modify->click();
        });
    }
    m_view->Checklists()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_view->Checklists(), &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (m_document.isLoaded() && !QApplication::activeModalWidget())
            m_chooserMenu->popup(m_view->Checklists()->mapToGlobal(at));
    });
}

// The common way in for recent and dropped files. The save prompt comes here because importPath
// asks nothing before it replaces the document.
void MainForm::openFile(const QString& path)
{
    if (promptSaveChanges())
        return;
    // Made absolute and tidy first, so that the path kept for later does not depend on the current
    // directory.
    const QString fullPath = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Anything not recognized as a checklist file goes to the import, which reports a file that it
    // cannot read.
    if (fileKind(fullPath) == FileKind::Checklist)
        m_fileActions.openPath(fullPath, false);
    else
        m_lcrActions.importPath(fullPath);
}

// Returns the one local file that can be opened, or an empty string to refuse. Data without any
// file gives an empty list of URLs and is refused by the same size test.
QString MainForm::droppableFile(const QMimeData& data)
{
    // One document at a time: several files are refused rather than all but one dropped unseen.
    const QList<QUrl> urls = data.urls();
    if (urls.size() != 1 || !urls.first().isLocalFile())
        return QString();
    const QString path = urls.first().toLocalFile();
    // isFile also turns away folders and paths that do not exist.
    if (!QFileInfo(path).isFile() || fileKind(path) == FileKind::Unknown)
        return QString();
    return path;
}

// Runs when another document takes the place of the open one or when none is left, and rebuilds
// everything shown from the document.
void MainForm::documentReset()
{
    // Both belong to the old document: m_touched may point to one of its checklists, and
    // m_listedBefore holds positions for its undo steps.
    m_touched = {};
    m_listedBefore.clear();
    // The lists read the items themselves: they let go of them before the old document goes.
    m_view->clearRows();
    if (!m_document.isLoaded()) {
        m_aircraftName->setText(QStringLiteral("Aircraft:"));
        m_view->clearChecklistEntries();
        refreshControls();
        return;
    }
    setAircraftCaption();
    QStringList names;
    for (const auto& checklist : m_document.checklists())
        names.append(checklist->key);
    m_view->setChecklistEntries(names);
    // Entry 0 is there even without checklists, so a count of 1 means that there is none to show.
    // Otherwise the first checklist, at entry 1, is chosen.
    if (m_view->Checklists()->count() > 1)
        chooseChecklistEntry(ChooserEntry(1));
    else
        refreshControls();
}

// Puts together program name, version, document title and the read-only mark. Without a title the
// caption ends after the version.
void MainForm::updateTitle()
{
    QString caption = QStringLiteral("%1 v%2.%3")
                          .arg(QString::fromLatin1(AppIdentity::title))
                          .arg(AppIdentity::major)
                          .arg(AppIdentity::minor);
    if (!m_document.title().isEmpty())
        caption += QStringLiteral(" - ") + m_document.title();
    if (m_document.isReadOnly())
        caption += QStringLiteral(" (Read-Only)");
    setWindowTitle(caption);
}

// Both rectangles are taken from Twips and the corner goes back through it, so the calculation
// stays in one unit.
void MainForm::placeDialog(QWidget& dialog, bool centre)
{
    const QPoint corner = dialogPosition(Twips::windowRect(this), Twips::windowRect(&dialog).size(),
                                         Twips::screenSize(this), centre);
    Twips::moveWindow(&dialog, corner.x(), corner.y());
}

void MainForm::placeToolWindow(QWidget& window)
{
    // A window not shown yet has no frame: it will get one like this window's.
    const QRect frame = frameGeometry();
    // The margins are what the frame adds to the contents. With margins of 16 by 39 pixels,
    // contents of 400 by 300 need a place of 416 by 339.
    const QSize margins =
        window.isVisible() ? window.frameGeometry().size() - window.size() : frame.size() - size();
    // Falls back to the primary screen when the window reports none, since the available area is
    // needed in any case.
    QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect place = toolWindowPlace(frame, window.size() + margins, shownOn->availableGeometry());
    // resize takes the size without the frame while move takes the frame's corner, so the margins
    // come off the size only.
    window.resize(place.size() - margins);
    window.move(place.topLeft());
}

// Derives all states from scratch, so it can be called at any time and as often as needed. A new
// command that depends on the document or the selection has to be added here, or it keeps its last
// state.
void MainForm::refreshControls()
{
    const bool loaded = m_document.isLoaded();
    m_mnuProject->menuAction()->setEnabled(loaded);
    for (QAction* action :
         {m_mnuAdd, m_mnuRenameAircraft, m_mnuAuthor, m_mnuClose, m_mnuSaveAs, m_mnuPrint, m_mnuPrintPreview,
          m_mnuExportPdf, m_mnuCheck, m_mnuFind, m_mnuFindNext, m_mnuFindPrevious, m_mnuReplace})
        action->setEnabled(loaded);
    m_mnuSave->setEnabled(loaded && !m_document.isReadOnly());
    // More than one entry means at least one checklist besides the entry for a new one.
    m_mnuOrganize->setEnabled(loaded && m_view->Checklists()->count() > 1);

    // Entry 0 is the one for a new checklist and -1 means that nothing is chosen, so only entries
    // above 0 count.
    const bool checklistSelected = loaded && m_view->currentChecklistEntry() > ChooserEntry(0);
    m_add->setEnabled(checklistSelected);
    m_mnuRenameChecklist->setEnabled(checklistSelected);
    m_mnuRemove->setEnabled(checklistSelected);
    m_mnuDuplicate->setEnabled(checklistSelected);
    m_mnuInsertItem->setEnabled(checklistSelected);
    m_mnuCopyChecklist->setEnabled(checklistSelected);
    // Copied lines need a checklist to go into; a copied checklist needs only the document.
    m_mnuPaste->setEnabled(loaded && m_clipboardActions.canPaste() &&
                           (checklistSelected || m_clipboardActions.pastesChecklist()));

    const int row = m_view->selectedRow().value();
    const bool rowSelected = m_view->rowCount() > 0 && row >= 0;
    const RowBlock block = m_view->selectedBlock();
    // A block of 3 starting at row 2 ends at row 4. In a list of 5 rows that is the last row, 4 <
    // 4 is false and Move Down is off.
    const int last = block.first.value() + block.count - 1;
    m_remove->setEnabled(rowSelected);
    // Edit works on one line, so a longer block turns it off, and with it double-click and Enter
    // on a row.
    m_modify->setEnabled(rowSelected && block.count <= 1);
    m_mnuCopy->setEnabled(rowSelected);
    m_moveUp->setEnabled(rowSelected && block.first.value() > 0);
    m_moveDown->setEnabled(rowSelected && last < m_view->rowCount() - 1);

    if (rowSelected) {
        // selectedItem is none whenever no checklist is shown or it has no items, so testing the
        // item alone is enough before both lookups.
        if (const Position checklist = shownChecklist(), item = selectedItem(); !item.isNone())
            m_view->Notes()->setText(m_document.checklists().Item(checklist).items->Item(item).notes);
    }
}

// Finds the position of the first checklist with the name in the chooser, or 0. The result is kept
// until the name changes or forgetShown clears it, because a single refresh asks several times.
// Any new change that can move or rename checklists must clear it as well.
int MainForm::namedChecklist() const
{
    if (!m_document.isLoaded())
        return 0;
    const QString name = m_view->currentChecklistName();
    // A new lookup also empties the listed checklist and its position, so shownChecklist works
    // those out again.
    if (!m_shownLookup.known || m_shownLookup.name != name)
        m_shownLookup = {name, checklistIndexByName(m_document.checklists(), name), nullptr, 0, true};
    return m_shownLookup.named;
}

// Gives the position of the checklist whose lines are listed. Take two named "Climb" at positions
// 2 and 5 with the fifth listed: the name finds 2, the listed one is not the checklist there, and
// indexOf gives 5.
Position MainForm::shownChecklist() const
{
    // Has to come first, as it brings m_shownLookup.name up to date for the comparison below.
    const int named = namedChecklist();
    const Checklist* listed = m_view->items()->checklist();
    // The name decides when nothing is listed, when the listed checklist bears another name than
    // the chosen entry, or when it is the very one the name finds. The search by address is left
    // for repeated names.
    if (!listed || !m_document.isLoaded() || listed->key != m_shownLookup.name ||
        (named && &m_document.checklists().Item(named) == listed))
        return Position(named);
    // Names may repeat: Find and the check window show the very checklist they found, and then
    // that one is on show, though the name alone finds an earlier one.
    if (m_shownLookup.listed != listed) {
        m_shownLookup.listed = listed;
        m_shownLookup.listedPosition = m_document.checklists().indexOf(listed);
    }
    // A listed checklist that the document does not hold has position 0; the name's result is used
    // then.
    return Position(m_shownLookup.listedPosition ? m_shownLookup.listedPosition : named);
}

// Goes by the name alone, so with repeated names it can differ from selectedChecklist, which
// prefers the one listed. Commands that act on what the user sees need the latter.
const Checklist* MainForm::chosenChecklist() const
{
    const int index = namedChecklist();
    return index ? &m_document.checklists().Item(index) : nullptr;
}

const Checklist* MainForm::selectedChecklist() const
{
    const Position shown = shownChecklist();
    return shown.isNone() ? nullptr : &m_document.checklists().Item(shown);
}

// The step counts rows from the selected one: with row 4 selected, -1 asks for the item of row 3
// and 0 for the selected one. The result is none without a selected row, a shown checklist or an
// item at that row.
Position MainForm::itemBeside(int step) const
{
    const int row = m_view->selectedRow().value();
    const Checklist* checklist = selectedChecklist();
    if (row < 0 || !checklist)
        return Position();
    // The row's own item is the first of its key: the editor and its readers give each item of a
    // checklist a key of its own. Its place is found by address, which costs far less than
    // comparing keys; an item of another checklist than the one named is at no place.
    const Checkitem* item = m_view->item(DisplayRow(row + step));
    return item && checklist->items ? Position(checklist->items->indexOf(item)) : Position();
}

Position MainForm::selectedItem() const
{
    return itemBeside(0);
}

bool MainForm::newEntryChosen() const
{
    return m_view->currentChecklistEntry() == ChooserEntry(0);
}

ChooserEntry MainForm::chosenEntry() const
{
    return m_view->currentChecklistEntry();
}

DisplayRow MainForm::selectedRow() const
{
    return m_view->selectedRow();
}

DisplayRow MainForm::firstSelectedRow() const
{
    return m_view->selectedBlock().first;
}

int MainForm::selectedRowCount() const
{
    return m_view->selectedBlock().count;
}

// Entry -1 leaves the chooser without a choice, and the rows are cleared so that no lines stay
// listed without their checklist.
void MainForm::selectNoChecklist()
{
    m_view->selectChecklistEntry(ChooserEntry(-1));
    m_view->clearRows();
}

void MainForm::relistChecklists()
{
    // Asked before the chooser is filled again, because the answer depends on the name currently
    // chosen in it.
    const Checklist* shown = selectedChecklist();
    QStringList names;
    for (const Checklist* checklist : m_document.checklists().inZorder())
        names.append(checklist->key);
    m_view->setChecklistEntries(names);
    if (shown)
        showChecklistAfresh(*shown);
}

// Looks the listed checklist up by address, so repeated names do not matter, and gives 0 when none
// is listed. apply stores this number for a later undo.
int MainForm::listedChecklist() const
{
    const Checklist* listed = m_view->items()->checklist();
    return listed && m_document.isLoaded() ? m_document.checklists().indexOf(listed) : 0;
}

// Pushes an edit on the undo stack and, if asked, shows what it changed. Pushing runs the edit at
// once, and the document's signals fill m_touched meanwhile.
void MainForm::apply(std::unique_ptr<QUndoCommand> edit, Show show)
{
    // Drops a change noted earlier, which would otherwise be shown as this edit's own, or keep a
    // removal from being noted.
    m_touched = {};
    const int step = m_history.stack().index();
    // Must be read before the push, since the edit may change what is listed.
    const int listed = edit ? listedChecklist() : 0;
    m_history.push(std::move(edit));
    // Only a push that added exactly one step gets an entry. An edit merged into the step before
    // it leaves the index as it was, and that step keeps its own entry.
    if (m_history.stack().index() == step + 1) {
        // Keeps m_listedBefore[n] matched to step n. After three steps and two undos the index is
        // 1: a new edit cuts the list to one entry and adds its own as the second. If steps were
        // pushed by other means, resize fills the gap with 0 for none listed.
        m_listedBefore.resize(std::size_t(step));
        m_listedBefore.push_back(listed);
    }
    if (show == Show::Changes)
        showChanges(); // which takes the change it shows
    else
        m_touched = {};
}

// Brings the change noted in m_touched into view. For an undo, undone is the stack's index
// afterwards, which is the index of the step just undone; a negative value means that there is no
// such step.
void MainForm::showChanges(int undone)
{
    // Taken out before anything is shown, so a change is shown once and its pointer is not kept
    // beyond this call.
    const Touched touched = std::exchange(m_touched, {});
    switch (touched.kind) {
    case Touched::Nothing:
        break;
    case Touched::AddedChecklist:
        chooseChecklistEntry(entryOfRow(DisplayRow(touched.checklist->zorder)));
        break;
    case Touched::EditedChecklist:
        showChecklist(*touched.checklist);
        break;
    // Undoing the third step moves the index from 3 to 2, and m_listedBefore[2] holds what was
    // listed before that step. The undo has also restored the order of that moment, so the
    // position names the same checklist again.
    case Touched::RemovedChecklist: {
        if (!touched.onShow)
            break;
        // Undone, a step that added the checklist on show shows the one on show before it; a
        // removal leaves none chosen.
        const int before = undone >= 0 && std::size_t(undone) < m_listedBefore.size()
                               ? m_listedBefore[std::size_t(undone)]
                               : 0;
        // Rejects 0 for none listed and positions beyond the present count before Item is called.
        if (before >= 1 && before <= m_document.checklists().Count())
            showChecklistAfresh(m_document.checklists().Item(before));
        else
            selectNoChecklist();
        break;
    }
    case Touched::Item:
        // Shown already, perhaps under a later entry of the same name, which stays chosen.
        if (m_view->items()->checklist() != touched.checklist)
            showChecklistAfresh(*touched.checklist);
        if (touched.count > 1 && touched.row < m_view->rowCount()) {
            // The block's last line has the focus, as after a line alone.
            m_view->selectRows({DisplayRow(touched.row - touched.count + 1), touched.count},
                               DisplayRow(touched.row));
        } else if (m_view->rowCount() > 0) {
            // After the removal of the last line the noted row is past the end: row 7 of formerly
            // 8 becomes min(7, 6) = 6, the new last row.
            m_view->selectRow(DisplayRow(std::min(touched.row, m_view->rowCount() - 1)));
        }
        break;
    }
    refreshControls();
}

// Chooses the checklist's entry but fills the rows again only if another checklist is listed, so
// the selected line survives a mere rename.
void MainForm::showChecklist(const Checklist& checklist)
{
    m_view->setCurrentChecklistEntry(entryOfRow(DisplayRow(checklist.zorder)));
    if (m_view->items()->checklist() != chosenChecklist())
        showChosenChecklist();
}

// Lists the very checklist passed in, where showChosenChecklist lists the first one of the name.
// Use this one when the checklist was found by position or address.
void MainForm::showChecklistAfresh(const Checklist& checklist)
{
    // The entry goes first, because shownChecklist accepts the listed checklist only if its name
    // is the chosen one.
    m_view->setCurrentChecklistEntry(entryOfRow(DisplayRow(checklist.zorder)));
    m_view->showChecklist(&checklist);
    // Needed on its own account for a checklist without lines, where no row gets selected to bring
    // a refresh about.
    refreshControls();
    if (m_view->rowCount() > 0)
        m_view->selectRow(DisplayRow(0));
}

void MainForm::setAircraftCaption()
{
    m_aircraftName->setText(QStringLiteral("Aircraft: ") + m_document.aircraft());
    // The chooser takes its accessible name from this label, so a screen reader has to be told of
    // the new text.
    tellLabelChanged(m_view->Checklists());
}

// Switches between the two states by the caption: "View Notes" on the button means that the notes
// are hidden now. The window's height follows, since the notes need room of their own.
void MainForm::VHNotes_Click()
{
    const bool show = m_VHNotes->text() == viewNotesCaption;
    m_VHNotes->setText(show ? hideNotesCaption : viewNotesCaption);
    m_view->setNotesShown(show);
    Twips::setWindowSize(this, formWidth, show ? heightWithNotes : heightWithoutNotes);
}

void MainForm::Checklists_Click()
{
    if (!m_document.isLoaded())
        return;
    // The entry for a new checklist is a command rather than a checklist, so choosing it starts
    // Add and lists nothing itself.
    if (m_view->currentChecklistName() == FixedText::newChecklistEntry) {
        m_checklistActions.mnuAdd_Click();
        return;
    }
    showChosenChecklist();
}

// Sets the chooser from code and then lists the rows itself, without counting on the chooser to
// report a choice.
void MainForm::chooseChecklistEntry(ChooserEntry entry)
{
    m_view->setCurrentChecklistEntry(entry);
    showChosenChecklist();
}

void MainForm::showChosenChecklist()
{
    // Chosen, an entry shows what its name finds, though a later checklist of the name is listed.
    m_view->showChecklist(chosenChecklist());
    refreshControls();
    if (m_view->rowCount() > 0)
        m_view->selectRow(DisplayRow(0));
}

void MainForm::mnuKeyHelp_Click()
{
    // Made at first use and kept, so later calls only place, fill and show it again.
    if (!m_keyHelpWindow) {
        m_keyHelpWindow = new frmKeyHelp(this);
        shareMenuShortcuts(*m_keyHelpWindow);
    }
    // Both windows are moved on every call, the main one included, so that the two fit beside each
    // other on the screen.
    const QRect main = Twips::windowRect(this);
    const SideBySide places =
        sideBySide(Twips::screenSize(this), main.size(), Twips::windowRect(m_keyHelpWindow).width());
    Twips::moveWindow(this, places.mainWindow.x(), places.mainWindow.y());
    Twips::moveWindow(m_keyHelpWindow, places.reference.x(), places.reference.y());
    m_keyHelpWindow->fillShortcuts();
    m_keyHelpWindow->show();
    // Gives the focus back to the editor, where the keys just listed are to be used.
    activateWindow();
}

void MainForm::mnuCheck_Click()
{
    // Only a newly made window is connected and placed; afterwards it stays where the user has put
    // it.
    if (!m_checkWindow) {
        m_checkWindow = new CheckWindow(m_document, m_history.stack(), this);
        shareMenuShortcuts(*m_checkWindow);
        // A line chosen there is shown here, and this window comes to the front so that the user
        // can edit at once.
        connect(m_checkWindow, &CheckWindow::lineChosen, this, [this](Position checklist, DisplayRow row) {
            showLine(checklist, row);
            activateWindow();
        });
        placeToolWindow(*m_checkWindow);
    }
    m_checkWindow->show(); // which checks the document
    m_checkWindow->raise();
    m_checkWindow->activateWindow();
}

// Commands are looked up in the menu bar by object name, so each one in the table that passes the
// test below must be the name of a menu item.
void MainForm::shareMenuShortcuts(QWidget& window)
{
    // A menu item's shortcut works in every window the item is added to. The keys this window's
    // key handler runs, Copy's and Paste's among them, stay its own: in a tool window they are its
    // controls'.
    for (const Shortcuts::Shortcut& shortcut : Shortcuts::table)
        if (!Shortcuts::runByWindow(shortcut.route) && Shortcuts::reachesToolWindows(shortcut.command))
            window.addAction(menuBar()->findChild<QAction*>(QLatin1String(shortcut.command)));
}

void MainForm::showLine(Position checklist, DisplayRow row)
{
    // The position may come from a result older than the last edit, so one outside 1 to the count
    // is ignored.
    if (!m_document.isLoaded() || checklist < Position(1) ||
        checklist > Position(m_document.checklists().Count()))
        return;
    const Checklist& shown = m_document.checklists().Item(checklist);
    // When its rows are listed already only the entry is set, which spares filling them again.
    if (m_view->items()->checklist() == &shown)
        m_view->setCurrentChecklistEntry(entryOfRow(DisplayRow(shown.zorder)));
    else
        showChecklistAfresh(shown);
    // The checklist alone is shown as choosing it shows it, with its first line selected.
    if (m_view->rowCount() > 0)
        m_view->selectRow(DisplayRow(std::clamp(row.value(), 0, m_view->rowCount() - 1)));
    refreshControls();
}

void MainForm::closeEvent(QCloseEvent* event)
{
    // True means that the user chose not to go on; the window and its tool windows then all stay
    // open.
    if (promptSaveChanges()) {
        event->ignore();
        return;
    }
    // A pointer is null while its window has not been made, hence the test in the loop.
    QWidget* const windows[] = {m_keyHelpWindow, m_checkWindow, m_findAction.window()};
    for (QWidget* window : windows)
        if (window)
            window->close();
    event->accept();
}

// Accepting at this stage is what allows a later drop, so both events go through takeDrop and
// follow the same rules. The path is of no use yet.
void MainForm::dragEnterEvent(QDragEnterEvent* event)
{
    takeDrop(*event);
}

void MainForm::dropEvent(QDropEvent* event)
{
    const QString path = takeDrop(*event);
    if (path.isEmpty())
        return;
    // The drag's source waits for the drop to end; the save prompt and any message come after.
    QMetaObject::invokeMethod(
        this, [this, path] { openFile(path); }, Qt::QueuedConnection);
}

// Accepts the event and returns the file's path, or returns an empty string without accepting. It
// serves drag enter as well, whose event class derives from QDropEvent.
QString MainForm::takeDrop(QDropEvent& event)
{
    // Never a move, after which the source would delete the file; and never under an open dialog,
    // whose command still needs the document.
    if (!(event.possibleActions() & Qt::CopyAction) || QApplication::activeModalWidget())
        return QString();
    QString path = droppableFile(*event.mimeData());
    if (path.isEmpty())
        return path;
    // The source may have proposed a move, so the action is set to copy and accept is used;
    // acceptProposedAction would bring the proposal back.
    event.setDropAction(Qt::CopyAction);
    event.accept();
    return path;
}

// Installed on the application, so it sees the events of all objects and must let almost
// everything pass. Returning true ends the key press here, before the focused control gets it.
bool MainForm::eventFilter(QObject* watched, QEvent* event)
{
    // The tests build on each other: the type makes the cast to a widget valid, and the window
    // test leaves the keys of dialogs and tool windows to them. runShortcut comes last because it
    // already carries out the command.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == this && runShortcut(static_cast<QKeyEvent&>(*event)))
        return true;
    return QMainWindow::eventFilter(watched, event);
}

// Looks for the key among the table's shortcuts that the window runs itself and carries out the
// first match. True means that the key is used up.
bool MainForm::runShortcut(const QKeyEvent& key)
{
    // Keys on the numeric pad carry a modifier of their own; without it they match the same entry
    // as their counterparts on the main keyboard.
    const QKeyCombination pressed(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key()));
    for (const Shortcuts::Shortcut& shortcut : Shortcuts::table) {
        if (!Shortcuts::runByWindow(shortcut.route) || shortcut.keys != pressed)
            continue;
        // The key is the window's whether or not its command can run now. The command is one of
        // the window's own controls: a dialog of the window may reuse the name.
        const QString name = QLatin1String(shortcut.command);
        // Buttons are searched before menu items, and a disabled button does nothing, just as when
        // it is clicked.
        if (auto* button = centralWidget()->findChild<QPushButton*>(name)) {
            if (button->isEnabled())
                button->click();
        } else if (auto* item = menuBar()->findChild<QAction*>(name)) {
            // The loaded test comes on top of the enabled state, so none of these keys acts on a
            // menu item without a document.
            if (m_document.isLoaded() && item->isEnabled())
                item->trigger();
        }
        // Reached for a disabled command too, so that the key does not fall through to the focused
        // control and do something else there.
        return true;
    }
    return false;
}
