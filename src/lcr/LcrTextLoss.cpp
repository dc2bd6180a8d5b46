#include "lcr/LcrTextLoss.h"

#include "lcr/AnsiLines.h"
#include "lcr/LcrReader.h"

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
    // The buffer has one unit per unit of text, the most toWindows1252Line writes; CR LF or a
    // surrogate pair leaves it shorter.
    line.truncate(toWindows1252Line(begin, text) - begin);
    return lcrStripped(line).toString();
}

LcrTextLosses lcrTextLosses(QStringView text)
{
    LcrTextLosses losses;
    // Each character kept as it is: only the strip can change the text, and that is seen without
    // making the round trip's copy. The check runs this for every text of the document.
    const bool keptAsIs = std::all_of(
        text.begin(), text.end(), [](QChar c) { return !isLineBreak(c) && windows1252Holds(c.unicode()); });
    if (keptAsIs ? lcrStripped(text).size() == text.size() : lcrRoundTrip(text) == text)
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
