#pragma once

#include "model/Checklists.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QStringList>

// Small helpers for the tests that read and write real LCR files.
namespace lcrtest {

using testfiles::readBytes;
using testfiles::snapshot;
using testfiles::writeBytes;

// A document as lines a test can compare, in collection order: "A aircraft", then per checklist
// "L zorder name" with its flags, and per item "  key zorder kind challenge | response" with
// its sound and notes.
QStringList describe(const Checklists& document);

Checklist& addChecklist(Checklists& document, const QString& name, qint16 zorder, bool separator = false,
                        const QString& sound = QString());
Checkitem& addItem(Checklist& checklist, qint16 zorder, CheckitemKind kind, const QString& challenge,
                   const QString& response = QString(), const QString& sound = QString(),
                   const QString& notes = QString());

} // namespace lcrtest
