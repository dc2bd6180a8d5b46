/*
 * Shows keyboard shortcuts as two text columns, one label for functions and one for key
 * combinations, which line up because each row adds one line to both. fillShortcuts rebuilds the
 * labels from a fixed table through addKeyHelpRow, then has fitRows stretch labels and window to
 * the text. sideBySide is separate arithmetic that centres the main window and a reference window
 * on the screen as one pair.
 */
#include "editing/frmKeyHelp.h"

#include "mainwindow/DialogPlacement.h"
#include "mainwindow/Twips.h"

#include <QLabel>

#include <algorithm>

namespace {

const QString crLf = QStringLiteral("\r\n");

struct ShortcutRow
{
    const char* function;
    const char* shortcut;
};

constexpr const char* rule = "------------------------------";

// One entry per displayed line, top to bottom; an empty pair leaves a blank line between sections.
// The first entry needs a non-empty function, since addKeyHelpRow takes an empty function label to
// mean that no row exists yet.
constexpr ShortcutRow shortcutRows[] = {
    {rule, ""},
    {"Project", ""},
    {rule, ""},
    {"New", "CTRL+N"},
    {"Open", "CTRL+O"},
    {"Print", "CTRL+P"},
    {"Save", "CTRL+S"},
    {"", ""},
    {rule, ""},
    {"Aircraft", ""},
    {rule, ""},
    {"Rename", "CTRL+R"},
    {"", ""},
    {rule, ""},
    {"Checklist", ""},
    {rule, ""},
    {"Add", "SHIFT+CTRL+A"},
    {"Edit", "SHIFT+CTRL+E"},
    {"Organize", "SHIFT+CTRL+O"},
    {"Remove", "SHIFT+CTRL+X"},
    {"", ""},
    {rule, ""},
    {"Check Item", ""},
    {rule, ""},
    {"Add", "CTRL+A"},
    {"Edit", "CTRL+E"},
    {"Move Down", "CTRL+D"},
    {"Move Up", "CTRL+U"},
    {"Remove", "CTRL+X"},
    {"", ""},
    {rule, ""},
    {"Edit", ""},
    {rule, ""},
    {"Undo", "CTRL+Z"},
    {"Redo", "CTRL+Y"},
    {"Redo", "SHIFT+CTRL+Z"},
};

QLabel* addColumn(QWidget* parent, int left, int width)
{
    auto* column = new QLabel(parent);
    column->setFont(Twips::arial(6.75));
    column->setTextFormat(Qt::PlainText);
    column->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Twips::place(column, left, 240, width, 5295);
    return column;
}

} // namespace

frmKeyHelp::frmKeyHelp(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint),
      m_lblFunction(addColumn(this, 120, 1695)), m_lblShortcut(addColumn(this, 2040, 1335))
{
    setWindowTitle(QStringLiteral("Keyboard Reference"));
    Twips::setWindowSize(this, 3510, 5760);
}

void frmKeyHelp::addKeyHelpRow(const QString& function, const QString& shortcut)
{
    if (m_lblFunction->text().isEmpty()) {
        m_lblFunction->setText(function);
        m_lblShortcut->setText(shortcut);
        return;
    }
    m_lblFunction->setText(m_lblFunction->text() + crLf + function);
    m_lblShortcut->setText(m_lblShortcut->text() + crLf + shortcut);
}

void frmKeyHelp::fillShortcuts()
{
    // Clearing this one label is enough: the first row then takes the setText branch of
    // addKeyHelpRow, which overwrites the shortcut column as well.
    m_lblFunction->clear();
    for (const ShortcutRow& row : shortcutRows)
        addKeyHelpRow(QString::fromLatin1(row.function), QString::fromLatin1(row.shortcut));
    fitRows();
}

void frmKeyHelp::fitRows()
{
    // The window was drawn for the first sections; later ones make it taller, never shorter,
    // with the margin above the rows below them too.
    const int rows = m_lblFunction->sizeHint().height();
    // Both columns have the same font and number of lines, so the function column's height serves
    // for both.
    for (QLabel* column : {m_lblFunction, m_lblShortcut})
        column->resize(column->width(), std::max(column->height(), rows));
    setFixedSize(width(), std::max(height(), 2 * m_lblFunction->y() + rows));
}

SideBySide sideBySide(const QSize& screen, const QSize& mainWindow, int referenceWidth)
{
    // For a 1920x1080 screen, an 800x600 main window and a reference width of 234, left is (1920 -
    // 1034) / 2 = 443 and top is 240, so the second position is at x = 1243. A pair wider than the
    // screen gives a negative left.
    const int left = halfRoundedToEven(screen.width() - (referenceWidth + mainWindow.width()));
    const int top = halfRoundedToEven(screen.height() - mainWindow.height());
    return {{left, top}, {left + mainWindow.width(), top}};
}
