#include "document/DocumentSearch.h"

#include <QStringMatcher>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

// One matcher for the whole walk: it prepares its table for the text once, where contains()
// would for every text of the document.
bool holds(const QStringMatcher& text, const QString& in)
{
    return in.size() >= text.pattern().size() && text.indexIn(in) >= 0;
}

bool lineHolds(const Checkitem& item, const QStringMatcher& text)
{
    return holds(text, item.challenge) || holds(text, item.response) || holds(text, item.notes);
}

// The first row of the checklist from `row` on that holds the text; -2 for none.
int firstRowHolding(const Checklist& checklist, int row, const QStringMatcher& text)
{
    if (row < 0) {
        if (holds(text, checklist.key))
            return -1;
        row = 0;
    }
    if (!checklist.items)
        return -2;
    const std::vector<const Checkitem*> lines = std::as_const(*checklist.items).inZorder();
    for (; row < int(lines.size()); ++row)
        if (lineHolds(*lines[std::size_t(row)], text))
            return row;
    return -2;
}

} // namespace

std::optional<SearchHit> findNext(const Checklists& document, const QString& text, Qt::CaseSensitivity cs,
                                  const SearchPlace& after)
{
    if (text.isEmpty() || document.Count() == 0)
        return std::nullopt;
    const std::vector<const Checklist*> checklists = document.inZorder();
    const int count = int(checklists.size());
    // Where `after` stands in display order; a place in no checklist is before the first.
    int start = 0;
    int row = -1;
    if (after.checklist >= 1 && after.checklist <= document.Count()) {
        start = int(std::find(checklists.begin(), checklists.end(), &document.Item(after.checklist)) -
                    checklists.begin());
        row = after.row + 1;
    }
    const QStringMatcher matcher(text, cs);
    // Once round, and then the start's own checklist up to `after` once more.
    for (int step = 0; step <= count; ++step) {
        const Checklist& checklist = *checklists[std::size_t((start + step) % count)];
        const int found = firstRowHolding(checklist, step == 0 ? row : -1, matcher);
        if (found == -2)
            continue;
        return SearchHit{{document.indexOf(&checklist), found}, start + step >= count};
    }
    return std::nullopt;
}
