/*
 * Finds a text in a document and works out what replacing it would change, without changing
 * anything itself. planReplace goes through one place or the whole document, collects the new
 * values of checklists and lines in a plan, and gives up with a message at the first result that a
 * file could not hold, so a caller gets either a complete plan or none. Clashes between names are
 * looked for at the end, when all the new names are known. Matcher and replaceFrom do the work on
 * a single text, for the plan as well as for replaceMatches.
 */
#include "document/DocumentReplace.h"

#include "model/Limits.h"

#include <QSet>
#include <QStringMatcher>

#include <algorithm>

namespace {

// The matches of one text to find, as the options say.
class Matcher
{
public:
    // Works out which units a match can start with, for the scan in indexIn. Looking for "taxi" in
    // either case sets m_low to 't' and m_high to 'T' and leaves m_anyWide on, because a few wider
    // characters fold to ASCII letters, as the Kelvin sign does to "k".
    Matcher(const QString& find, const ReplaceOptions& options)
        : m_matcher(find, options.cs), m_length(find.size()), m_wholeWords(options.wholeWords)
    {
        // front() needs a text that is not empty; next() answers -1 for an empty one.
        if (m_length == 0)
            return;
        const char16_t first = find.front().unicode();
        if (options.cs == Qt::CaseSensitive) {
            m_low = m_high = first;
            m_anyWide = false;
        } else if (first < 0x80) {
            // An ASCII unit folds only to an ASCII unit, and to this one only from its two cases.
            m_low = first >= u'A' && first <= u'Z' ? char16_t(first - u'A' + u'a') : first;
            m_high = first >= u'a' && first <= u'z' ? char16_t(first - u'a' + u'A') : first;
        } else {
            // A wide unit can have more forms than two fields can name, as the Greek sigma has, so
            // the scan is left out and the matcher reads the whole text.
            m_low = m_high = 0;
        }
    }
    qsizetype length() const { return m_length; }
    // The next match from `from` on, or -1.
    qsizetype next(const QString& text, qsizetype from) const
    {
        if (m_length == 0)
            return -1;
        // After a rejected hit the search goes on one unit further, not behind the hit, so that an
        // overlapping one that stands alone is still found.
        for (qsizetype at = indexIn(text, from); at >= 0; at = indexIn(text, at + 1))
            if (!m_wholeWords || standsAlone(text, at, m_length))
                return at;
        return -1;
    }

private:
    // Most texts hold no unit a match could start with: those are passed over by a plain scan.
    qsizetype indexIn(const QString& text, qsizetype from) const
    {
        if (m_low != 0) {
            const char16_t* units = reinterpret_cast<const char16_t*>(text.constData());
            // The last place where a match would fit. It is negative when the text is shorter than
            // the one to find, and then -1 is returned without reading a unit.
            const qsizetype end = text.size() - m_length;
            // The scan stops at a unit that may start a match; whether one does is for the matcher
            // to say, which may also find it further on.
            while (from <= end && units[from] != m_low && units[from] != m_high &&
                   !(m_anyWide && units[from] >= 0x80))
                ++from;
            if (from > end)
                return -1;
        }
        return m_matcher.indexIn(text, from);
    }

    const QStringMatcher m_matcher;
    const qsizetype m_length;
    const bool m_wholeWords;
    // The units a match may start with; none known when m_low is 0.
    char16_t m_low = 0;
    char16_t m_high = 0;
    bool m_anyWide = true;
};

// `text` with every match from `first` on replaced by `with`; counts them.
QString replaceFrom(const QString& text, qsizetype first, const Matcher& matcher, const QString& with,
                    int& count)
{
    QString result;
    // Room for one match replaced; most texts hold no more.
    result.reserve(text.size() + std::max<qsizetype>(0, with.size() - matcher.length()));
    qsizetype done = 0;
    // Goes on behind the match in the old text, so matches do not overlap and the inserted text is
    // not searched. Replacing "aa" by "b" in "aaa" gives "ba" and counts one.
    for (qsizetype at = first; at >= 0; at = matcher.next(text, at + matcher.length())) {
        result.append(QStringView(text).sliced(done, at - done));
        result.append(with);
        done = at + matcher.length();
        // Added to and not reset, since planReplace sums up over many texts; replaceMatches sets
        // its count to 0 first.
        ++count;
    }
    result.append(QStringView(text).sliced(done));
    return result;
}

QString refusal(const QString& what, const QString& why)
{
    // Both texts go into a single arg call: in a chain of two, a "%2" within a checklist's name
    // would be taken for the second marker.
    return QStringLiteral("Nothing was replaced: %1 %2.").arg(what, why);
}

// Why the text may not stand in a file, or empty.
QString textRefusal(const QString& text, bool attribute)
{
    if (const qsizetype at = firstUnholdable(text, false); at >= 0)
        return QStringLiteral("would hold the character %1, which a checklist file cannot store")
            .arg(unitName(text[at].unicode()));
    const qint64 most = attribute ? maxXmlAttributeBytes : maxXmlTextBytes;
    // No unit makes more than six bytes in an attribute, so only a long text needs counting.
    if (6 * text.size() > most) {
        // The factor of six is a worst case: 100 units take at most 600 bytes but often far fewer,
        // so a text above the rough bound may still fit and is measured exactly.
        const qint64 bytes = attribute ? xmlAttributeBytes(text) : xmlTextBytes(text);
        if (bytes > most)
            return QStringLiteral("would take %1 bytes in a checklist file, which can hold at most %2 in one "
                                  "text")
                .arg(bytes)
                .arg(most);
    }
    return QString();
}

} // namespace

QString replaceMatches(const QString& text, const QString& find, const QString& with,
                       const ReplaceOptions& options, int& count)
{
    count = 0;
    const Matcher matcher(find, options);
    const qsizetype first = matcher.next(text, 0);
    return first < 0 ? text : replaceFrom(text, first, matcher, with, count);
}

Result<ReplacePlan, QString> planReplace(const ChecklistDocument& document, const QString& find,
                                         const QString& with, const ReplaceOptions& options,
                                         std::optional<SearchPlace> only)
{
    ReplacePlan plan;
    // Nothing to look for or to look in gives an empty plan, not a refusal.
    if (find.isEmpty() || !document.isLoaded())
        return plan;
    const Checklists& checklists = document.checklists();
    const Matcher matcher(find, options);
    const auto replaced = [&](const QString& text) {
        const qsizetype first = matcher.next(text, 0);
        return first < 0 ? text : replaceFrom(text, first, matcher, with, plan.replacements);
    };
    const auto lineChange = [&](int checklist, int item) -> Result<void, QString> {
        // Both numbers are 1-based places in the collections, not display rows. The caller has
        // made sure that the checklist has items.
        const Checkitem& line = checklists.Item(checklist).items->Item(item);
        // Most lines hold no match: they are passed over without a copy of their texts.
        const auto first = [&](bool looked, const QString& text) {
            return looked ? matcher.next(text, 0) : -1;
        };
        const bool texts = options.itemTexts;
        // A link's target is left alone, so of a link just the notes and the sound file can
        // change. A pause is searched in its response but not its challenge, a break the other way
        // round. The value -1 means either not searched or not found.
        const qsizetype challenge = first(
            texts && line.kind != CheckitemKind::Link && line.kind != CheckitemKind::Pause, line.challenge);
        const qsizetype response = first(
            texts && line.kind != CheckitemKind::Link && line.kind != CheckitemKind::Break, line.response);
        const qsizetype notes = first(texts, line.notes);
        const qsizetype sound = first(options.soundFiles, line.sound);
        if (challenge < 0 && response < 0 && notes < 0 && sound < 0)
            return {};
        const auto replacedFrom = [&](qsizetype at, const QString& text) {
            return at < 0 ? text : replaceFrom(text, at, matcher, with, plan.replacements);
        };
        // Each replacement starts at the match found above instead of searching again from the
        // front. The counts go straight into the plan, which is dropped if the line is refused.
        CheckitemValues after{replacedFrom(challenge, line.challenge), replacedFrom(response, line.response),
                              replacedFrom(sound, line.sound), replacedFrom(notes, line.notes), line.kind};
        // Texts without a match are not tested, so one that a file could not hold does not stand
        // in the way of a change elsewhere in the line.
        for (const auto& [at, text] :
             {std::pair{challenge, &after.challenge}, std::pair{response, &after.response},
              std::pair{notes, &after.notes}, std::pair{sound, &after.sound}})
            if (const QString why = at >= 0 ? textRefusal(*text, false) : QString(); !why.isEmpty())
                return Refused{refusal(QStringLiteral("line %1 of \"%2\"")
                                           .arg(line.zorder + 1)
                                           .arg(checklists.Item(checklist).key),
                                       why)};
        plan.lines.push_back({Position(checklist), Position(item), std::move(after)});
        return {};
    };
    const auto checklistChange = [&](int checklist) -> Result<void, QString> {
        const ChecklistValues before = document.checklistValues(checklist);
        ChecklistValues after = before;
        if (options.checklistNames)
            after.name = replaced(before.name);
        if (options.soundFiles)
            after.sound = replaced(before.sound);
        if (after == before)
            return {};
        const QString where = QStringLiteral("checklist \"%1\"").arg(before.name);
        // Reached when the matches make up the whole name and are replaced by nothing, as when
        // "Taxi" is removed from "Taxi".
        if (after.name.isEmpty())
            return Refused{refusal(where, QStringLiteral("would have no name"))};
        if (const QString why = textRefusal(after.name, true); !why.isEmpty())
            return Refused{refusal(where, QStringLiteral("in its name ") + why)};
        if (const QString why = textRefusal(after.sound, false); !why.isEmpty())
            return Refused{refusal(where, QStringLiteral("in its sound file ") + why)};
        // The old values go along so that the check of names below can tell a new name from a
        // change of the sound file alone.
        plan.checklists.push_back({Position(checklist), before, std::move(after)});
        return {};
    };

    if (only) {
        // A place outside the document leaves the plan empty, as does a row beyond the last line
        // further down.
        if (only->checklist.isNone() || only->checklist > Position(checklists.Count()))
            return plan;
        const int checklist = only->checklist.value();
        const Checklist& holder = checklists.Item(checklist);
        if (only->row.isNone()) {
            if (const auto changed = checklistChange(checklist); !changed.ok())
                return Refused{changed.error()};
        } else if (holder.items && only->row.value() < holder.items->Count()) {
            // The row counts in display order, while lineChange wants the place in the collection:
            // the line shown at row 0 may be item 3.
            const Checkitem* line = std::as_const(*holder.items).inZorder()[std::size_t(only->row.value())];
            if (const auto changed = lineChange(checklist, holder.items->indexOf(line)); !changed.ok())
                return Refused{changed.error()};
        }
    } else {
        for (int checklist = 1; checklist <= checklists.Count(); ++checklist) {
            if (const auto changed = checklistChange(checklist); !changed.ok())
                return Refused{changed.error()};
            const Checklist& holder = checklists.Item(checklist);
            // When names alone are to change, the lines need no look.
            if (!holder.items || (!options.itemTexts && !options.soundFiles))
                continue;
            plan.lines.reserve(plan.lines.size() + std::size_t(holder.items->Count()));
            for (int item = 1; item <= holder.items->Count(); ++item)
                if (const auto changed = lineChange(checklist, item); !changed.ok())
                    return Refused{changed.error()};
        }
    }

    // A new name that another checklist has, or had before, would take that one's links.
    bool renames = false;
    for (const ReplacePlan::Name& change : plan.checklists)
        renames = renames || change.after.name != change.before.name;
    if (renames) {
        QSet<QString> names;
        for (int checklist = 1; checklist <= checklists.Count(); ++checklist)
            names.insert(checklists.Item(checklist).key);
        for (const ReplacePlan::Name& change : plan.checklists)
            if (change.after.name != change.before.name) {
                // The set also holds the old names of checklists that are renamed themselves.
                // Replacing "x" by "xx" turns "x" into "xx" and "xx" into "xxxx", and the first is
                // refused although the name would become free.
                if (names.contains(change.after.name))
                    return Refused{
                        refusal(QStringLiteral("checklist \"%1\"").arg(change.before.name),
                                QStringLiteral("would be named \"%1\", the name of another checklist")
                                    .arg(change.after.name))};
                // Catches two new names that meet: with "-" removed, "A-B" and "A--B" both become
                // "AB", and the second is refused even if no checklist had that name before.
                names.insert(change.after.name);
            }
    }
    return plan;
}
