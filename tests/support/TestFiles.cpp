/*
 * Writes and reads whole files for the tests and maps a folder tree from path to contents, so that
 * two maps taken around a step compare equal when nothing on disk changed.
 */
#include "support/TestFiles.h"

#include <QDirIterator>
#include <QFile>
#include <QTest>

namespace testfiles {

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        QFAIL(qPrintable(QStringLiteral("cannot write %1: %2").arg(path, file.errorString())));
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("cannot read %s: %s", qPrintable(path), qPrintable(file.errorString()));
        return {};
    }
    return file.readAll();
}

QMap<QString, QByteArray> snapshot(const QString& folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Only what isFile() accepts is opened: reading a pipe would wait for a writer.
        entries.insert(path, it.fileInfo().isFile() ? readBytes(path) : QByteArray("<dir>"));
    }
    return entries;
}

} // namespace testfiles
