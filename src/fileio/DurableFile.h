#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

// A file written beside its target and put in its place only once it is whole and on the disk:
// a failure at any step, or a DurableFile dropped before commit(), leaves the target as it was
// and nothing beside it.
class DurableFile
{
public:
    explicit DurableFile(const QString& path) : m_file(path) {}
    Q_DISABLE_COPY_MOVE(DurableFile)

    // Empty, or why the target cannot be written, as a clause ("it is not a file").
    QString open();
    // False, with errorString(), unless every byte was written.
    bool write(QByteArrayView bytes);
    // Flushes, waits for the disk and replaces the target. Empty, or why the target is unchanged.
    QString commit();
    QString errorString() const { return m_file.errorString(); }

private:
    QSaveFile m_file;
    qint64 m_written = 0;
    qint64 m_handedToDisk = 0;
};
