/*
 * Finds what will not work in a document and describes each finding as a DocumentProblem. The
 * checker's constructor gathers names and places once; all() then walks the checklists in display
 * order, while contents() and line() run the same inner checks on a smaller part, so their results
 * can stand in for that part of the full list. Checking a checklist's contents leaves the rows of
 * its line breaks in m_breaks, and line() compares with them to see whether an edit reached
 * further than its own line. The author block is checked apart from this, without a checker.
 */
#include "document/DocumentCheck.h"

#include "lcr/LcrTextLoss.h"
#include "model/FixedTexts.h"
#include "model/Limits.h"
#include "xmlfile/ChecklistWriter.h"

#include <QStringList>

namespace {

using Kind = DocumentProblem::Kind;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// Checklist 0 and row -1 stand for none: problems of the aircraft have both, those of a checklist
// itself have row -1.
void add(QList<DocumentProblem>& out, Kind kind, int checklist, int row, const QString& description)
{
    out.append({kind, Position(checklist), DisplayRow(row), description});
}

QString unsavableDescription(const char* what, QChar character)
{
    // The code is padded to four digits: unit 11 turns into "b", then "B", then "000B".
    return QStringLiteral("Save would refuse %1: the character U+%2 cannot be stored in a checklist file.")
        .arg(QLatin1String(what),
             QString::number(character.unicode(), 16).toUpper().rightJustified(4, QLatin1Char('0')));
}

// A text that Save refuses, or that Export LCR Format would change. Only the texts a file holds
// for the line's kind are checked, as Save and Export write only those.
void checkText(QList<DocumentProblem>& out, int position, int row, const QString& text, const char* what)
{
    // Reports the first such character alone, so another one in the same text shows up once this
    // one is gone. The text can still get an export problem below as well.
    if (const qsizetype at = firstUnholdable(text, false); at >= 0)
        add(out, Kind::Unsavable, position, row, unsavableDescription(what, text[at]));
    const LcrTextLosses losses = lcrTextLosses(text);
    if (!losses)
        return;
    // One problem names all the changes: with LineBreaks and OuterSpaces both set, the two phrases
    // are joined by "; ".
    QStringList changes;
    if (losses & LcrTextLoss::LineBreaks)
        changes.append(QStringLiteral("its line breaks become spaces"));
    if (losses & LcrTextLoss::Unencodable)
        changes.append(QStringLiteral("characters that Windows-1252 cannot hold become \"?\""));
    if (losses & LcrTextLoss::OuterSpaces)
        changes.append(QStringLiteral("the spaces at its start or end are lost"));
    add(out, Kind::ExportChanges, position, row,
        QStringLiteral("Export LCR Format would change %1: %2.")
            .arg(QLatin1String(what), changes.join(QStringLiteral("; "))));
}

// The last row of each line break's text: a line may skip to any below it.
QHash<QString, int> lastBreaks(const std::vector<const Checkitem*>& ordered)
{
    // insert replaces the row stored before, so with breaks "Go" at rows 2 and 7 the map holds 7.
    // A query at row 5 can still skip there, one at row 9 cannot.
    QHash<QString, int> lastBreak;
    for (int row = 0; row < int(ordered.size()); ++row)
        if (ordered[std::size_t(row)]->kind == CheckitemKind::Break)
            lastBreak.insert(ordered[std::size_t(row)]->challenge, row);
    return lastBreak;
}

} // namespace

DocumentChecker::DocumentChecker(const Checklists& document)
    : m_document(document), m_ordered(document.inZorder()), m_displayIndex(std::size_t(document.Count()))
{
    m_positions.reserve(document.Count());
    for (int i = 1; i <= document.Count(); ++i) {
        // Keyed by address, so the checker has to be asked about the very objects of its document,
        // not about copies: an unknown address would give position 0.
        m_positions.insert(&document.Item(i), i);
        const QString& name = document.Item(i).key;
        m_names.insert(name);
        const QString folded = name.toCaseFolded();
        // Without this test insert would overwrite the entry, and the last position of a folded
        // name would be kept instead of the first.
        if (!m_foldedNames.contains(folded))
            m_foldedNames.insert(folded, i);
    }
    // Turns the display order round: if the checklist at position 3 is shown first, m_ordered[0]
    // points to it and m_displayIndex[2] becomes 0.
    for (std::size_t shown = 0; shown < m_ordered.size(); ++shown)
        m_displayIndex[std::size_t(m_positions.value(m_ordered[shown]) - 1)] = int(shown);
}

QList<DocumentProblem> DocumentChecker::all() const
{
    QList<DocumentProblem> out;
    checkText(out, 0, -1, m_document.aircraft, "the aircraft's name");
    // Both grow during the walk, so of two equal names the one shown later gets the problem.
    QSet<QString> shown;
    QHash<QString, QString> firstShown; // the first name shown of each name ignoring case
    for (const Checklist* checklist : m_ordered)
        checkChecklist(out, *checklist, m_positions.value(checklist), shown, firstShown);
    return out;
}

QList<DocumentProblem> DocumentChecker::contents(const Checklist& checklist) const
{
    QList<DocumentProblem> out;
    // Also renews the entry in m_breaks if the checklist has lines, after which line() can answer
    // again.
    checkContents(out, checklist, m_positions.value(&checklist));
    return out;
}

bool DocumentChecker::isContents(const DocumentProblem& problem)
{
    // NoItems has row -1 like the problems of the checklist itself, but checkContents adds it,
    // hence the extra test.
    return problem.checklist > Position(0) && (problem.row >= DisplayRow(0) || problem.kind == Kind::NoItems);
}

void DocumentChecker::checkChecklist(QList<DocumentProblem>& out, const Checklist& checklist, int position,
                                     QSet<QString>& shown, QHash<QString, QString>& firstShown) const
{
    const QString& name = checklist.key;
    if (name == FixedText::newChecklistEntry)
        add(out, Kind::NewEntryName, position, -1,
            QStringLiteral("Named \"(new)\", which cannot be chosen: choosing \"(new)\" adds a "
                           "checklist."));
    const QString folded = name.toCaseFolded();
    // Equal names also fold alike, so equality is tested first. For "Taxi", "TAXI" and "TAXI" in
    // display order, the second differs from "Taxi" in case and the third is a duplicate.
    if (shown.contains(name))
        add(out, Kind::DuplicateName, position, -1,
            QStringLiteral("Another checklist has the same name: links and commands find only one "
                           "of them."));
    else if (const auto first = firstShown.constFind(folded); first != firstShown.cend())
        add(out, Kind::NameDiffersInCase, position, -1,
            QStringLiteral("Its name differs from %1 only in letter case.").arg(quoted(*first)));
    else
        firstShown.insert(folded, name);
    // Done in each of the cases above, or the third name of that example would not be seen as a
    // duplicate.
    shown.insert(name);
    checkText(out, position, -1, name, "the name");
    checkText(out, position, -1, checklist.sound, "the sound file");
    checkContents(out, checklist, position);
}

void DocumentChecker::checkContents(QList<DocumentProblem>& out, const Checklist& checklist,
                                    int position) const
{
    // Returns before items is dereferenced below, as it may be null.
    if (checklist.itemCount() == 0) {
        add(out, Kind::NoItems, position, -1, QStringLiteral("Holds no lines."));
        return;
    }
    const std::vector<const Checkitem*> ordered = std::as_const(*checklist.items).inZorder();
    QHash<QString, int> breaks = lastBreaks(ordered);
    for (int row = 0; row < int(ordered.size()); ++row)
        checkLine(out, *ordered[std::size_t(row)], position, row, breaks);
    // Comes after the loop because it moves the map away, and checkLine reads it for each row.
    m_breaks.insert(&checklist, std::move(breaks));
}

std::optional<QList<DocumentProblem>> DocumentChecker::line(const Checklist& checklist, int row) const
{
    // Until the contents have been checked there is nothing to compare with. No value means that
    // the answer is unknown, whereas an empty list means a line without problems.
    const auto known = m_breaks.constFind(&checklist);
    if (known == m_breaks.cend() || !checklist.items)
        return std::nullopt;
    const std::vector<const Checkitem*> ordered = std::as_const(*checklist.items).inZorder();
    // Texts and rows must both be as before. When a break "A" is renamed "B", other lines that
    // skip to "A" gain a problem, which a check of this row alone would miss.
    if (row < 0 || row >= int(ordered.size()) || lastBreaks(ordered) != *known)
        return std::nullopt;
    QList<DocumentProblem> out;
    checkLine(out, *ordered[std::size_t(row)], m_positions.value(&checklist), row, *known);
    return out;
}

void DocumentChecker::checkLine(QList<DocumentProblem>& out, const Checkitem& item, int position, int row,
                                const QHash<QString, int>& lastBreak) const
{
    switch (item.kind) {
    case CheckitemKind::Link:
        checkLink(out, position, row, item.challenge);
        checkText(out, position, row, item.challenge, "the link");
        break;
    case CheckitemKind::Pause:
        checkText(out, position, row, item.response, "the condition");
        break;
    case CheckitemKind::Query: {
        // The row found cannot be this one, which is a query and not a break. As it is the last of
        // that name, a smaller row means that they all stand above.
        const auto found = lastBreak.constFind(item.response);
        if (found == lastBreak.cend())
            add(out, Kind::MissingSkipTarget, position, row,
                QStringLiteral("Skips to the line break %1, but this checklist has none of that name.")
                    .arg(quoted(item.response)));
        else if (*found < row)
            add(out, Kind::SkipTargetAbove, position, row,
                QStringLiteral("Skips to the line break %1, which stands above this line.")
                    .arg(quoted(item.response)));
        checkText(out, position, row, item.challenge, "the condition");
        checkText(out, position, row, item.response, "the line break to skip to");
        break;
    }
    case CheckitemKind::Break:
        checkText(out, position, row, item.challenge, "the line break");
        break;
    case CheckitemKind::CR:
    default: // saved and exported as a challenge and response
        checkText(out, position, row, item.challenge, "the challenge");
        checkText(out, position, row, item.response, "the response");
        break;
    }
    checkText(out, position, row, item.sound, "the sound file");
    checkText(out, position, row, item.notes, "the notes");
}

void DocumentChecker::checkLink(QList<DocumentProblem>& out, int position, int row,
                                const QString& target) const
{
    if (m_names.contains(target))
        return;
    // A link to "taxi" finds nothing when the checklist is called "Taxi", so it is a problem all
    // the same; the folded name just lets the message point to the likely target.
    const auto similar = m_foldedNames.constFind(target.toCaseFolded());
    if (similar == m_foldedNames.cend())
        add(out, Kind::MissingLinkTarget, position, row,
            QStringLiteral("Links to %1, but no checklist has that name.").arg(quoted(target)));
    else
        add(out, Kind::MissingLinkTarget, position, row,
            QStringLiteral("Links to %1, but no checklist has that name; %2 differs in letter case.")
                .arg(quoted(target), quoted(m_document.Item(*similar).key)));
}

QList<DocumentProblem> checkDocument(const Checklists& document)
{
    // The checker and its m_breaks end with this call; a caller that wants to use line() has to
    // keep a DocumentChecker of its own.
    return DocumentChecker(document).all();
}

QList<DocumentProblem> checkPrologue(const Prologue& prologue)
{
    // Import and Export do not carry the author block, so only what Save refuses counts.
    QList<DocumentProblem> out;
    // The pairs hold pointers, so the texts are not copied into the list.
    for (const auto& [text, what] : {std::pair{&prologue.Author, "the author's name"},
                                     std::pair{&prologue.eMail, "the author's e-mail address"},
                                     std::pair{&prologue.Description, "the description"}})
        if (const qsizetype at = firstUnholdable(*text, false); at >= 0)
            add(out, Kind::Unsavable, 0, -1, unsavableDescription(what, (*text)[at]));
    return out;
}
