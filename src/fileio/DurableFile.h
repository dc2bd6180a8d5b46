#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <sys/stat.h>

// A file written beside its target and put in its place only once it is whole and on the disk,
// with the target's permission bits, owner and group: a failure at any step, or a DurableFile
// dropped before commit(), leaves the target as it was and nothing beside it.
class DurableFile
{
public:
    explicit DurableFile(const QString& path) : m_path(path) {}
    ~DurableFile();
    Q_DISABLE_COPY_MOVE(DurableFile)

    // Where the new contents of `target` are written until they replace it. Always the same
    // name, so that a save killed before its end leaves one file that the next save removes.
    static QString temporaryPath(const QString& target);

    // Empty, or why the target cannot be written, as a clause ("it is not a file").
    QString open();
    // False, with errorString(), when `bytes` or an earlier piece could not be written whole.
    bool write(QByteArrayView bytes);
    // Waits for the disk and replaces the target. Empty, or why the target is unchanged.
    QString commit();
    QString errorString() const { return m_file.errorString(); }

private:
    // Empty, or why the new file cannot have the owner, group and mode of the one it replaces.
    QString keepAccess(const struct stat& target);
    // False once another save of the same target has put its own file under our name.
    bool stillOurs() const;
    // Removes what was written, unless it went in place of the target.
    void discard();

    QString m_path;        // the target, links followed
    QFile m_file;          // the temporary file
    bool m_open = false;   // the temporary file exists and is ours to remove
    bool m_failed = false; // a piece was not written whole
};
