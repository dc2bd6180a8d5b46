#pragma once

#include "model/Checklists.h"
#include "support/TestFiles.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// Small helpers for tests that read and write real checklist files.
namespace xmltest {

QString dtdPath();
QString fixture(const QString& name); // a file in tests/xmlfile/data

// Copies Checklist13.dtd into `folder`, which is created when missing.
void putDtd(const QString& folder);
using testfiles::readBytes;
using testfiles::snapshot;
using testfiles::writeBytes;

Checklist& addChecklist(Checklists& document, const QString& name, qint16 zorder, bool separator = false,
                        const QString& sound = QString());
Checkitem& addItem(Checklist& checklist, qint16 zorder, CheckitemKind kind, const QString& challenge,
                   const QString& response, const QString& sound = QString(),
                   const QString& notes = QString());

} // namespace xmltest
