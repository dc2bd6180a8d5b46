/*
 * Mounts a 64k tmpfs over a folder for the object's lifetime and can fill it up with one file.
 */
#include "support/SmallDisk.h"

#include <QFile>
#include <QTest>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>

SmallDisk::SmallDisk(const QString& folder) : m_folder(QFile::encodeName(folder))
{
    if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=64k,mode=0700") == 0)
        m_mounted = true;
    else
        m_error = QString::fromLocal8Bit(std::strerror(errno));
}

SmallDisk::~SmallDisk()
{
    // MNT_DETACH lets the unmount go through while files in it are still open.
    if (m_mounted && ::umount2(m_folder.constData(), MNT_DETACH) != 0)
        qWarning("cannot unmount %s: %s", m_folder.constData(), std::strerror(errno));
}

void SmallDisk::fill(qint64 room) const
{
    QFile filler(QFile::decodeName(m_folder) + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    const QByteArray block(4096, 'f');
    // Whole blocks first, then single bytes for the rest; the first loop ends only when a write
    // fails, so the mount must have succeeded.
    while (filler.write(block) > 0) {
    }
    for (int byte = 0; byte < 4096 && filler.write("f", 1) == 1; ++byte) {
    }
    if (room > 0)
        QVERIFY(filler.resize(filler.size() - room));
}
