#pragma once

#include <QFlags>
#include <QString>

// What an LCR file loses of a text on its way out and back in: the writer keeps each record to
// one line in Windows-1252, and the reader strips the spaces around a record's text.
enum class LcrTextLoss {
    None = 0,
    LineBreaks = 1,  // each written as one space
    Unencodable = 2, // characters Windows-1252 cannot hold, written as "?"
    OuterSpaces = 4, // spaces at the start or the end, which the reader strips
};
Q_DECLARE_FLAGS(LcrTextLosses, LcrTextLoss)
Q_DECLARE_OPERATORS_FOR_FLAGS(LcrTextLosses)

// The text as Import reads back what Export wrote of it.
QString lcrRoundTrip(QStringView text);

// Why lcrRoundTrip changes the text; none when it comes back as it was.
LcrTextLosses lcrTextLosses(QStringView text);
