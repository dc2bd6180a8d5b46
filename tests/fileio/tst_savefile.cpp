// What a save leaves beside the file it replaces, and the access the new file gets.

#include "fileio/SaveFile.h"
#include "support/TestFiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <csignal>

#include <grp.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testfiles::readBytes;
using testfiles::snapshot;
using testfiles::writeBytes;

QString save(const QString& path, const QByteArray& bytes)
{
    return saveFileAtomically(path, bytes).error();
}

// Uses lstat, so a link is described itself and not what it points to. A path that cannot be read
// gives a warning and a zeroed struct, whose mode of 0 then fails the comparison instead of
// passing on stray memory.
struct stat statOf(const QString& path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        qWarning("cannot stat %s", qPrintable(path));
    return info;
}

// Hidden and System make dot files, pipes and dangling links show up too, so a leftover cannot
// escape the list. Sorting by name gives the comparisons a fixed order.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

struct StracedSave
{
    QString skipped; // why strace could not trace it
    bool killed = false;
    QString failure; // what the save returned, when it returned
};

StracedSave notTraced(const QString& why)
{
    StracedSave save;
    save.skipped = why;
    return save;
}

// Saves 256 KiB to `path` in a child process that strace traces with `options` (the calls to
// trace and the fault to inject).
StracedSave saveUnderStrace(const QStringList& options, const QString& path)
{
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
    if (strace.isEmpty())
        return notTraced(QStringLiteral("strace is not installed"));
    int go[2];
    int told[2];
    if (::pipe(go) != 0 || ::pipe(told) != 0)
        return notTraced(QStringLiteral("no pipe"));
    const pid_t child = ::fork();
    if (child < 0)
        return notTraced(QStringLiteral("no fork"));
    if (child == 0) {
        char byte = 0;
        if (::read(go[0], &byte, 1) != 1)
            ::_exit(2);
        const QByteArray failed = save(path, QByteArray(256 * 1024, 'x')).toUtf8();
        ::_exit(::write(told[1], failed.constData(), failed.size()) == failed.size() ? 0 : 1);
    }
    ::close(go[0]);
    ::close(told[1]);
    QProcess tracer;
    tracer.setProcessChannelMode(QProcess::MergedChannels);
    tracer.start(strace, QStringList{QStringLiteral("-o"), QStringLiteral("/dev/null")} + options +
                             QStringList{QStringLiteral("-p"), QString::number(child)});
    // strace says so once the child is in its hands.
    QByteArray said;
    while (!said.contains("attached") && tracer.waitForReadyRead(10000))
        said += tracer.readAll();
    const bool attached = said.contains("attached");
    const bool started = ::write(go[1], "g", 1) == 1;
    ::close(go[1]);
    int status = 0;
    const bool waited = ::waitpid(child, &status, 0) == child;
    tracer.waitForFinished(10000);
    QByteArray failure;
    char chunk[256];
    for (ssize_t got; (got = ::read(told[0], chunk, sizeof chunk)) > 0;)
        failure.append(chunk, got);
    ::close(told[0]);
    if (!attached)
        return notTraced(QStringLiteral("strace cannot trace here: %1").arg(QString::fromLocal8Bit(said)));
    return {QString(), started && waited && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL,
            QString::fromUtf8(failure)};
}

// The save killed by the kernel at the first of `calls`.
StracedSave saveKilledAt(const QString& calls, const QString& path)
{
    return saveUnderStrace({QStringLiteral("-e"), QStringLiteral("trace=") + calls, QStringLiteral("-e"),
                            QStringLiteral("inject=%1:signal=KILL").arg(calls)},
                           path);
}

// The name beside `name` under which a save writes its new file.
QString besideName(const QString& name)
{
    return QStringLiteral(".tallyrun-save-") +
           QLatin1String(QCryptographicHash::hash(QFile::encodeName(name), QCryptographicHash::Sha1).toHex());
}

} // namespace

class TestSaveFile : public QObject
{
    Q_OBJECT
private slots:
    void keepsOwnerGroupAndMode_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        // The first four rows use the ids of the running process, so they work for any user.
        const uint me = ::geteuid();
        const uint myGroup = ::getegid();
        QTest::newRow("group may read") << 0640u << me << myGroup;
        QTest::newRow("others may read, group not") << 0604u << me << myGroup;
        // Replacing a file takes write access to its folder and not to the file, so the save is
        // expected to succeed here too.
        QTest::newRow("read-only for everyone") << 0444u << me << myGroup;
        QTest::newRow("set-group bit on a shared file") << 02664u << me << myGroup;
        // Only root may give a file to someone else; the rows need it.
        QTest::newRow("another user's file") << 0644u << 65534u << 65534u;
        QTest::newRow("own file of another group") << 0660u << me << 65534u;
    }
    void keepsOwnerGroupAndMode()
    {
        QFETCH(uint, mode);
        QFETCH(uint, owner);
        QFETCH(uint, group);
        // A different owner or a different group is enough to need root, which is why the last two
        // rows are normally skipped for other users.
        if ((owner != ::geteuid() || group != ::getegid()) && ::geteuid() != 0)
            QSKIP("only root may give a file to another user or group");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cub.xml"));
        writeBytes(path, "old");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), owner, group), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);

        QCOMPARE(save(path, "new"), QString());
        const struct stat saved = statOf(path);
        // The mask drops the file type and keeps the set-id and sticky bits. Without it a plain
        // file of mode 02664 would read 0102664 and never match.
        QCOMPARE(uint(saved.st_mode & 07777), mode);
        QCOMPARE(uint(saved.st_uid), owner);
        QCOMPARE(uint(saved.st_gid), group);
        QCOMPARE(readBytes(path), QByteArray("new"));
        // The listing is compared whole, so a temporary file left beside the saved one fails the
        // test.
        QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("Cub.xml")});
    }

    // A user who may write another user's file saves it as their own rather than not at all.
    void userSavesSharedFileAsTheirOwn()
    {
        if (::geteuid() != 0)
            QSKIP("root is needed to act as two users");
        const uid_t nobody = 65534;
        const gid_t nogroup = 65534;
        QTemporaryDir dir;
        // QTemporaryDir makes its folder for its owner alone. The other user must be able to enter
        // it and to create and replace files there.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString path = dir.filePath(QStringLiteral("Cub.xml"));
        writeBytes(path, "old");
        // Root owns the file and the other user's group may write it, so under mode 0664 that
        // user's right to write comes from the group.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 0, nogroup), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0664), 0);

        // The identity is changed in a child because giving up all three user ids cannot be
        // undone, and the test process has to stay root for the tests after this one.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The order matters: the groups go first and the user id last, since a process that is
            // no longer root may not change its groups. Status 2 keeps a failure here apart from a
            // failed save, which gives 1.
            if (::setgroups(0, nullptr) != 0 || ::setresgid(nogroup, nogroup, nogroup) != 0 ||
                ::setresuid(nobody, nobody, nobody) != 0)
                ::_exit(2);
            ::_exit(save(path, "new").isEmpty() ? 0 : 1);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        const struct stat saved = statOf(path);
        // The owner has moved from 0 to 65534, because a user who is not root cannot give a file
        // away. The group and the mode are expected to survive.
        QCOMPARE(uint(saved.st_uid), uint(nobody));
        QCOMPARE(uint(saved.st_gid), uint(nogroup));
        QCOMPARE(uint(saved.st_mode & 07777), 0664u);
        QCOMPARE(readBytes(path), QByteArray("new"));
    }

    void newFileGetsTheUsualAccess()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cub.xml"));
        // A new file asks for 0666, and the umask 027 takes away group write and all access for
        // others: 0666 & ~027 = 0640.
        const mode_t previous = ::umask(027);
        const QString failed = save(path, "new");
        ::umask(previous);
        // Compared only after the old umask is back, because a failing QCOMPARE returns at once
        // and would leave 027 set for the tests that follow.
        QCOMPARE(failed, QString());
        QCOMPARE(uint(statOf(path).st_mode & 07777), 0640u);
    }

    void writesThroughLink()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.xml"));
        const QString link = dir.filePath(QStringLiteral("link.xml"));
        writeBytes(real, "old");
        // The link's target is relative, so it has to be resolved against the folder of the link
        // and not the current directory.
        QVERIFY(QFile::link(QStringLiteral("real.xml"), link));
        QCOMPARE(save(link, "new"), QString());
        // Renaming a new file onto the link's own path would turn the link into a plain file and
        // leave real.xml with the old bytes; these two checks rule that out.
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(real), QByteArray("new"));
    }

    // However long the name, the old file is replaced whole, with its access, and nothing is
    // left beside it.
    void replacesFileOfAnyName_data()
    {
        QTest::addColumn<QString>("name");
        // QSaveFile adds a dot and six characters to the name for its temporary file. A name of
        // 248 bytes then just reaches the 255 that common file systems allow, and one of 249 no
        // longer fits.
        QTest::newRow("248 bytes") << QString(244, QLatin1Char('a')) + QStringLiteral(".xml");
        QTest::newRow("249 bytes") << QString(245, QLatin1Char('a')) + QStringLiteral(".xml");
        QTest::newRow("255 bytes") << QString(251, QLatin1Char('a')) + QStringLiteral(".xml");
        // The limit counts bytes, not characters: U+4E2D takes three bytes in UTF-8, so 85 of them
        // make 255.
        QTest::newRow("255 bytes of UTF-8") << QString(85, QChar(0x4E2D));
    }
    void replacesFileOfAnyName()
    {
        QFETCH(QString, name);
        QCOMPARE(QFile::encodeName(name).size() <= 255, true);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        writeBytes(path, "old");
        // An unusual mode, so that a file merely created afresh would be noticed: with the common
        // umask 022 it would get 0644.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0604), 0);
        QCOMPARE(save(path, "new"), QString());
        QCOMPARE(readBytes(path), QByteArray("new"));
        QCOMPARE(uint(statOf(path).st_mode & 07777), 0604u);
        QCOMPARE(entries(dir.path()), QStringList{name});
    }

    // Killed after the last byte is written and before the new file is in place, a save leaves
    // the old file and nothing beside it.
    void killedSaveLeavesNothingBehind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short name") << "Cub.xml";
        // No room for anything around it, were the new file named beside the old one.
        QTest::newRow("longest name") << QString(251, QLatin1Char('a')) + QStringLiteral(".xml");
    }
    void killedSaveLeavesNothingBehind()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        writeBytes(path, "old");
        // The kernel kills the save as it asks for the data to be put on the disk.
        const StracedSave killed = saveKilledAt(QStringLiteral("fsync,fdatasync"), path);
        if (!killed.skipped.isEmpty())
            QSKIP(qPrintable(killed.skipped));
        QVERIFY(killed.killed);

        QCOMPARE(entries(dir.path()), QStringList{name});
        QCOMPARE(readBytes(path), QByteArray("old"));
        QCOMPARE(save(path, "new"), QString());
        QCOMPARE(entries(dir.path()), QStringList{name});
        QCOMPARE(readBytes(path), QByteArray("new"));
    }

    // A save killed just before its new file takes the old one's place leaves the new file beside
    // it, under a name the next save of that file removes, unless it is not a plain file and so
    // not the save's.
    void leftOverNewFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("linked"); // the left-over file replaced by a link to another file
        const QString longest = QString(251, QLatin1Char('a')) + QStringLiteral(".xml");
        QTest::newRow("short name") << "Cub.xml" << false;
        QTest::newRow("longest name") << longest << false;
        QTest::newRow("short name, replaced by a link") << "Cub.xml" << true;
        QTest::newRow("longest name, replaced by a link") << longest << true;
    }
    void leftOverNewFile()
    {
        QFETCH(QString, name);
        QFETCH(bool, linked);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        writeBytes(path, "old");
        const StracedSave killed = saveKilledAt(QStringLiteral("rename,renameat,renameat2"), path);
        if (!killed.skipped.isEmpty())
            QSKIP(qPrintable(killed.skipped));
        QVERIFY(killed.killed);
        QStringList left = entries(dir.path());
        QCOMPARE(left.size(), 2);
        QVERIFY(left.removeOne(name));
        const QString leftOver = dir.filePath(left.first());
        QCOMPARE(readBytes(leftOver).size(), 256 * 1024);
        QCOMPARE(readBytes(path), QByteArray("old"));

        if (linked) {
            writeBytes(dir.filePath(QStringLiteral("other.xml")), "other");
            QVERIFY(QFile::remove(leftOver));
            QVERIFY(QFile::link(QStringLiteral("other.xml"), leftOver));
            const auto before = snapshot(dir.path());
            QCOMPARE(save(path, "new"), QStringLiteral("\"%1\" is in the way").arg(leftOver));
            QCOMPARE(snapshot(dir.path()), before);
            QVERIFY(QFileInfo(leftOver).isSymLink());
            return;
        }
        QCOMPARE(save(path, "new"), QString());
        QCOMPARE(entries(dir.path()), QStringList{name});
        QCOMPARE(readBytes(path), QByteArray("new"));
    }

    // Where a file system has no unnamed files, QSaveFile writes under the name and six random
    // characters: the next save removes such plain files, and nothing else.
    void leftOverOfRandomNameIsRemoved()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cub.xml"));
        writeBytes(path, "old");
        const QString beside = besideName(QStringLiteral("Cub.xml"));
        writeBytes(dir.filePath(beside + QStringLiteral(".Ab3dE9")), "killed");
        writeBytes(dir.filePath(QStringLiteral("kept.xml")), "kept");
        QVERIFY(QFile::link(QStringLiteral("kept.xml"), dir.filePath(beside + QStringLiteral(".Link00"))));
        writeBytes(dir.filePath(beside + QStringLiteral(".longer1")), "other");
        writeBytes(dir.filePath(besideName(QStringLiteral("Other.xml")) + QStringLiteral(".Ab3dE9")),
                   "other");
        QCOMPARE(save(path, "new"), QString());
        QCOMPARE(readBytes(path), QByteArray("new"));
        QStringList expected{QStringLiteral("Cub.xml"), QStringLiteral("kept.xml"),
                             beside + QStringLiteral(".Link00"), beside + QStringLiteral(".longer1"),
                             besideName(QStringLiteral("Other.xml")) + QStringLiteral(".Ab3dE9")};
        expected.sort();
        QCOMPARE(entries(dir.path()), expected);
    }

    // Only a file that is not there is a new file: when the system cannot tell what is there,
    // the save fails with its reason and the file keeps its bytes and owner.
    void failingStatFailsTheSave_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("name longer than NAME_MAX") << "long"
                                                   << "File name too long";
        QTest::newRow("input/output error") << "eio"
                                            << "Input/output error";
    }
    void failingStatFailsTheSave()
    {
        QFETCH(QString, fault);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        if (fault == QLatin1String("long")) {
            const QString path = dir.filePath(QString(NAME_MAX + 1, QLatin1Char('a')));
            const auto before = snapshot(dir.path());
            QCOMPARE(save(path, "new"), reason);
            QCOMPARE(snapshot(dir.path()), before);
            return;
        }
        if (::geteuid() != 0)
            QSKIP("root is needed to give the file to another user");
        const QString path = dir.filePath(QStringLiteral("Cub.xml"));
        writeBytes(path, "old");
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 65534, 65534), 0);
        const auto before = snapshot(dir.path());
        const StracedSave failed = saveUnderStrace(
            {QStringLiteral("-P"), path, QStringLiteral("-e"), QStringLiteral("trace=newfstatat,stat"),
             QStringLiteral("-e"), QStringLiteral("inject=newfstatat,stat:error=EIO")},
            path);
        if (!failed.skipped.isEmpty())
            QSKIP(qPrintable(failed.skipped));
        QVERIFY(!failed.killed);
        QCOMPARE(failed.failure, reason);
        QCOMPARE(snapshot(dir.path()), before);
        QCOMPARE(uint(statOf(path).st_uid), 65534u);
    }

    // What cannot be replaced by a file is left as it is, with nothing beside it.
    void refusesWhatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("folder") << "folder"
                                << "Filename refers to a directory";
        QTest::newRow("pipe") << "pipe"
                              << "it is not a file";
        QTest::newRow("loop of links") << "loop"
                                       << "Too many levels of symbolic links";
        QTest::newRow("folder gone") << "gone"
                                     << "No such file or directory";
    }
    void refusesWhatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // The "gone" row needs no set-up below: its path lies in a folder that is not created.
        const QString path = dir.filePath(kind == QLatin1String("gone") ? "gone/Cub.xml" : "Cub.xml");
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
            // With a file inside, the folder would show a loss if the save cleared it away.
            writeBytes(dir.filePath(QStringLiteral("Cub.xml/inside.xml")), "inside");
        } else if (kind == QLatin1String("pipe")) {
            // Opening a pipe for writing blocks until someone reads from it, so a save that opened
            // it before checking its type would hang here.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("loop")) {
            // Cub.xml points to other.xml and other.xml back to Cub.xml, so resolving the path
            // never ends at a file.
            QVERIFY(QFile::link(QStringLiteral("other.xml"), path));
            QVERIFY(QFile::link(QStringLiteral("Cub.xml"), dir.filePath(QStringLiteral("other.xml"))));
        }
        const auto before = snapshot(dir.path());
        QCOMPARE(save(path, "new"), reason);
        QCOMPARE(snapshot(dir.path()), before);
        if (kind == QLatin1String("loop"))
            QVERIFY(QFileInfo(path).isSymLink());
    }

    // A link to a file not yet there makes the file and stays a link.
    void writesThroughDanglingLink()
    {
        QTemporaryDir dir;
        const QString link = dir.filePath(QStringLiteral("link.xml"));
        QVERIFY(QFile::link(QStringLiteral("real.xml"), link));
        QCOMPARE(save(link, "new"), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(dir.filePath(QStringLiteral("real.xml"))), QByteArray("new"));
        QCOMPARE(entries(dir.path()), QStringList({"link.xml", "real.xml"}));
    }

    // A folder its user may not write keeps its file, and the reason is the system's.
    void readOnlyFolderKeepsItsFile()
    {
        if (::geteuid() != 0)
            QSKIP("root is needed to act as another user");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cub.xml"));
        writeBytes(path, "old");
        // Anyone may write the file itself, but only root may add or rename entries in the folder.
        // The save must therefore fail rather than fall back to writing over the old file in
        // place.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0666), 0);
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const auto before = snapshot(dir.path());
        // Carries the reason from the child to the test, as an exit status has no room for text.
        int told[2];
        QCOMPARE(::pipe(told), 0);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                ::setresuid(65534, 65534, 65534) != 0)
                ::_exit(2);
            // An unexpected success gives no bytes and still exits with 0; the comparison with
            // "Permission denied" below then fails on the empty text.
            const QByteArray failed = save(path, "new").toUtf8();
            ::_exit(::write(told[1], failed.constData(), failed.size()) == failed.size() ? 0 : 1);
        }
        ::close(told[1]);
        // The parent's writing end is closed by now, so once the child is gone the read below sees
        // the end of the pipe and does not wait, even if nothing was written.
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        // Zeroed and filled with at most 255 bytes, so the text is always terminated.
        char reason[256] = {};
        QVERIFY(::read(told[0], reason, sizeof reason - 1) >= 0);
        ::close(told[0]);
        QCOMPARE(QString::fromUtf8(reason), QStringLiteral("Permission denied"));
        QCOMPARE(snapshot(dir.path()), before);
    }
};

// Runs the tests with a QCoreApplication, so no display is needed. The moc output is included
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSaveFile)
#include "tst_savefile.moc"
