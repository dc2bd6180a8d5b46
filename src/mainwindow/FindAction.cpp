#include "mainwindow/FindAction.h"

#include "document/DocumentHistory.h"
#include "mainwindow/FindWindow.h"
#include "ui/EditorContext.h"

#include <QAction>
#include <QUndoStack>

void FindAction::mnuFind_Click()
{
    if (!m_editor.document().isLoaded())
        return;
    if (!m_window) {
        m_window = new FindWindow(m_editor.dialogParent());
        QObject::connect(m_window, &FindWindow::nextRequested, m_window, [this] { find(Direction::Next); });
        QObject::connect(m_window, &FindWindow::previousRequested, m_window,
                         [this] { find(Direction::Previous); });
        // After an edit the search goes on from the line on show: the places may have moved.
        const auto forget = [this] { m_last.reset(); };
        QObject::connect(&m_editor.history().stack(), &QUndoStack::indexChanged, m_window, forget);
        QObject::connect(&m_editor.document(), &ChecklistDocument::documentReset, m_window, forget);
        m_editor.shareMenuShortcuts(*m_window);
        m_editor.placeToolWindow(*m_window);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->focusText();
}

void FindAction::mnuFindNext_Click()
{
    if (!m_window || m_window->text().isEmpty())
        mnuFind_Click();
    else
        find(Direction::Next);
}

void FindAction::mnuFindPrevious_Click()
{
    if (!m_window || m_window->text().isEmpty())
        mnuFind_Click();
    else
        find(Direction::Previous);
}

SearchPlace FindAction::searchStart() const
{
    if (m_last && m_last->entry == m_editor.chosenEntry() && m_last->row == m_editor.selectedRow())
        return m_last->match;
    return {m_editor.shownChecklist(), m_editor.selectedRow()};
}

void FindAction::find(Direction direction)
{
    if (!m_editor.document().isLoaded()) {
        m_window->setStatus(QStringLiteral("No document is open."));
        return;
    }
    const QString text = m_window->text();
    if (text.isEmpty())
        return;
    const Checklists& document = m_editor.document().checklists();
    const SearchOptions options = m_window->options();
    const std::optional<SearchHit> hit = direction == Direction::Next
                                             ? ::findNext(document, text, options, searchStart())
                                             : ::findPrevious(document, text, options, searchStart());
    if (!hit) {
        m_last.reset();
        m_window->setStatus(QStringLiteral("\"%1\" is not in the document.").arg(text));
        return;
    }
    const SearchPlace& place = hit->place;
    // The aircraft's name is on show all the time, above the checklists.
    if (place.checklist > Position(0))
        m_editor.showLine(place.checklist, place.row);
    m_last = Shown{place, m_editor.chosenEntry(), m_editor.selectedRow()};

    if (place.checklist.isNone()) {
        m_window->setStatus(QStringLiteral("Found in the aircraft's name."));
        return;
    }
    const QString name = document.Item(place.checklist).key;
    QString status = place.row >= DisplayRow(0)
                         ? QStringLiteral("Found in line %1 of \"%2\".").arg(place.row.value() + 1).arg(name)
                     : hit->soundFile
                         ? QStringLiteral("Found in the sound file of checklist \"%1\".").arg(name)
                         : QStringLiteral("Found in the name of checklist \"%1\".").arg(name);
    if (hit->wrapped)
        status += direction == Direction::Next ? QStringLiteral(" Started again from the first checklist.")
                                               : QStringLiteral(" Started again from the last checklist.");
    m_window->setStatus(status);
}
