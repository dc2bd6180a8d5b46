#pragma once

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

#include <future>

// A file written beside its target and put in its place only once it is whole and on the disk:
// a failure at any step, or a DurableFile dropped before commit(), leaves the target as it was
// and nothing beside it.
class DurableFile
{
public:
    // The size of piece the writers hand over: large enough to keep the calls few, small enough
    // that the disk starts on the first while the rest is encoded. The disk is told to start
    // writing after each.
    static constexpr qsizetype pieceBytes = 1024 * 1024;

    explicit DurableFile(const QString& path) : m_file(path) {}
    Q_DISABLE_COPY_MOVE(DurableFile)

    // Empty, or why the target cannot be written, as a clause ("it is not a file").
    QString open();
    // Writes `bytes` while the caller goes on; they must stay as they are until the next call.
    // False, with errorString(), when an earlier piece could not be written whole.
    bool write(QByteArrayView bytes);
    // Flushes, waits for the disk and replaces the target. Empty, or why the target is unchanged.
    QString commit();
    QString errorString() const { return m_file.errorString(); }

private:
    // Waits for the piece being written; false when it was not written whole.
    bool finishPiece();
    bool writePiece(QByteArrayView bytes);

    QSaveFile m_file;
    qint64 m_written = 0;
    qint64 m_handedToDisk = 0;
    // Destroyed first: a piece still being written is waited for before the file goes.
    std::future<bool> m_piece;
};
