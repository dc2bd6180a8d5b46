#pragma once

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

class EditorContext;
class RecoveryStore;
struct RecoveryCopy;

// Keeps a recovery copy of the editor's document while it has unsaved changes: written at most
// `deadline` after the first change since the last copy, sooner once edits pause for `idle`, so
// that a burst of edits costs one write. The bytes are made on the window's thread, which a
// document as large as a file can hold allows, and written on a thread of the keeper's own. The
// copy goes when the document is saved, discarded or the editor ends normally, which is when the
// keeper goes: only a crash, a kill or a power cut leaves it. Follows the document's signals, so
// that no command needs to know of it.
class RecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    RecoveryKeeper(EditorContext& editor, RecoveryStore& store);
    ~RecoveryKeeper() override;

    void setDelays(int idleMs, int deadlineMs);
    // The folder that holds Checklist13.dtd, for reading a copy back.
    void setApplicationFolder(const QString& folder) { m_applicationFolder = folder; }

    // Offers each copy that editors no longer running left: Restore, Discard or Later.
    void offerLeftovers();

    // Writes the copy now when the document has changes that no copy holds.
    void writeNow();
    // Returns once every write and removal asked for so far is done.
    void waitForWrites();
    // The copy of the document on show; empty while there is none.
    const QString& copyId() const { return m_id; }

signals:
    // A copy's bytes are made and handed to the writing thread.
    void copyStarted();
    // A copy was written (ok) or could not be (!ok); sent on the window's thread.
    void copyWritten(bool ok);

private:
    void changed();
    void documentReset();
    void removeCopy();
    void written(const QString& failure);
    // The copies left for the file at `path`, or all of them when it is empty.
    void offer(const QString& path);
    // Restore, Discard or Later for one copy; true once a copy is open.
    bool offerCopy(const RecoveryCopy& copy);
    void restore(const RecoveryCopy& copy);

    EditorContext& m_editor;
    RecoveryStore& m_store;
    QString m_applicationFolder;
    QString m_id;
    QTimer m_idle;
    QTimer m_deadline;
    QThreadPool m_writer;
    bool m_restoring = false;
    bool m_failureTold = false;
};
