#pragma once

#include "xmlfile/LoadError.h"

#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <QString>

// The wordings of load errors that are this program's own, and libxml2's put plainly.
namespace libxml {

QString withoutTrailingNewline(QString text);

// Whether an entity of the document refers to itself, directly or through others.
bool hasEntityLoop(xmlDoc* doc);

// libxml2 lists every child it found, up to 5000 characters: the thousands of items of a
// checklist are cut short, and the streaming validator's word on what it found wrong follows.
QString shortened(const QString& full, const QString& terse);

QString entityLoop();
QString noChecklistElement();

// libxml2's wording where it would puzzle a user: the option it names is one the editor never
// sets, and it calls every runaway entity expansion a loop.
QString plainReason(const xmlError& error, const QString& reason, xmlDoc* doc);

// The file at `path` could not be read, for `problem` (a clause).
LoadError unreadable(const QString& path, const QString& problem);

} // namespace libxml
