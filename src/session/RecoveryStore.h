#pragma once

#include "model/Checklists.h"
#include "model/Prologue.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLockFile>
#include <QMutex>
#include <QString>

#include <memory>

// A copy of an open document that its editor left behind.
struct RecoveryCopy
{
    QString id;            // names the copy and its record in the folder
    QString copyPath;      // the copy, a checklist file
    QString originalPath;  // the file the document belongs to; empty for one that belongs to none
    QString title;         // the file's name, or the untitled name ("Aircraft 3")
    bool readOnly = false; // opened read-only: Save asks for another file
    QDateTime time;        // when the copy was written
    qint64 pid = 0;        // the editor that wrote it
    QString problem;       // why it cannot be restored, as a sentence; empty when it can
};

// The folder where the editor keeps copies of the documents with unsaved changes, so that a
// crash, a kill or a power cut loses at most the last few seconds of work. Each copy is a checklist
// file made by the same writer as Save and written as Save writes (saveFileAtomically), with a
// small record beside it: where the document belongs, when the copy was made and by whom. The
// editor holds a lock file in the folder while it runs, so that another editor never takes its
// live copies for leftovers. write and remove may run on any thread.
class RecoveryStore
{
public:
    // $XDG_STATE_HOME/tallyrun-editor/recovery, or ~/.local/state/tallyrun-editor/recovery.
    static QString defaultFolder();

    // `pid` is the process the copies are written for: this one, unless a test plays another.
    explicit RecoveryStore(const QString& folder = defaultFolder(), qint64 pid = -1);
    ~RecoveryStore();
    RecoveryStore(const RecoveryStore&) = delete;
    RecoveryStore& operator=(const RecoveryStore&) = delete;

    const QString& folder() const { return m_folder; }
    qint64 pid() const { return m_pid; }
    // A name for the copy of one more document of this process.
    QString newId();

    // The bytes of the copy: the checklist file Save would write, or empty with `refusal` set
    // when Save would refuse the document.
    static QByteArray copyBytes(const Checklists& document, const QString& aircraft, const Prologue& prologue,
                                QString* refusal);

    // Replaces the copy `id` and its record. Empty, or why they could not be written, as a clause
    // ("Permission denied"); the folder is made first (mode 0700) when it is missing.
    QString write(const QString& id, const QByteArray& bytes, const QString& originalPath,
                  const QString& title, const QDateTime& time, bool readOnly = false);
    // Removes the copy `id` and its record; nothing when there are none.
    void remove(const QString& id);

    // The copies left by editors that no longer run, oldest first. Each one is read, so that a
    // copy that would not open is listed with its problem; `applicationFolder` holds the document
    // types the editor ships, as for Open.
    QList<RecoveryCopy> leftovers(const QString& applicationFolder = QString()) const;
    // Makes a leftover copy one of this process's own, under a new id, so that no other editor
    // offers it while this one has it open. The new id, or empty when it could not be taken.
    QString adopt(const RecoveryCopy& copy);
    void discard(const RecoveryCopy& copy);

private:
    QString pathOf(const QString& id, const char* suffix) const;
    // Makes the folder and takes the lock when they are not there yet; empty, or why not.
    QString prepare();
    bool isLive(qint64 pid) const;

    QString m_folder;
    qint64 m_pid;
    int m_serial = 0;
    QMutex m_mutex;
    std::unique_ptr<QLockFile> m_lock;
};
