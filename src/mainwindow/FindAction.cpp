/*
 * Drives the search and replace commands from one find window that is made on first use and kept.
 * The window's signals lead to find, replace and replaceAll, which read the text and options from
 * it and write their outcome to its status line. m_last ties these together: it holds the last
 * match along with the chooser entry and row that showing it produced. The next search continues
 * from that match only while both are still on show. Edits and document resets clear it.
 */
#include "mainwindow/FindAction.h"

#include "document/DocumentHistory.h"
#include "document/DocumentReplace.h"
#include "document/Edits.h"
#include "mainwindow/FindWindow.h"
#include "ui/DialogRunner.h"
#include "ui/EditorContext.h"

#include <QAction>
#include <QUndoStack>

void FindAction::mnuFind_Click()
{
    open(false);
}

void FindAction::mnuReplace_Click()
{
    open(true);
}

// Opens the window for either command. A window already open in the other mode is switched and
// placed again; in the same mode it stays where the user put it.
void FindAction::open(bool replacing)
{
    if (!m_editor.document().isLoaded())
        return;
    const bool made = !m_window;
    if (made) {
        m_window = new FindWindow(m_editor.dialogParent());
        // The window is the context object of the connections, so they end with it.
        QObject::connect(m_window, &FindWindow::nextRequested, m_window, [this] { find(Direction::Next); });
        QObject::connect(m_window, &FindWindow::previousRequested, m_window,
                         [this] { find(Direction::Previous); });
        QObject::connect(m_window, &FindWindow::replaceRequested, m_window, [this] { replace(); });
        QObject::connect(m_window, &FindWindow::replaceAllRequested, m_window, [this] { replaceAll(); });
        // After an edit the search goes on from the line on show: the places may have moved.
        const auto forget = [this] { m_last.reset(); };
        QObject::connect(&m_editor.history().stack(), &QUndoStack::indexChanged, m_window, forget);
        QObject::connect(&m_editor.document(), &ChecklistDocument::documentReset, m_window, forget);
        m_editor.shareMenuShortcuts(*m_window);
    }
    // Placed again as its size changes with its part for Replace.
    if (made || m_window->isReplacing() != replacing) {
        m_window->setReplacing(replacing);
        m_editor.placeToolWindow(*m_window);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
    m_window->focusText();
}

void FindAction::mnuFindNext_Click()
{
    // Without a window or a text there is nothing to look for, so the command opens the window
    // instead of searching.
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
    // Comparing both entry and row notices when the user has moved elsewhere since the match. The
    // match itself is returned because the selected row alone cannot tell a checklist's name from
    // its first line, and the search would find the same name again.
    if (m_last && m_last->entry == m_editor.chosenEntry() && m_last->row == m_editor.selectedRow())
        return m_last->match;
    return {m_editor.shownChecklist(), m_editor.selectedRow()};
}

// Needs the window to exist, as text, options and status all live there. An empty text is ignored
// without a message.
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
        // With no match left to go on from, the next search starts at the line on show.
        m_last.reset();
        m_window->setStatus(QStringLiteral("\"%1\" is not in the document.").arg(text));
        return;
    }
    const SearchPlace& place = hit->place;
    // The aircraft's name is on show all the time, above the checklists.
    if (place.checklist > Position(0))
        m_editor.showLine(place.checklist, place.row);
    // Recorded after showLine, because the entry and row it leaves are what searchStart compares
    // with later.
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

namespace {

QString replacementsMade(int count)
{
    return count == 1 ? QStringLiteral("1 replacement made.")
                      : QStringLiteral("%1 replacements made.").arg(count);
}

} // namespace

// Plans the whole replacement before changing anything. A refused plan returns -1, which callers
// must tell apart from 0, meaning no text was replaced. With a place in only, the plan is limited
// to that match.
int FindAction::apply(const QString& text, const QString& stepName, std::optional<SearchPlace> only)
{
    ChecklistDocument& document = m_editor.document();
    auto plan = planReplace(document, text, m_window->replacement(), m_window->replaceOptions(), only);
    if (!plan.ok()) {
        m_window->setStatus(plan.error());
        m_editor.dialogs().message(m_window, QMessageBox::Critical, stepName, plan.error(), QMessageBox::Ok);
        return -1;
    }
    // The count is read now because the plan is moved into the edit on the next line.
    const int made = plan->replacements;
    m_editor.apply(ReplaceTexts::create(document, stepName, std::move(*plan)));
    m_editor.refreshControls();
    return made;
}

// Replaces the match on show and moves to the next. If no match is on show, or it is in the
// aircraft's name, which Replace does not change, it only searches, so the user sees a match
// before it is altered.
void FindAction::replace()
{
    const QString text = m_window->text();
    if (!m_editor.document().isLoaded() || text.isEmpty())
        return;
    // Only a match the window still shows is replaced; else Replace finds one first.
    if (!m_last || m_last->entry != m_editor.chosenEntry() || m_last->row != m_editor.selectedRow() ||
        m_last->match.checklist.isNone()) {
        find(Direction::Next);
        return;
    }
    // Copied out because the edit moves the undo stack, whose indexChanged signal clears m_last.
    const SearchPlace match = m_last->match;
    const int made = apply(text, QStringLiteral("Replace"), match);
    if (made < 0)
        return;
    // The step moved no line: the search goes on from the place replaced.
    m_last = Shown{match, m_editor.chosenEntry(), m_editor.selectedRow()};
    find(Direction::Next);
    m_window->setStatus(replacementsMade(made) + u' ' + m_window->status());
}

void FindAction::replaceAll()
{
    const QString text = m_window->text();
    if (!m_editor.document().isLoaded() || text.isEmpty())
        return;
    // No place is given, so the plan covers the whole document and becomes a single step.
    const int made = apply(text, QStringLiteral("Replace All"), std::nullopt);
    if (made < 0)
        return;
    m_last.reset();
    m_window->setStatus(made == 0 ? QStringLiteral("\"%1\" is not in the document.").arg(text)
                                  : replacementsMade(made));
}
