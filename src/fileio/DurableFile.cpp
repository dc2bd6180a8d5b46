#include "fileio/DurableFile.h"

#include <QFileInfo>

#include <system_error>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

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
    if (!finishPiece())
        return false;
    // The copy into the system's cache was a good part of an export; another thread makes it
    // while the next piece is encoded.
    try {
        m_piece = std::async(std::launch::async, [this, bytes] { return writePiece(bytes); });
    } catch (const std::system_error&) {
        // No thread to spare: the piece is written here instead.
        std::promise<bool> written;
        written.set_value(writePiece(bytes));
        m_piece = written.get_future();
    }
    return true;
}

bool DurableFile::writePiece(QByteArrayView bytes)
{
    if (m_file.write(bytes.data(), bytes.size()) != bytes.size())
        return false;
    m_written += bytes.size();
#ifdef Q_OS_LINUX
    if (m_written - m_handedToDisk >= pieceBytes) {
        // Only a hint: whether it worked shows in commit()'s sync.
        ::sync_file_range(m_file.handle(), m_handedToDisk, m_written - m_handedToDisk, SYNC_FILE_RANGE_WRITE);
        m_handedToDisk = m_written;
    }
#endif
    return true;
}

bool DurableFile::finishPiece()
{
    return !m_piece.valid() || m_piece.get();
}

QString DurableFile::commit()
{
    // commit() ignores a failure of the last buffered write and would put the cut-off file in
    // place of the old one; a full disk often shows only here.
    if (!finishPiece() || !m_file.flush() || !m_file.commit())
        return m_file.errorString();
    return QString();
}
