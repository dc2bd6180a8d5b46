#pragma once

#include <QString>
#include <QStringView>

// The texts the program fixes: what an item's kind puts in place of one of its texts, and the
// chooser's entry that adds a checklist. Compare with them as they are; `FixedText::string`
// makes the QString that an item holds.
namespace FixedText {

// The response of every link.
inline constexpr QStringView linkResponse = u"COMPLETE";
// The challenge of every pause.
inline constexpr QStringView pauseChallenge = u"STOP UNTIL";
// The chooser's first entry: choosing it adds a checklist.
inline constexpr QStringView newChecklistEntry = u"(new)";

// The text over its static characters, as a string literal is: the readers give one to every
// link and pause of a file, and neither it nor a copy of it allocates.
inline QString string(QStringView fixed)
{
    return QString::fromRawData(fixed.data(), fixed.size());
}

} // namespace FixedText
