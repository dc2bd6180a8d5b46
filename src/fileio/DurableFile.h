#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <future>

#include <sys/stat.h>

// A file written beside its target and put in its place only once it is whole and on the disk,
// with the target's permission bits, owner and group: a failure at any step, or a DurableFile
// dropped before commit(), leaves the target as it was and nothing beside it.
class DurableFile
{
public:
    // The size of piece the writers hand over: large enough to keep the calls few, small enough
    // that the disk starts on the first while the rest is encoded. The disk is told to start
    // writing after each.
    static constexpr qsizetype pieceBytes = 1024 * 1024;

    explicit DurableFile(const QString& path) : m_path(path) {}
    ~DurableFile();
    Q_DISABLE_COPY_MOVE(DurableFile)

    // Where the new contents of `target` are written until they replace it. Always the same
    // name, so that a save killed before its end leaves one file that the next save removes.
    static QString temporaryPath(const QString& target);

    // Empty, or why the target cannot be written, as a clause ("it is not a file").
    QString open();
    // Writes `bytes` while the caller goes on; they must stay as they are until the next call.
    // False, with errorString(), when an earlier piece could not be written whole.
    bool write(QByteArrayView bytes);
    // Waits for the disk and replaces the target. Empty, or why the target is unchanged.
    QString commit();
    QString errorString() const { return m_file.errorString(); }

private:
    // Waits for the piece being written; false when it was not written whole.
    bool finishPiece();
    bool writePiece(QByteArrayView bytes);
    // Empty, or why the new file cannot have the owner, group and mode of the one it replaces.
    QString keepAccess(const struct stat& target);
    // False once another save of the same target has put its own file under our name.
    bool stillOurs() const;
    // Removes what was written, unless it went in place of the target.
    void discard();

    QString m_path;      // the target, links followed
    QFile m_file;        // the temporary file
    bool m_open = false; // the temporary file exists and is ours to remove
    qint64 m_written = 0;
    qint64 m_handedToDisk = 0;
    std::future<bool> m_piece;
};
