/*
 * Gathers the names, links, skips and texts of a document that would not work or export as
 * written, and changes nothing. The names are indexed first, so that one walk in display order can
 * judge each link against the whole document. A problem carries the checklist's position and the
 * row, with position 0 for the aircraft and row -1 for something about the checklist itself. The
 * tests are independent for the most part, so one line can yield several problems.
 */
#include "document/DocumentCheck.h"

#include "lcr/LcrTextLoss.h"

#include <QHash>
#include <QSet>
#include <QStringList>

namespace {

using Kind = DocumentProblem::Kind;

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

class Checker
{
public:
    explicit Checker(const Checklists& document) : m_document(document)
    {
        for (int i = 1; i <= document.Count(); ++i) {
            // The address is the key, because inZorder hands out pointers rather than positions;
            // the document must stay unchanged while the checker runs.
            m_positions.insert(&document.Item(i), i);
            const QString& name = document.Item(i).key;
            m_names.insert(name);
            const QString folded = name.toCaseFolded();
            // Keeping the first entry lets checkLink suggest the checklist earliest in collection
            // order when several differ only in case.
            if (!m_foldedNames.contains(folded))
                m_foldedNames.insert(folded, i);
        }
    }

    QList<DocumentProblem> run()
    {
        checkText(0, -1, m_document.aircraft, "the aircraft's name");
        QSet<QString> shown;
        QHash<QString, QString> firstShown; // the first name shown of each name ignoring case
        // Walking in display order puts the report of a repeated name on the later checklist
        // shown, not on the first.
        for (const Checklist* checklist : m_document.inZorder()) {
            const int position = m_positions.value(checklist);
            const QString& name = checklist->key;
            if (name == QLatin1String("(new)"))
                add(Kind::NewEntryName, position, -1,
                    QStringLiteral("Named \"(new)\", which cannot be chosen: choosing \"(new)\" adds a "
                                   "checklist."));
            // For "Taxi", "TAXI", "Taxi" in that order, the second is reported as differing in
            // case from the first, and the third as a duplicate. The exact test goes first, so a
            // checklist gets at most one of the two reports.
            const QString folded = name.toCaseFolded();
            if (shown.contains(name))
                add(Kind::DuplicateName, position, -1,
                    QStringLiteral("Another checklist has the same name: links and commands find only one "
                                   "of them."));
            else if (const auto first = firstShown.constFind(folded); first != firstShown.cend())
                add(Kind::NameDiffersInCase, position, -1,
                    QStringLiteral("Its name differs from %1 only in letter case.").arg(quoted(*first)));
            else
                firstShown.insert(folded, name);
            shown.insert(name);
            checkText(position, -1, name, "the name");
            checkText(position, -1, checklist->sound, "the sound file");
            // The item collection may be null, so it is dereferenced just in the branch where the
            // count is not 0.
            if (checklist->itemCount() == 0)
                add(Kind::NoItems, position, -1, QStringLiteral("Holds no lines."));
            else
                checkItems(position, *checklist->items);
        }
        return m_problems;
    }

private:
    void checkItems(int position, const Checkitems& items)
    {
        const std::vector<const Checkitem*> ordered = items.inZorder();
        // The last row of each line break's text: a line may skip to any below it.
        QHash<QString, int> lastBreak;
        // A separate pass is needed because a query may name a break further down. insert
        // overwrites, so breaks "X" at rows 1 and 5 leave 5: a query at row 3 passes, one at row 6
        // is reported.
        for (int row = 0; row < int(ordered.size()); ++row)
            if (ordered[std::size_t(row)]->kind == CheckitemKind::Break)
                lastBreak.insert(ordered[std::size_t(row)]->challenge, row);
        for (int row = 0; row < int(ordered.size()); ++row) {
            const Checkitem& item = *ordered[std::size_t(row)];
            switch (item.kind) {
            case CheckitemKind::Link:
                checkLink(position, row, item.challenge);
                checkText(position, row, item.challenge, "the link");
                break;
            // For a pause the text that counts is the response; its challenge is not examined.
            case CheckitemKind::Pause:
                checkText(position, row, item.response, "the condition");
                break;
            case CheckitemKind::Query: {
                const auto found = lastBreak.constFind(item.response);
                if (found == lastBreak.cend())
                    add(Kind::MissingSkipTarget, position, row,
                        QStringLiteral(
                            "Skips to the line break %1, but this checklist has none of that name.")
                            .arg(quoted(item.response)));
                else if (*found < row)
                    add(Kind::SkipTargetAbove, position, row,
                        QStringLiteral("Skips to the line break %1, which stands above this line.")
                            .arg(quoted(item.response)));
                checkText(position, row, item.challenge, "the condition");
                checkText(position, row, item.response, "the line break to skip to");
                break;
            }
            case CheckitemKind::Break:
                checkText(position, row, item.challenge, "the line break");
                break;
            case CheckitemKind::CR:
            default: // exported as a challenge and response
                checkText(position, row, item.challenge, "the challenge");
                checkText(position, row, item.response, "the response");
                break;
            }
            // These two are checked whatever the kind, so they stand outside the switch.
            checkText(position, row, item.sound, "the sound file");
            checkText(position, row, item.notes, "the notes");
        }
    }

    void checkLink(int position, int row, const QString& target)
    {
        if (m_names.contains(target))
            return;
        // A link to "taxi" where the checklist is "Taxi" still counts as missing its target, but
        // the message names the near match. Passing both texts to one arg call keeps a "%2" inside
        // the target from being replaced by the second.
        const auto similar = m_foldedNames.constFind(target.toCaseFolded());
        if (similar == m_foldedNames.cend())
            add(Kind::MissingLinkTarget, position, row,
                QStringLiteral("Links to %1, but no checklist has that name.").arg(quoted(target)));
        else
            add(Kind::MissingLinkTarget, position, row,
                QStringLiteral("Links to %1, but no checklist has that name; %2 differs in letter case.")
                    .arg(quoted(target), quoted(m_document.Item(*similar).key)));
    }

    void checkText(int position, int row, const QString& text, const char* what)
    {
        const LcrTextLosses losses = lcrTextLosses(text);
        if (!losses)
            return;
        // One text gives one problem, however many losses it has: notes with a line break and a
        // space at the end yield a single entry with both reasons joined by a semicolon.
        QStringList changes;
        if (losses & LcrTextLoss::LineBreaks)
            changes.append(QStringLiteral("its line breaks become spaces"));
        if (losses & LcrTextLoss::Unencodable)
            changes.append(QStringLiteral("characters that Windows-1252 cannot hold become \"?\""));
        if (losses & LcrTextLoss::OuterSpaces)
            changes.append(QStringLiteral("the spaces at its start or end are lost"));
        add(Kind::ExportChanges, position, row,
            QStringLiteral("Export LCR Format would change %1: %2.")
                .arg(QLatin1String(what), changes.join(QStringLiteral("; "))));
    }

    void add(Kind kind, int checklist, int row, const QString& description)
    {
        m_problems.append({kind, checklist, row, description});
    }

    const Checklists& m_document;
    // Each checklist's position, found in one pass: indexOf would walk the document for each.
    QHash<const Checklist*, int> m_positions;
    QSet<QString> m_names;
    QHash<QString, int> m_foldedNames; // the first checklist of each name ignoring case
    QList<DocumentProblem> m_problems;
};

} // namespace

QList<DocumentProblem> checkDocument(const Checklists& document)
{
    return Checker(document).run();
}
