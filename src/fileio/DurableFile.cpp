#include "fileio/DurableFile.h"

#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace {

// The disk is told to start writing every this many bytes, so that the wait for it at the end
// covers only the last part; waiting for all of it there cost more than writing the file.
constexpr qint64 writebackBytes = 2 * 1024 * 1024;

} // namespace

QString DurableFile::open()
{
    // QSaveFile replaces the target by renaming; over a device or pipe that would put a plain
    // file in its place.
    const QFileInfo target(m_file.fileName());
    if (target.exists() && !target.isFile() && !target.isDir())
        return QStringLiteral("it is not a file");
    // Unbuffered: the writers hand over large pieces, which a buffer would only copy.
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return m_file.errorString();
    return QString();
}

bool DurableFile::write(QByteArrayView bytes)
{
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size())
        return false;
    m_written += bytes.size();
#ifdef Q_OS_LINUX
    if (m_written - m_handedToDisk >= writebackBytes) {
        // Only a hint: whether it worked shows in commit()'s sync.
        ::sync_file_range(m_file.handle(), m_handedToDisk, m_written - m_handedToDisk, SYNC_FILE_RANGE_WRITE);
        m_handedToDisk = m_written;
    }
#endif
    return true;
}

QString DurableFile::commit()
{
    // commit() ignores a failure of the last buffered write and would put the cut-off file in
    // place of the old one; a full disk often shows only here.
    if (!m_file.flush() || !m_file.commit())
        return m_file.errorString();
    return QString();
}
