/*
 * Builds a window whose text sits in two labels, one line per row, and sizes it to that text.
 * Filling walks the shortcut table, adds headings where the section changes, appends each row to
 * both labels and finally fits the window to the screen. The labels stay aligned only because
 * every row adds one line to each, even when its shortcut is empty. A separate function works out
 * positions for two windows side by side.
 */
#include "mainwindow/frmKeyHelp.h"

#include "mainwindow/ToolWindow.h"
#include "model/Measure.h"
#include "ui/Shortcuts.h"
#include "ui/Twips.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>
#include <cstring>

namespace {

const QString crLf = QStringLiteral("\r\n");
const QString rule = QStringLiteral("------------------------------");

QLabel* addColumn(QWidget* parent, const char* name, int left, int width)
{
    auto* column = new QLabel(parent);
    column->setObjectName(QLatin1String(name));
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
      m_area(new QScrollArea(this)), m_rows(new QWidget),
      m_lblFunction(addColumn(m_rows, "lblFunction", 120, 1695)),
      m_lblShortcut(addColumn(m_rows, "lblShortcut", 2040, 1335))
{
    setWindowTitle(QStringLiteral("Keyboard Reference"));
    makeToolWindow(this);
    Twips::setWindowSize(this, 3510, 5760);
    // The columns stand where they would in the window itself; the area only scrolls them.
    m_area->setFrameShape(QFrame::NoFrame);
    m_area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Needs the window size set above. The scroll area keeps a widget's explicit size, so this,
    // not a size hint, is the starting height that fitRows only increases.
    m_rows->resize(size());
    m_area->setWidget(m_rows);
    m_area->setGeometry(rect());
}

void frmKeyHelp::addKeyHelpRow(const QString& function, const QString& shortcut)
{
    // An empty function column marks the start, so the first row added must have a function text;
    // otherwise the next row would overwrite it.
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
    // The shortcut column needs no clearing: the first heading row sets its text to empty.
    m_lblFunction->clear();
    const char* section = nullptr;
    for (const Shortcuts::Shortcut& shortcut : Shortcuts::table) {
        // Compares with the previous entry only, so a section's entries must be adjacent in the
        // table to share one heading.
        if (!section || std::strcmp(section, shortcut.section) != 0) {
            // A blank row between sections, none before the first.
            if (section)
                addKeyHelpRow(QString(), QString());
            section = shortcut.section;
            addKeyHelpRow(rule, QString());
            addKeyHelpRow(QString::fromLatin1(section), QString());
            addKeyHelpRow(rule, QString());
        }
        addKeyHelpRow(QString::fromLatin1(shortcut.function), Shortcuts::referenceText(shortcut.keys));
    }
    fitRows();
}

void frmKeyHelp::fitRows()
{
    // The window was drawn for the first sections; later ones make it taller, never shorter,
    // with the margin above the rows below them too.
    const int rows = m_lblFunction->sizeHint().height();
    for (QLabel* column : {m_lblFunction, m_lblShortcut})
        column->resize(column->width(), std::max(column->height(), rows));
    const int high = std::max(m_rows->height(), 2 * m_lblFunction->y() + rows);
    m_rows->resize(m_rows->width(), high);

    // The frame it will have is the main window's.
    const QWidget* owner = parentWidget();
    const int frame = owner && owner->isVisible() ? owner->frameGeometry().height() - owner->height() : 0;
    QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const QRect available = shownOn->availableGeometry();
    // QRect's bottom() is top + height - 1, hence the + 1. With an available area from 0 to 1039,
    // the window at y 100 and a frame of 31, room is 1040 - 100 - 31 = 909.
    const int room = available.bottom() + 1 - std::max(y(), available.top()) - frame;
    if (high <= room) {
        setFixedSize(m_rows->width(), high);
    } else {
        const int bar =
            style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_area->verticalScrollBar());
        // Widened by the scroll bar, which would otherwise cover part of the rows with no
        // horizontal scrolling to reach it.
        setFixedSize(m_rows->width() + bar, room);
    }
    m_area->setGeometry(rect());
}

SideBySide sideBySide(const QSize& screen, const QSize& mainWindow, int referenceWidth)
{
    const int left = halfRoundedToEven(screen.width() - (referenceWidth + mainWindow.width()));
    const int top = halfRoundedToEven(screen.height() - mainWindow.height());
    return {{left, top}, {left + mainWindow.width(), top}};
}
