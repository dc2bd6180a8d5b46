#include "fileio/DurableFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

DurableFile::~DurableFile()
{
    discard();
}

QString DurableFile::temporaryPath(const QString& target)
{
    const QFileInfo info(target);
    const QString name = info.fileName();
    QString temporary = QStringLiteral(".%1.tallyrun-save").arg(name);
    // The name must stay within the file system's limit however long the target's is.
    if (QFile::encodeName(temporary).size() > NAME_MAX)
        temporary =
            QStringLiteral(".tallyrun-save-%1")
                .arg(QLatin1String(
                    QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha1).toHex()));
    return info.dir().filePath(temporary);
}

QString DurableFile::open()
{
    // Replacing a link would put a plain file in its place; the file it leads to is written.
    QFileInfo target(m_path);
    for (int hops = 0; target.isSymLink(); ++hops) {
        if (hops == 40)
            return systemError(ELOOP);
        target.setFile(target.symLinkTarget());
    }
    m_path = target.filePath();

    struct stat existing = {};
    const bool replaces = ::stat(QFile::encodeName(m_path).constData(), &existing) == 0;
    if (replaces) {
        if (S_ISDIR(existing.st_mode))
            return QStringLiteral("Filename refers to a directory");
        // A device or pipe cannot be replaced by renaming without putting a plain file there.
        if (!S_ISREG(existing.st_mode))
            return QStringLiteral("it is not a file");
        if (::access(QFile::encodeName(m_path).constData(), W_OK) != 0)
            return QStringLiteral("Existing file %1 is not writable").arg(m_path);
    }

    // Left by a save that was killed: a plain file of this name is ours, anything else is not.
    const QString temporary = temporaryPath(m_path);
    const QFileInfo stale(temporary);
    if (stale.isFile() && !stale.isSymLink())
        QFile::remove(temporary);
    m_file.setFileName(temporary);
    // Nobody but the owner reads it before its access is that of the file it replaces; a new file
    // gets the usual access.
    const QFile::Permissions access = replaces ? QFile::ReadOwner | QFile::WriteOwner
                                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                     QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // Unbuffered: the writers hand over large pieces, which a buffer would only copy.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered, access)) {
        if (QFileInfo(temporary).isSymLink() || QFileInfo::exists(temporary))
            return QStringLiteral("\"%1\" is in the way").arg(temporary);
        return m_file.errorString();
    }
    m_open = true;
    if (replaces) {
        if (const QString refused = keepAccess(existing); !refused.isEmpty()) {
            discard();
            return refused;
        }
    }
    return QString();
}

QString DurableFile::keepAccess(const struct stat& target)
{
    const int fd = m_file.handle();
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

bool DurableFile::write(QByteArrayView bytes)
{
    if (m_failed)
        return false;
    // A write that the disk filling up cuts short carries no reason; the next one fails with it.
    while (!bytes.isEmpty()) {
        const qint64 written = m_file.write(bytes.data(), bytes.size());
        if (written <= 0) {
            m_failed = true;
            return false;
        }
        bytes = bytes.sliced(written);
    }
    return true;
}

bool DurableFile::stillOurs() const
{
    struct stat named = {};
    struct stat written = {};
    return ::lstat(QFile::encodeName(m_file.fileName()).constData(), &named) == 0 &&
           ::fstat(m_file.handle(), &written) == 0 && named.st_dev == written.st_dev &&
           named.st_ino == written.st_ino;
}

QString DurableFile::commit()
{
    if (!m_open)
        return QStringLiteral("it is not open");
    if (m_failed) {
        const QString failed = m_file.errorString();
        discard();
        return failed;
    }
    // Data that did not reach the disk must not replace the old file; fsync rather than
    // fdatasync, so that the owner and mode are on the disk too.
    if (::fsync(m_file.handle()) != 0) {
        const QString failed = systemError(errno);
        discard();
        return failed;
    }
    if (!stillOurs()) {
        // Not ours to remove either.
        m_file.close();
        m_open = false;
        return QStringLiteral("another save of the same file took its temporary file");
    }
    if (std::rename(QFile::encodeName(m_file.fileName()).constData(),
                    QFile::encodeName(m_path).constData()) != 0) {
        const QString failed = systemError(errno);
        discard();
        return failed;
    }
    m_open = false;
    m_file.close();
    return QString();
}

void DurableFile::discard()
{
    if (!m_open)
        return;
    const bool ours = stillOurs();
    m_file.close();
    if (ours)
        QFile::remove(m_file.fileName());
    m_open = false;
}
