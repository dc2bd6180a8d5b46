#include "document/DocumentSearch.h"

#include <QStringMatcher>

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

constexpr int none = -2;

// A text that lacks one of the searched text's characters, in either case when case does not
// count, cannot hold it: one pass with a table lookup a unit tells so, quicker than the search.
// Case is compared by folding, unit by unit, and a surrogate folds to a surrogate, so only the
// searched text's other units are needed, and the text's surrogates never stand for them.
class NeededUnits
{
public:
    NeededUnits(QStringView text, Qt::CaseSensitivity cs) : m_bits(std::size_t(0x10000), 0)
    {
        std::vector<char16_t> classes; // the units folded, each once, at most one a bit
        for (const QChar c : text) {
            if (c.isSurrogate())
                continue;
            const char16_t unit = cs == Qt::CaseSensitive ? c.unicode() : c.toCaseFolded().unicode();
            if (std::find(classes.begin(), classes.end(), unit) == classes.end() && classes.size() < 8)
                classes.push_back(unit);
        }
        for (std::size_t i = 0; i < classes.size(); ++i)
            m_all |= quint8(1u << i);
        const auto bitOf = [&](char16_t unit) {
            const auto at = std::find(classes.begin(), classes.end(), unit);
            return at == classes.end() ? quint8(0) : quint8(1u << (at - classes.begin()));
        };
        if (cs == Qt::CaseSensitive) {
            for (const char16_t unit : classes)
                m_bits[unit] = bitOf(unit);
            return;
        }
        for (char32_t u = 0; u < 0x10000; ++u)
            if (!QChar::isSurrogate(u))
                m_bits[u] = bitOf(char16_t(QChar::toCaseFolded(u)));
    }

    bool foundIn(QStringView field) const
    {
        quint8 found = 0;
        for (const QChar c : field)
            found |= m_bits[c.unicode()];
        return found == m_all;
    }

private:
    std::vector<quint8> m_bits; // for each unit, the bit of the needed unit it folds to
    quint8 m_all = 0;
};

class Search
{
public:
    Search(const Checklists& document, const QString& text, const SearchOptions& options)
        : m_document(document), m_text(text), m_options(options), m_checklists(document.inZorder()),
          m_matcher(text, options.cs), m_needed(text, options.cs)
    {
    }

    // Both directions walk one cycle of places: the aircraft's name at 0, then the checklist at
    // display index i at i + 1. `forward` is +1 or -1.
    std::optional<SearchHit> walk(const SearchPlace& from, int forward) const
    {
        if (m_text.isEmpty())
            return std::nullopt;
        const int count = int(m_checklists.size());
        const int cycle = count + 1;
        // Where `from` stands; a place in no checklist is the aircraft's.
        int start = 0;
        if (from.checklist >= Position(1) && from.checklist <= Position(m_document.Count()))
            start =
                int(std::find(m_checklists.begin(), m_checklists.end(), &m_document.Item(from.checklist)) -
                    m_checklists.begin()) +
                1;
        // Once round, and then the start's own place up to `from` once more.
        for (int step = 0; step <= cycle; ++step) {
            const int unwrapped = start + forward * step;
            const bool wrapped = unwrapped > count || unwrapped < 0;
            const int at = (unwrapped % cycle + cycle) % cycle;
            if (at == 0) {
                if (step > 0 && m_options.aircraft && holds(m_document.aircraft))
                    return SearchHit{{}, wrapped && count > 0};
                continue;
            }
            const Checklist& checklist = *m_checklists[std::size_t(at - 1)];
            const int row = forward > 0 ? firstHolding(checklist, step == 0 ? from.row.value() + 1 : -1)
                                        : lastHolding(checklist, step == 0 ? from.row.value() : INT_MAX);
            if (row != none)
                return SearchHit{{Position(m_document.indexOf(&checklist)), DisplayRow(row)},
                                 wrapped,
                                 row < 0 && !(m_options.names && holds(checklist.key))};
        }
        return std::nullopt;
    }

private:
    bool holds(const QString& field) const
    {
        if (field.size() < m_text.size())
            return false;
        // A text that lacks a needed unit holds no match, whole word or not.
        if (field.size() > longText && !m_needed.foundIn(field))
            return false;
        if (m_options.wholeWords)
            return nextMatch(field, m_text, m_options.cs, true, 0) >= 0;
        // A long text is searched with the table made once for the whole search, rather than one
        // made for every text; a short one is quicker compared directly.
        if (field.size() > longText)
            return m_matcher.indexIn(QStringView(field)) >= 0;
        return field.contains(m_text, m_options.cs);
    }

    bool nameHolds(const Checklist& checklist) const
    {
        return (m_options.names && holds(checklist.key)) || (m_options.soundFiles && holds(checklist.sound));
    }

    bool lineHolds(const Checkitem& item) const
    {
        const bool fixedChallenge = item.kind == CheckitemKind::Link || item.kind == CheckitemKind::Pause;
        const bool fixedResponse = item.kind == CheckitemKind::Link;
        const bool challenge = m_options.fixedTexts || !fixedChallenge;
        const bool response = m_options.fixedTexts || !fixedResponse;
        return (m_options.itemTexts && ((challenge && holds(item.challenge)) ||
                                        (response && holds(item.response)) || holds(item.notes))) ||
               (m_options.soundFiles && holds(item.sound));
    }

    static std::vector<const Checkitem*> lines(const Checklist& checklist)
    {
        return checklist.items ? std::as_const(*checklist.items).inZorder() : std::vector<const Checkitem*>();
    }

    // The first place of the checklist from `row` on (-1: its name) that holds the text.
    int firstHolding(const Checklist& checklist, int row) const
    {
        if (row < 0) {
            if (nameHolds(checklist))
                return -1;
            row = 0;
        }
        if (!checklist.items)
            return none;
        const std::vector<const Checkitem*> shown = lines(checklist);
        for (; row < int(shown.size()); ++row)
            if (lineHolds(*shown[std::size_t(row)]))
                return row;
        return none;
    }

    // The last place of the checklist before `row` (its name before its first line) that holds
    // the text.
    int lastHolding(const Checklist& checklist, int row) const
    {
        if (row < 0)
            return none;
        const std::vector<const Checkitem*> shown = lines(checklist);
        for (int line = std::min(row, int(shown.size())) - 1; line >= 0; --line)
            if (lineHolds(*shown[std::size_t(line)]))
                return line;
        return nameHolds(checklist) ? -1 : none;
    }

    const Checklists& m_document;
    const QString& m_text;
    const SearchOptions& m_options;
    const std::vector<const Checklist*> m_checklists;
    static constexpr qsizetype longText = 500;
    const QStringMatcher m_matcher;
    const NeededUnits m_needed;
};

bool isWordUnit(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == u'_';
}

} // namespace

qsizetype nextMatch(const QString& text, const QString& find, Qt::CaseSensitivity cs, bool wholeWords,
                    qsizetype from)
{
    if (find.isEmpty())
        return -1;
    for (qsizetype at = text.indexOf(find, from, cs); at >= 0; at = text.indexOf(find, at + 1, cs)) {
        if (!wholeWords || standsAlone(text, at, find.size()))
            return at;
    }
    return -1;
}

bool standsAlone(const QString& text, qsizetype at, qsizetype length)
{
    // A match that starts or ends in the middle of a word is part of a longer one.
    const qsizetype end = at + length;
    const bool startsWord = at == 0 || !isWordUnit(text[at - 1]) || !isWordUnit(text[at]);
    const bool endsWord = end == text.size() || !isWordUnit(text[end]) || !isWordUnit(text[end - 1]);
    return startsWord && endsWord;
}

std::optional<SearchHit> findNext(const Checklists& document, const QString& text, Qt::CaseSensitivity cs,
                                  const SearchPlace& after)
{
    return findNext(document, text, SearchOptions{cs}, after);
}

std::optional<SearchHit> findNext(const Checklists& document, const QString& text,
                                  const SearchOptions& options, const SearchPlace& after)
{
    return Search(document, text, options).walk(after, +1);
}

std::optional<SearchHit> findPrevious(const Checklists& document, const QString& text,
                                      const SearchOptions& options, const SearchPlace& before)
{
    return Search(document, text, options).walk(before, -1);
}
