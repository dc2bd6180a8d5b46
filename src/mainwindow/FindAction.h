#pragma once

#include "document/DocumentSearch.h"

class FindWindow;
class EditorContext;

// Find, Find Next and Find Previous: the find window, and the walk from match to match through the document.
class FindAction
{
public:
    explicit FindAction(EditorContext& editor) : m_editor(editor) {}

    // Opens the find window, or brings it forward, with its text ready to type over.
    void mnuFind_Click();
    // The next match after the line on show; opens the find window while it has nothing to find.
    void mnuFindNext_Click();
    // The same, for the match before the line on show.
    void mnuFindPrevious_Click();
    // Opens the find window with its replacement part.
    void mnuReplace_Click();
    // Null until Find first opened it.
    FindWindow* window() const { return m_window; }

private:
    enum class Direction { Next, Previous };
    void find(Direction direction);
    void open(bool replacing);
    // The match on show, replaced, then the next one found.
    void replace();
    void replaceAll();
    // Makes the plan one step, or tells why it may not; the number of replacements made.
    int apply(const QString& text, const QString& stepName, std::optional<SearchPlace> only);
    // Where the search goes on from: the last match while the window still shows it (a
    // checklist's name shows its first line selected), else the line on show.
    SearchPlace searchStart() const;

    EditorContext& m_editor;
    FindWindow* m_window = nullptr;
    struct Shown
    {
        SearchPlace match;
        ChooserEntry entry; // the chooser's entry and the selected row that showing it left
        DisplayRow row;
    };
    std::optional<Shown> m_last;
};
