#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <cstring>

// Every shortcut of the editor, in the order the keyboard reference lists them. The menus, the
// main window's key handler and the keyboard reference are all built from this one table.
namespace Shortcuts {

enum class Route {
    // The menu item's own shortcut.
    Menu,
    // A further shortcut of a menu item, which its menu does not show: the menus show the
    // shortcuts they were drawn with, and nothing beside the items drawn without one.
    MenuHidden,
    // The main window sees the keys before the focused control and keeps them whether or not the
    // command can run, so a list never takes Ctrl+A or Ctrl+X for itself.
    Window,
    // A key of the window, as Window, that its menu item shows: the item is drawn with it, and
    // only the window's key handler runs it.
    WindowShown,
};

struct Shortcut
{
    const char* section;  // the keyboard reference's heading
    const char* function; // the keyboard reference's function column
    QKeyCombination keys;
    const char* command; // objectName of the menu item or button that runs it
    Route route;
};

inline constexpr Shortcut table[] = {
    {"Project", "New", Qt::CTRL | Qt::Key_N, "mnuNew", Route::Menu},
    {"Project", "Open", Qt::CTRL | Qt::Key_O, "mnuOpen", Route::Menu},
    {"Project", "Print", Qt::CTRL | Qt::Key_P, "mnuPrint", Route::Menu},
    {"Project", "Save", Qt::CTRL | Qt::Key_S, "mnuSave", Route::Menu},
    {"Aircraft", "Rename", Qt::CTRL | Qt::Key_R, "mnuRenameAircraft", Route::Window},
    {"Checklist", "Add", Qt::SHIFT | Qt::CTRL | Qt::Key_A, "mnuAdd", Route::Window},
    {"Checklist", "Edit", Qt::SHIFT | Qt::CTRL | Qt::Key_E, "mnuRenameChecklist", Route::Window},
    {"Checklist", "Organize", Qt::SHIFT | Qt::CTRL | Qt::Key_O, "mnuOrganize", Route::Window},
    {"Checklist", "Remove", Qt::SHIFT | Qt::CTRL | Qt::Key_X, "mnuRemove", Route::Window},
    {"Check Item", "Add", Qt::CTRL | Qt::Key_A, "add", Route::Window},
    {"Check Item", "Edit", Qt::CTRL | Qt::Key_E, "modify", Route::Window},
    {"Check Item", "Move Down", Qt::CTRL | Qt::Key_D, "moveDown", Route::Window},
    {"Check Item", "Move Up", Qt::CTRL | Qt::Key_U, "moveUp", Route::Window},
    {"Check Item", "Remove", Qt::CTRL | Qt::Key_X, "remove", Route::Window},
    {"Edit", "Undo", Qt::CTRL | Qt::Key_Z, "mnuUndo", Route::Menu},
    {"Edit", "Redo", Qt::CTRL | Qt::Key_Y, "mnuRedo", Route::Menu},
    {"Edit", "Redo", Qt::SHIFT | Qt::CTRL | Qt::Key_Z, "mnuRedo", Route::Menu},
    // The window's keys, like Ctrl+X: a list never copies its row's text for itself.
    {"Edit", "Copy", Qt::CTRL | Qt::Key_C, "mnuCopy", Route::WindowShown},
    {"Edit", "Paste", Qt::CTRL | Qt::Key_V, "mnuPaste", Route::WindowShown},
    {"Edit", "Find", Qt::CTRL | Qt::Key_F, "mnuFind", Route::Menu},
    {"Edit", "Find Next", Qt::Key_F3, "mnuFindNext", Route::Menu},
    {"Edit", "Find Previous", Qt::SHIFT | Qt::Key_F3, "mnuFindPrevious", Route::Menu},
    {"Edit", "Replace", Qt::CTRL | Qt::Key_H, "mnuReplace", Route::Menu},
    // The keys every desktop application answers to.
    {"File", "Close", Qt::CTRL | Qt::Key_W, "mnuClose", Route::MenuHidden},
    {"File", "Save As", Qt::SHIFT | Qt::CTRL | Qt::Key_S, "mnuSaveAs", Route::MenuHidden},
    {"File", "Exit", Qt::CTRL | Qt::Key_Q, "mnuExit", Route::MenuHidden},
    {"Help", "Keyboard Reference", Qt::Key_F1, "mnuKeyHelp", Route::MenuHidden},
    // Editing where the lines are: a line inserted before the selected one, Delete as Remove.
    {"Check Item", "Insert", Qt::Key_Insert, "mnuInsertItem", Route::WindowShown},
    {"Check Item", "Remove", Qt::Key_Delete, "remove", Route::Window},
};

// The menu item's own shortcuts for QAction::setShortcuts, in table order: first those its menu
// shows, the first of them the primary, then the hidden ones. An item with hidden shortcuts
// only gets an empty primary, which the menu shows as none.
inline QList<QKeySequence> ofMenuItem(const char* command)
{
    QList<QKeySequence> keys;
    QList<QKeySequence> hidden;
    for (const Shortcut& shortcut : table) {
        if (std::strcmp(shortcut.command, command) != 0)
            continue;
        if (shortcut.route == Route::Menu || shortcut.route == Route::WindowShown)
            keys.append(QKeySequence(shortcut.keys));
        else if (shortcut.route == Route::MenuHidden)
            hidden.append(QKeySequence(shortcut.keys));
    }
    if (keys.isEmpty() && !hidden.isEmpty())
        keys.append(QKeySequence());
    return keys + hidden;
}

// Whether the window's key handler runs the keys: for them the window sees a key first.
inline bool runByWindow(Route route)
{
    return route == Route::Window || route == Route::WindowShown;
}

// Whether the menu item's shortcuts are only drawn, run by the window's key handler.
inline bool drawnOnly(const char* command)
{
    for (const Shortcut& shortcut : table)
        if (std::strcmp(shortcut.command, command) == 0 && shortcut.route == Route::WindowShown)
            return true;
    return false;
}

// Whether the menu item's shortcuts work from the main window's tool windows (Find, Check
// Checklists, the keyboard reference) as from the main window: all but Close's, since Ctrl+W
// closes the tool window it is pressed in.
inline bool reachesToolWindows(const char* command)
{
    return std::strcmp(command, "mnuClose") != 0;
}

// The first of the command's keys, to draw beside it in a context menu; none when it has none.
inline QKeySequence firstOf(const char* command)
{
    for (const Shortcut& shortcut : table)
        if (std::strcmp(shortcut.command, command) == 0)
            return QKeySequence(shortcut.keys);
    return QKeySequence();
}

// The keys as the keyboard reference writes them: "CTRL+N", "SHIFT+CTRL+A".
inline QString referenceText(QKeyCombination keys)
{
    QString text;
    if (keys.keyboardModifiers() & Qt::ShiftModifier)
        text += QStringLiteral("SHIFT+");
    if (keys.keyboardModifiers() & Qt::ControlModifier)
        text += QStringLiteral("CTRL+");
    return text + QKeySequence(keys.key()).toString(QKeySequence::PortableText).toUpper();
}

} // namespace Shortcuts
