#include "fileio/SaveFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// QSaveFile keeps only the read, write and execute bits, and the new file belongs to whoever
// saves it. Empty, or why the new file cannot have the owner, group and mode of `target`.
QString keepAccess(int fd, const struct stat& target)
{
    struct stat now = {};
    if (::fstat(fd, &now) != 0)
        return systemError(errno);
    const bool mayGiveAway = ::geteuid() == 0;
    if ((now.st_uid != target.st_uid || now.st_gid != target.st_gid) &&
        ::fchown(fd, target.st_uid, target.st_gid) != 0) {
        // Only root may give a file to another user: anyone else who may write the file saves it
        // as their own, keeping its group where they belong to it, as other editors do.
        if (mayGiveAway || errno != EPERM)
            return QStringLiteral("its owner and group could not be kept (%1)").arg(systemError(errno));
        (void)::fchown(fd, static_cast<uid_t>(-1), target.st_gid);
    }
    // After the owner: a change of owner clears the set-user and set-group bits.
    const mode_t mode = target.st_mode & 07777;
    if (::fchmod(fd, mode) != 0)
        return QStringLiteral("its permissions could not be kept (%1)").arg(systemError(errno));
    if (::fstat(fd, &now) != 0)
        return systemError(errno);
    if (mayGiveAway && (now.st_uid != target.st_uid || now.st_gid != target.st_gid))
        return QStringLiteral("its owner and group could not be kept");
    if ((now.st_mode & 07777) != mode)
        return QStringLiteral("its permissions could not be kept");
    return QString();
}

// Writes `bytes` through QSaveFile, giving the new file the access of `existing` when there is one.
QString commitFile(const QString& path, const struct stat* existing, QByteArrayView bytes)
{
    // Unbuffered: the bytes come in one piece, which a buffer would only copy.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return file.errorString();
    if (existing)
        if (const QString refused = keepAccess(file.handle(), *existing); !refused.isEmpty())
            return refused;
    // A write that the disk filling up cuts short carries no reason; the next one fails with it.
    while (!bytes.isEmpty()) {
        const qint64 written = file.write(bytes.data(), bytes.size());
        if (written <= 0)
            return file.errorString();
        bytes = bytes.sliced(written);
    }
    if (!file.flush())
        return file.errorString();
    // commit() syncs too but does not tell whether the data reached the disk, and data that did
    // not must not replace the old file; fsync rather than fdatasync, for the owner and mode.
    if (::fsync(file.handle()) != 0)
        return systemError(errno);
    if (!file.commit())
        return file.errorString();
    return QString();
}

// Removes what a save killed before its end left at `beside`: the new file under that name, or,
// where the file system has no unnamed files, under that name and six random characters, as
// QSaveFile names its file. Empty, or why the name is taken by something that is not ours.
QString removeLeftOvers(const QString& beside)
{
    const QByteArray besideName = QFile::encodeName(beside);
    struct stat inTheWay = {};
    if (::lstat(besideName.constData(), &inTheWay) == 0 &&
        (!S_ISREG(inTheWay.st_mode) || ::unlink(besideName.constData()) != 0))
        return QStringLiteral("\"%1\" is in the way").arg(beside);
    const QFileInfo named(beside);
    const QDir folder = named.dir();
    const QStringList randomNamed =
        folder.entryList({named.fileName() + QStringLiteral(".??????")},
                         QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& leftOver : randomNamed) {
        const QByteArray leftOverName = QFile::encodeName(folder.filePath(leftOver));
        // Nothing but a plain file can be QSaveFile's.
        if (::lstat(leftOverName.constData(), &inTheWay) == 0 && S_ISREG(inTheWay.st_mode))
            (void)::unlink(leftOverName.constData());
    }
    return QString();
}

// Why the file was left as it was; empty after success.
QString replaceFile(const QString& path, QByteArrayView bytes)
{
    // QSaveFile gives up on a loop of links by replacing the link itself with a plain file.
    QFileInfo target(path);
    for (int hops = 0; target.isSymLink(); ++hops) {
        if (hops == 40)
            return systemError(ELOOP);
        target.setFile(target.symLinkTarget());
    }
    const QString resolved = target.filePath();
    const QByteArray resolvedName = QFile::encodeName(resolved);

    struct stat existing = {};
    if (::stat(resolvedName.constData(), &existing) != 0) {
        // Only a file that is not there is a new one: of any other, the owner and mode to keep
        // are unknown.
        if (errno != ENOENT)
            return systemError(errno);
        // Written unnamed where the file system allows it, the new file gets its name at once.
        return commitFile(resolved, nullptr, bytes);
    }
    // Asked first, so that a folder is called one whether or not it may be written.
    if (S_ISDIR(existing.st_mode))
        return QStringLiteral("Filename refers to a directory");
    // A device or pipe cannot be replaced by renaming without putting a plain file there.
    if (!S_ISREG(existing.st_mode))
        return QStringLiteral("it is not a file");
    if (::access(resolvedName.constData(), W_OK) != 0)
        return QStringLiteral("Existing file %1 is not writable").arg(resolved);

    // QSaveFile would put its file in place of an existing one by way of a name of its own
    // choosing, which a save killed before the end leaves beside the file. The new file takes a
    // name of ours instead, which also fits beside a name of any length, and the next save of the
    // file knows it for a left-over.
    const QByteArray name = QFile::encodeName(target.fileName());
    const QString beside = target.dir().filePath(
        QStringLiteral(".tallyrun-save-%1")
            .arg(QLatin1String(QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex())));
    if (const QString refused = removeLeftOvers(beside); !refused.isEmpty())
        return refused;
    if (const QString failed = commitFile(beside, &existing, bytes); !failed.isEmpty())
        return failed;
    if (std::rename(QFile::encodeName(beside).constData(), resolvedName.constData()) != 0) {
        const int error = errno;
        QFile::remove(beside);
        return systemError(error);
    }
    return QString();
}

} // namespace

SaveFileResult saveFileAtomically(const QString& path, QByteArrayView bytes)
{
    if (QString failed = replaceFile(path, bytes); !failed.isEmpty())
        return Refused{std::move(failed)};
    return {};
}
