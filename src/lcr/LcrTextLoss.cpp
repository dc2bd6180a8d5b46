#include "lcr/LcrTextLoss.h"

#include "lcr/AnsiLines.h"

#include <algorithm>

namespace {

bool isLineBreak(QChar c)
{
    return c == u'\r' || c == u'\n';
}

} // namespace

QString lcrRoundTrip(QStringView text)
{
    QString line(text.size(), Qt::Uninitialized);
    auto* begin = reinterpret_cast<char16_t*>(line.data());
    line.truncate(toWindows1252Line(begin, text) - begin);
    // The reader strips the space character only; a tab stays.
    qsizetype first = 0;
    while (first < line.size() && line.at(first) == u' ')
        ++first;
    qsizetype last = line.size();
    while (last > first && line.at(last - 1) == u' ')
        --last;
    return line.mid(first, last - first);
}

LcrTextLosses lcrTextLosses(QStringView text)
{
    LcrTextLosses losses;
    if (lcrRoundTrip(text) == text)
        return losses;
    if (std::any_of(text.begin(), text.end(), isLineBreak))
        losses |= LcrTextLoss::LineBreaks;
    if (std::any_of(text.begin(), text.end(),
                    [](QChar c) { return !isLineBreak(c) && !windows1252Holds(c.unicode()); }))
        losses |= LcrTextLoss::Unencodable;
    if (text.startsWith(u' ') || text.endsWith(u' '))
        losses |= LcrTextLoss::OuterSpaces;
    return losses;
}
