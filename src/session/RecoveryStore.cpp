/*
 * Keeps recovery copies of documents as pairs of files in one folder, a copy and a JSON record,
 * both named by process number and serial number. While an editor works there it also holds a lock
 * file named by its process number, which tells its copies from those of an editor that is gone.
 * An editor takes an id from newId(), saves under it with write() and drops the pair with
 * remove(). A later run lists the abandoned pairs with leftovers() and passes each to adopt() or
 * discard(). The mutex guards the serial number and the taking of the lock.
 */
#include "session/RecoveryStore.h"

#include "fileio/SaveFile.h"
#include "xmlfile/ChecklistReader.h"
#include "xmlfile/ChecklistWriter.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cerrno>

#include <signal.h>

namespace {

constexpr const char* copySuffix = ".xml";
constexpr const char* recordSuffix = ".json";

QString stateHome()
{
    const QString configured = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative path is not one the base directory rules allow.
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        return configured;
    return QDir::homePath() + QStringLiteral("/.local/state");
}

bool processRuns(qint64 pid)
{
    // To kill(), zero and negative numbers mean process groups, so they would not answer for one
    // process.
    if (pid <= 0)
        return false;
    // Signal 0 sends nothing and only tests whether the process exists. EPERM means that it does,
    // but belongs to another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// A lock file whose holder alone decides: never stale by its age, however long an editor runs.
std::unique_ptr<QLockFile> lockFile(const QString& folder, qint64 pid)
{
    auto lock = std::make_unique<QLockFile>(QStringLiteral("%1/%2.lock").arg(folder).arg(pid));
    lock->setStaleLockTime(0);
    return lock;
}

} // namespace

QString RecoveryStore::defaultFolder()
{
    return stateHome() + QStringLiteral("/tallyrun-editor/recovery");
}

// The path is cleaned because prepare() finds the parent folders by cutting off the last part, and
// a trailing slash would count as an empty one. A pid of zero or less stands for this process.
RecoveryStore::RecoveryStore(const QString& folder, qint64 pid)
    : m_folder(QDir::cleanPath(folder)), m_pid(pid > 0 ? pid : QCoreApplication::applicationPid())
{
}

// Destroying the held lock releases it; the copies themselves stay in the folder.
RecoveryStore::~RecoveryStore() = default;

QString RecoveryStore::newId()
{
    QMutexLocker locker(&m_mutex);
    // For process 4711 the id after "4711-7" is "4711-8". leftovers() relies on this form to find
    // the process again.
    return QStringLiteral("%1-%2").arg(m_pid).arg(++m_serial);
}

QString RecoveryStore::pathOf(const QString& id, const char* suffix) const
{
    return m_folder + u'/' + id + QLatin1String(suffix);
}

// An empty result means that the document could not be turned into a file. refusal, when given, is
// set in either case, so an old text in it does not survive.
QByteArray RecoveryStore::copyBytes(const Checklists& document, const QString& aircraft,
                                    const Prologue& prologue, QString* refusal)
{
    ChecklistBytes made = checklistFileBytes(document, aircraft, prologue, QDate::currentDate());
    if (refusal)
        *refusal = made.error();
    if (!made.ok())
        return QByteArray();
    return std::move(*made);
}

// Makes the folder and takes this process's lock, and returns an empty string on success or the
// reason for the failure. Every write goes through here, so the work is done at the first one and
// repeated only if the lock or the folder is gone.
QString RecoveryStore::prepare()
{
    QMutexLocker locker(&m_mutex);
    if (m_lock && m_lock->isLocked() && QFileInfo(m_folder).isDir())
        return QString();
    // Made level by level, each folder of the editor's own private to the user.
    const QString base = QFileInfo(QFileInfo(m_folder).path()).path();
    if (!QDir().mkpath(base))
        return QStringLiteral("the folder %1 could not be made").arg(QDir::toNativeSeparators(base));
    // For "/home/u/.local/state/tallyrun-editor/recovery" the base is "/home/u/.local/state", made
    // with ordinary permissions, and the two levels below it are made here. A folder that already
    // exists keeps the permissions it has.
    for (const QString& level : {QFileInfo(m_folder).path(), m_folder}) {
        if (QFileInfo(level).isDir())
            continue;
        // Another editor may have made it meanwhile.
        if (!QDir().mkdir(level, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
            !QFileInfo(level).isDir())
            return QStringLiteral("the folder %1 could not be made").arg(QDir::toNativeSeparators(level));
    }
    // The assignment destroys an earlier lock object before the new one tries for the same file.
    m_lock = lockFile(m_folder, m_pid);
    if (!m_lock->tryLock(0)) {
        const QString why = m_lock->error() == QLockFile::PermissionError
                                ? QStringLiteral("it cannot be written")
                                : QStringLiteral("its lock file could not be made");
        m_lock.reset();
        return why;
    }
    return QString();
}

QString RecoveryStore::write(const QString& id, const QByteArray& bytes, const QString& originalPath,
                             const QString& title, const QDateTime& time, bool readOnly)
{
    // The lock has to be held before a file carries this process's number, or another editor would
    // take the copy for a leftover.
    if (const QString failed = prepare(); !failed.isEmpty())
        return failed;
    // The copy before its record: a record never names a copy that is not all there.
    if (const SaveFileResult saved = saveFileAtomically(pathOf(id, copySuffix), bytes); !saved.ok())
        return saved.error();
    QJsonObject record;
    record.insert(QStringLiteral("path"), originalPath);
    record.insert(QStringLiteral("title"), title);
    // Stored in UTC, so a change of time zone between two runs does not shift it.
    record.insert(QStringLiteral("time"), time.toUTC().toString(Qt::ISODateWithMs));
    record.insert(QStringLiteral("pid"), m_pid);
    record.insert(QStringLiteral("readOnly"), readOnly);
    return saveFileAtomically(pathOf(id, recordSuffix), QJsonDocument(record).toJson()).error();
}

void RecoveryStore::remove(const QString& id)
{
    // The reverse of the order in write(): an interruption between the two leaves a copy without a
    // record, not a record without its copy.
    QFile::remove(pathOf(id, recordSuffix));
    QFile::remove(pathOf(id, copySuffix));
}

bool RecoveryStore::isLive(qint64 pid) const
{
    if (pid == m_pid)
        return true;
    if (!processRuns(pid))
        return false;
    // A process of that number runs; it is the editor that wrote the copy only if it holds the
    // lock: the number may have gone to another program since.
    auto probe = lockFile(m_folder, pid);
    // Failing because another process holds the lock is the proof of a live editor. Getting the
    // lock shows that no editor holds it, and it is given back at once.
    if (!probe->tryLock(0))
        return probe->error() == QLockFile::LockFailedError;
    probe->unlock();
    return false;
}

// Lists the pairs whose editor is gone, oldest first. A damaged or incomplete pair is listed too,
// with its problem in words, so that it can still be shown and discarded.
QList<RecoveryCopy> RecoveryStore::leftovers(const QString& applicationFolder) const
{
    static const QRegularExpression name(QStringLiteral("^(\\d+)-\\d+$"));
    const QDir folder(m_folder);
    QStringList ids;
    // Either half is enough to list an id: "4711-2.xml" and "4711-2.json" both give "4711-2",
    // which is added once.
    for (const QFileInfo& file : folder.entryInfoList({QStringLiteral("*.xml"), QStringLiteral("*.json")},
                                                      QDir::Files | QDir::Hidden)) {
        const QString id = file.completeBaseName();
        if (name.match(id).hasMatch() && !ids.contains(id))
            ids.append(id);
    }

    // The lock files that killed editors left: no copy is live by them any more.
    static const QRegularExpression lockName(QStringLiteral("^(\\d+)\\.lock$"));
    for (const QString& lock : folder.entryList({QStringLiteral("*.lock")}, QDir::Files)) {
        // A name that does not match captures nothing and gives 0, so that file is left alone.
        const qint64 pid = lockName.match(lock).captured(1).toLongLong();
        if (pid > 0 && pid != m_pid && !processRuns(pid))
            QFile::remove(folder.filePath(lock));
    }

    QList<RecoveryCopy> copies;
    for (const QString& id : std::as_const(ids)) {
        RecoveryCopy copy;
        copy.id = id;
        // Taken from the file name, so it is known even when the record is lost.
        copy.pid = name.match(id).captured(1).toLongLong();
        if (isLive(copy.pid))
            continue;
        copy.copyPath = pathOf(id, copySuffix);
        QFile recordFile(pathOf(id, recordSuffix));
        const QFileInfo copyInfo(copy.copyPath);
        // The file's own time stands in until a valid time is read from the record.
        copy.time = copyInfo.exists() ? copyInfo.lastModified() : QFileInfo(recordFile).lastModified();
        if (!recordFile.open(QIODevice::ReadOnly)) {
            copy.problem =
                QStringLiteral("Its record is missing or unreadable: where the document belongs is "
                               "not known.");
        } else {
            QJsonParseError error{};
            const QJsonDocument record = QJsonDocument::fromJson(recordFile.readAll(), &error);
            const QJsonObject fields = record.object();
            // Only the title is required; a missing path or readOnly reads as empty or false.
            if (error.error != QJsonParseError::NoError ||
                !fields.value(QStringLiteral("title")).isString()) {
                copy.problem =
                    QStringLiteral("Its record is damaged: where the document belongs is not known.");
            } else {
                copy.originalPath = fields.value(QStringLiteral("path")).toString();
                copy.title = fields.value(QStringLiteral("title")).toString();
                copy.readOnly = fields.value(QStringLiteral("readOnly")).toBool();
                const QDateTime written =
                    QDateTime::fromString(fields.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
                if (written.isValid())
                    copy.time = written.toLocalTime();
            }
        }
        // The first problem found is the one reported, so the copy is read only when its record is
        // sound.
        if (copy.problem.isEmpty()) {
            if (!copyInfo.exists()) {
                copy.problem = QStringLiteral("The copy itself is missing.");
            } else {
                const ReadResult read = readChecklistFile(copy.copyPath, applicationFolder);
                if (!read.ok())
                    copy.problem =
                        QStringLiteral("The copy cannot be read: %1").arg(loadErrorMessage(read.error()));
            }
        }
        copies.append(copy);
    }
    std::sort(copies.begin(), copies.end(),
              [](const RecoveryCopy& a, const RecoveryCopy& b) { return a.time < b.time; });
    return copies;
}

QString RecoveryStore::adopt(const RecoveryCopy& copy)
{
    // Comes before newId() because the new name marks the copy as this process's, which holds for
    // other editors only while the lock is held. Both functions lock the mutex themselves.
    if (!prepare().isEmpty())
        return QString();
    const QString id = newId();
    // QFile::rename does not overwrite. If the copy is gone, for instance because another editor
    // adopted it first, this fails and the empty id says so.
    if (!QFile::rename(copy.copyPath, pathOf(id, copySuffix)))
        return QString();
    // The record is written anew under this process, keeping where the document belongs.
    QJsonObject record;
    record.insert(QStringLiteral("path"), copy.originalPath);
    record.insert(QStringLiteral("title"), copy.title);
    record.insert(QStringLiteral("time"), copy.time.toUTC().toString(Qt::ISODateWithMs));
    record.insert(QStringLiteral("pid"), m_pid);
    record.insert(QStringLiteral("readOnly"), copy.readOnly);
    (void)saveFileAtomically(pathOf(id, recordSuffix), QJsonDocument(record).toJson());
    // Left in place, the old record would be listed again as one whose copy is missing.
    QFile::remove(pathOf(copy.id, recordSuffix));
    return id;
}

void RecoveryStore::discard(const RecoveryCopy& copy)
{
    // Works on the id the copy was listed under, which belongs to another process, and removes the
    // record first, as remove() does.
    QFile::remove(pathOf(copy.id, recordSuffix));
    QFile::remove(pathOf(copy.id, copySuffix));
}
