#pragma once

#include "model/Checklists.h"
#include "model/Limits.h"
#include "model/Result.h"

#include <QString>

#include <memory>
#include <optional>

// Why an LCR file was not imported.
struct LcrReadError
{
    enum Kind {
        Format,     // a record out of place; `line` is the physical line it stands on
        Unreadable, // the file could not be opened or read; `message` is the reason
    };
    Kind kind = Format;
    QString message;
    qint64 line = 0;
};

// What an LCR file holds, as a new document.
struct LcrFile
{
    std::unique_ptr<Checklists> document; // never null
    // The bytes of the checklist file that Save writes for the document with no author block,
    // without the header's date; Import takes no more than a file holds, with lcrHeaderXmlBytes
    // to spare for those two.
    qint64 xmlBytes = 0;
};

// The file read, or the error that stopped the read.
using LcrReadResult = Result<LcrFile, LcrReadError>;

// Reads an LCR text file into a new document. Every checklist gets an item collection; items are
// keyed "CI0", "CI1", ... and numbered in file order, both restarted per checklist. Stops at the
// first record out of place. Shows nothing: the caller reports the error with lcrErrorText,
// titled with the program's title.
LcrReadResult parseLcrFile(const QString& path);

// The items read (never null), or the error that stopped the read.
using LcrItemsResult = Result<std::unique_ptr<Checkitems>, LcrReadError>;

// Reads a text of item records ("C:" and "R:", "Z:", "P:", "Q:" and "R:", "B:", each with its
// "S:" and "N:"), as parseLcrFile reads the items of one checklist; no other record may stand
// in it, and at least one item must. A text longer than an LCR file can be is refused as
// Unreadable.
LcrItemsResult parseLcrItems(QString text);

// The line without the spaces around it, as the reader takes each line and each record's text.
QStringView lcrStripped(QStringView line);

// The text the user is shown for an error: a format error's message with its line number, or
// the reason a file could not be read.
QString lcrErrorText(const LcrReadError& error, const QString& path);

inline constexpr const char* unknownAircraft = "UNKNOWN MAKE/MODEL";
