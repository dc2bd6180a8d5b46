#pragma once

#include "model/Checklists.h"
#include "model/Prologue.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

// Something in a document that the editor lets stand but that will not work as its author
// meant: it reads and keeps such documents, and the checks point them out.
struct DocumentProblem
{
    enum class Kind {
        MissingLinkTarget, // a link names no checklist
        MissingSkipTarget, // an "IF ..., SKIP TO ..." line names no line break of its checklist
        SkipTargetAbove,   // ... or only ones above it, where nothing can skip to
        DuplicateName,     // links and commands find the first checklist of a name
        NameDiffersInCase,
        NewEntryName,  // "(new)" is the chooser's entry that adds a checklist
        ExportChanges, // Export LCR Format would write a text that reads back otherwise
        NoItems,
        Unsavable, // Save refuses the document for a character of this text
    };

    Kind kind;
    Position checklist; // its position in the document; none for the aircraft
    DisplayRow row;     // the line's zorder; none for the checklist or the aircraft itself
    QString description;

    bool operator==(const DocumentProblem&) const = default;
};

// Every problem of the document: the aircraft's first, then checklist by checklist in display
// order, each one's own before those of its lines, and the lines in display order.
QList<DocumentProblem> checkDocument(const Checklists& document);
// What Save would refuse of the author block, as problems of the aircraft (no checklist).
QList<DocumentProblem> checkPrologue(const Prologue& prologue);

// The checks of a document that goes on changing: what they need of every checklist (names,
// places) is gathered once, so that after an edit of one checklist's lines only those are
// checked again. Holds while no checklist is added, removed, renamed, given another sound or
// moved, and the aircraft keeps its name; after such an edit, make a new one.
class DocumentChecker
{
public:
    explicit DocumentChecker(const Checklists& document);

    // What checkDocument lists.
    QList<DocumentProblem> all() const;
    // What all() lists of the checklist's contents: that it holds no lines, or its lines' problems.
    QList<DocumentProblem> contents(const Checklist& checklist) const;
    // What all() lists of the line shown at `row`, after an edit of that line alone; none when the
    // edit changed which line breaks the checklist has, which the others' skips depend on, so
    // that its contents must be checked again.
    std::optional<QList<DocumentProblem>> line(const Checklist& checklist, int row) const;
    // Whether all() lists the problem among a checklist's contents, after the checklist's own.
    static bool isContents(const DocumentProblem& problem);
    // The place of the checklist at `position` in display order, 0-based.
    int displayIndex(Position position) const { return m_displayIndex[std::size_t(position.value() - 1)]; }

private:
    void checkChecklist(QList<DocumentProblem>& out, const Checklist& checklist, int position,
                        QSet<QString>& shown, QHash<QString, QString>& firstShown) const;
    void checkContents(QList<DocumentProblem>& out, const Checklist& checklist, int position) const;
    void checkLine(QList<DocumentProblem>& out, const Checkitem& item, int position, int row,
                   const QHash<QString, int>& lastBreak) const;
    void checkLink(QList<DocumentProblem>& out, int position, int row, const QString& target) const;

    const Checklists& m_document;
    std::vector<const Checklist*> m_ordered;
    // By position, 1-based less one: indexOf would walk the document for each.
    std::vector<int> m_displayIndex;
    QHash<const Checklist*, int> m_positions;
    QSet<QString> m_names;
    QHash<QString, int> m_foldedNames; // the first checklist of each name ignoring case
    // Of each checklist whose contents were checked, the last row of each line break's text.
    mutable QHash<const Checklist*, QHash<QString, int>> m_breaks;
};
