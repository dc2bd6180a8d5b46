#include "fileio/BoundedFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString tooLarge(qint64 maxSize)
{
    return QStringLiteral("it is larger than %1 MB").arg(maxSize >> 20);
}

} // namespace

QString boundedFileProblem(const QString& path, qint64 maxSize)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("it does not exist");
    if (!info.isFile())
        return QStringLiteral("it is not a file");
    if (info.size() > maxSize)
        return tooLarge(maxSize);
    return QString();
}

FileBytes readBoundedFile(const QString& path, qint64 maxSize)
{
    if (QString problem = boundedFileProblem(path, maxSize); !problem.isEmpty())
        return Refused{problem};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Refused{file.errorString()};
    // In pieces: the size on disk may be wrong (a growing file, /proc), and one read of the
    // largest size would allocate all of it every time.
    QByteArray contents;
    // Room for the size on disk at once: growing piece by piece copied a large file several times.
    contents.reserve(file.size());
    char piece[64 * 1024];
    for (qint64 n; (n = file.read(piece, sizeof piece)) > 0;) {
        contents.append(piece, n);
        if (contents.size() > maxSize)
            return Refused{tooLarge(maxSize)};
    }
    if (file.error() != QFileDevice::NoError)
        return Refused{file.errorString()};
    return contents;
}
