#pragma once

#include "model/Checklists.h"
#include "model/Prologue.h"
#include "model/Result.h"

#include <QByteArray>
#include <QDate>
#include <QLocale>
#include <QString>

// Why a save left the file as it was.
struct SaveError
{
    enum Kind {
        DtdMissing, // Checklist13.dtd is not in the application folder; the file was not touched
        Failed,     // the file could not be written; whatever was there is unchanged
    };
    Kind kind = Failed;
    QString message; // what to tell the user, titled saveChecklistTitle
};

using SaveResult = Result<void, SaveError>;

// Writes `document` as a version 1.3 checklist file at `path`, in zorder order, with `aircraft`
// as its name and `prologue` as its author block. Checklist13.dtd must lie in
// `applicationFolder`; the header comment carries `date`. The file is replaced only when
// everything succeeded, so after a failure it is as it was. Shows nothing.
SaveResult writeChecklistFile(const Checklists& document, const QString& aircraft, const Prologue& prologue,
                              const QString& path, const QString& applicationFolder, const QDate& date);

// The bytes of the file that writeChecklistFile writes, or why the document cannot be saved: what
// to tell the user, titled saveChecklistTitle.
using ChecklistBytes = Result<QByteArray, QString>;

// The file's bytes as writeChecklistFile writes them: directly, as libxml2's serialiser writes the
// document's tree, which took more than twice as long to build and serialise.
ChecklistBytes checklistFileBytes(const Checklists& document, const QString& aircraft,
                                  const Prologue& prologue, const QDate& date);
// The same from libxml2's tree and serialiser, which the direct bytes must equal.
ChecklistBytes checklistFileBytesByLibxml(const Checklists& document, const QString& aircraft,
                                          const Prologue& prologue, const QDate& date);

// The header comment's date: day without leading zero, the locale's month abbreviation, the
// four-digit year ("5 Mar 2002").
QString headerDate(const QDate& date, const QLocale& locale = QLocale::system());

inline constexpr const char* saveChecklistTitle = "Save Checklist";
inline constexpr const char* dtdMissingMessage =
    "Checklist13.dtd could not be found. Please make sure that it is in the application folder.";
