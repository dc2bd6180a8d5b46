#include "document/DocumentSearch.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {

bool lineHolds(const Checkitem& item, const QString& text, Qt::CaseSensitivity cs)
{
    return item.challenge.contains(text, cs) || item.response.contains(text, cs) ||
           item.notes.contains(text, cs);
}

// The first row of the checklist from `row` on that holds the text; -2 for none.
int firstRowHolding(const Checklist& checklist, int row, const QString& text, Qt::CaseSensitivity cs)
{
    if (row < 0) {
        if (checklist.key.contains(text, cs))
            return -1;
        row = 0;
    }
    if (!checklist.items)
        return -2;
    const std::vector<const Checkitem*> lines = std::as_const(*checklist.items).inZorder();
    for (; row < int(lines.size()); ++row)
        if (lineHolds(*lines[std::size_t(row)], text, cs))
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
    // Once round, and then the start's own checklist up to `after` once more.
    for (int step = 0; step <= count; ++step) {
        const Checklist& checklist = *checklists[std::size_t((start + step) % count)];
        const int found = firstRowHolding(checklist, step == 0 ? row : -1, text, cs);
        if (found == -2)
            continue;
        return SearchHit{{document.indexOf(&checklist), found}, start + step >= count};
    }
    return std::nullopt;
}
