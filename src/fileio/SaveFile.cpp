#include "fileio/SaveFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <climits>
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

} // namespace

QString saveFileAtomically(const QString& path, QByteArrayView bytes)
{
    // QSaveFile gives up on a loop of links by replacing the link itself with a plain file.
    QFileInfo target(path);
    for (int hops = 0; target.isSymLink(); ++hops) {
        if (hops == 40)
            return systemError(ELOOP);
        target.setFile(target.symLinkTarget());
    }
    const QString resolved = target.filePath();

    struct stat existing = {};
    if (::stat(QFile::encodeName(resolved).constData(), &existing) != 0)
        return commitFile(resolved, nullptr, bytes);
    // Asked first, so that a folder is called one whether or not it may be written.
    if (S_ISDIR(existing.st_mode))
        return QStringLiteral("Filename refers to a directory");
    // A device or pipe cannot be replaced by renaming without putting a plain file there.
    if (!S_ISREG(existing.st_mode))
        return QStringLiteral("it is not a file");

    // QSaveFile puts its file in place of an existing one by way of a name seven bytes longer. A
    // name without room for that is replaced from a short one beside it, which a new file needs
    // no detour for.
    const QByteArray name = QFile::encodeName(target.fileName());
    if (name.size() + 7 <= NAME_MAX)
        return commitFile(resolved, &existing, bytes);
    if (::access(QFile::encodeName(resolved).constData(), W_OK) != 0)
        return QStringLiteral("Existing file %1 is not writable").arg(resolved);
    const QString beside = target.dir().filePath(
        QStringLiteral(".tallyrun-save-%1")
            .arg(QLatin1String(QCryptographicHash::hash(name, QCryptographicHash::Sha1).toHex())));
    const QByteArray besideName = QFile::encodeName(beside);
    // A plain file of that name was left by a save killed before its end; anything else is not ours.
    struct stat inTheWay = {};
    if (::lstat(besideName.constData(), &inTheWay) == 0 &&
        (!S_ISREG(inTheWay.st_mode) || ::unlink(besideName.constData()) != 0))
        return QStringLiteral("\"%1\" is in the way").arg(beside);
    if (const QString failed = commitFile(beside, &existing, bytes); !failed.isEmpty())
        return failed;
    if (std::rename(besideName.constData(), QFile::encodeName(resolved).constData()) != 0) {
        const int error = errno;
        QFile::remove(beside);
        return systemError(error);
    }
    return QString();
}
