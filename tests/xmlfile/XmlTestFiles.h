#pragma once

#include "model/Checklists.h"

#include <QByteArray>
#include <QMap>
#include <QString>

// Small helpers for tests that read and write real checklist files.
namespace xmltest {

QString dtdPath();
QString fixture(const QString& name); // a file in tests/xmlfile/data

// Copies Checklist13.dtd into `folder`, which is created when missing.
void putDtd(const QString& folder);
void writeBytes(const QString& path, const QByteArray& bytes);
QByteArray readBytes(const QString& path);

// Every entry of a folder with its contents, so that a test can tell that nothing changed.
QMap<QString, QByteArray> snapshot(const QString& folder);

Checklist& addChecklist(Checklists& document, const QString& name, qint16 zorder, bool separator = false,
                        const QString& sound = QString());
Checkitem& addItem(Checklist& checklist, qint16 zorder, CheckitemKind kind, const QString& challenge,
                   const QString& response, const QString& sound = QString(),
                   const QString& notes = QString());

} // namespace xmltest
