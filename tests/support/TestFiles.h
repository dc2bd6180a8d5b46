#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// Files as the tests write and compare them.
namespace testfiles {

// Fails the running test when the file cannot be written whole.
void writeBytes(const QString& path, const QByteArray& bytes);
// Empty, with a warning, when the file cannot be read.
QByteArray readBytes(const QString& path);

// Every entry of a folder with its contents, so that a test can tell that nothing changed.
QMap<QString, QByteArray> snapshot(const QString& folder);

} // namespace testfiles
