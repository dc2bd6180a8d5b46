// What a save leaves beside the file it replaces, and the access the new file gets.

#include "fileio/DurableFile.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include <grp.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using testfiles::readBytes;
using testfiles::snapshot;
using testfiles::writeBytes;

// Empty, or why the save failed.
QString save(const QString& path, const QByteArray& bytes)
{
    // Goes through the three stages of a save. Opening and committing report failure as a
    // non-empty text, while write() returns false and leaves the reason in errorString(). After a
    // failure the function returns without committing.
    DurableFile file(path);
    if (QString refused = file.open(); !refused.isEmpty())
        return refused;
    if (!file.write(bytes))
        return file.errorString();
    return file.commit();
}

struct stat statOf(const QString& path)
{
    // Uses lstat, so a link is described itself and not its target. If the call fails, the zeroed
    // result has mode 0, which no test expects, so the comparison fails too.
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        qWarning("cannot stat %s", qPrintable(path));
    return info;
}

QStringList entries(const QString& folder)
{
    // Hidden is needed to see temporary files, whose names start with a dot, and System to see
    // links that lead nowhere. Sorting by name gives a fixed order to compare.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestDurableFile : public QObject
{
    Q_OBJECT
private slots:
    void keepsOwnerGroupAndMode_data()
    {
        QTest::addColumn<uint>("mode");
        QTest::addColumn<uint>("owner");
        QTest::addColumn<uint>("group");
        const uint me = ::geteuid();
        const uint myGroup = ::getegid();
        QTest::newRow("group may read") << 0640u << me << myGroup;
        // Here the group has less access than everyone else, so the modes cannot be treated as
        // simply narrowing from owner to others.
        QTest::newRow("others may read, group not") << 0604u << me << myGroup;
        QTest::newRow("read-only for everyone") << 0444u << me << myGroup;
        // This bit lies above the usual nine permission bits, which is why the test masks with
        // 07777 and not 0777.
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
        if ((owner != ::geteuid() || group != ::getegid()) && ::geteuid() != 0)
            QSKIP("only root may give a file to another user or group");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cub.xml"));
        writeBytes(path, "old");
        // The owner is set before the mode because chown may clear the set-user and set-group
        // bits.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), owner, group), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode), 0);

        QCOMPARE(save(path, "new"), QString());
        const struct stat saved = statOf(path);
        QCOMPARE(uint(saved.st_mode & 07777), mode);
        QCOMPARE(uint(saved.st_uid), owner);
        QCOMPARE(uint(saved.st_gid), group);
        QCOMPARE(readBytes(path), QByteArray("new"));
        // Finding the one name shows that a successful save leaves no temporary file behind.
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
        // QTemporaryDir gives access to its owner alone. The other user has to create and rename
        // files in this folder, so it is opened to everyone.
        QCOMPARE(::chmod(QFile::encodeName(dir.path()).constData(), 0777), 0);
        const QString path = dir.filePath(QStringLiteral("Cub.xml"));
        writeBytes(path, "old");
        // Root owns the file and the other user may write it through its group, 0664 giving the
        // group read and write.
        QCOMPARE(::chown(QFile::encodeName(path).constData(), 0, nogroup), 0);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0664), 0);

        // Identity is given up in a child process, so the test itself stays root and can still
        // check and delete the folder.
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // The order matters: once the user ID is no longer 0, the process may not change its
            // groups. Exit code 2 means this setup failed, 1 that the save did. The child ends
            // with _exit so that it does not run the parent's cleanup, such as removing the
            // folder.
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
        // The owner changes from root to the saving user, while group and mode stay as they were.
        QCOMPARE(uint(saved.st_uid), uint(nobody));
        QCOMPARE(uint(saved.st_gid), uint(nogroup));
        QCOMPARE(uint(saved.st_mode & 07777), 0664u);
        QCOMPARE(readBytes(path), QByteArray("new"));
    }

    void newFileGetsTheUsualAccess()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cub.xml"));
        // A new file starts from 0666, and 0666 without the bits of 027 is 0640. The mask belongs
        // to the whole process, so it is put back before the first comparison, which could leave
        // the function early.
        const mode_t previous = ::umask(027);
        const QString failed = save(path, "new");
        ::umask(previous);
        QCOMPARE(failed, QString());
        QCOMPARE(uint(statOf(path).st_mode & 07777), 0640u);
    }

    void writesThroughLink()
    {
        QTemporaryDir dir;
        const QString real = dir.filePath(QStringLiteral("real.xml"));
        const QString link = dir.filePath(QStringLiteral("link.xml"));
        writeBytes(real, "old");
        // The target is relative and is resolved from the link's own folder. The save must write
        // to real.xml and keep link.xml a link.
        QVERIFY(QFile::link(QStringLiteral("real.xml"), link));
        QCOMPARE(save(link, "new"), QString());
        QVERIFY(QFileInfo(link).isSymLink());
        QCOMPARE(readBytes(real), QByteArray("new"));
    }

    void killedSaveLeavesOneFileTheNextSaveRemoves_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("short name") << "Cub.xml";
        // No room for anything around it: the temporary file's name must still be possible.
        QTest::newRow("longest name") << QString(251, QLatin1Char('a')) + QStringLiteral(".xml");
    }
    void killedSaveLeavesOneFileTheNextSaveRemoves()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        writeBytes(path, "old");
        const QByteArray contents(256 * 1024, 'x');

        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // SIGKILL ends the process without running destructors, so the file object gets no
            // chance to clean up, just as in a crash.
            DurableFile file(path);
            // The second write waits until the first is in the file.
            if (!file.open().isEmpty() || !file.write(contents) || !file.write(QByteArrayView()))
                ::_exit(1);
            ::raise(SIGKILL);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        QStringList left = entries(dir.path());
        // The untouched original and one temporary file. For the longest name the temporary one
        // cannot contain it whole, so just the leading dot and the marker are checked.
        QCOMPARE(left.size(), 2);
        QVERIFY(left.removeOne(name));
        const QString temporary = left.first();
        QVERIFY2(temporary.startsWith(QLatin1Char('.')) &&
                     temporary.contains(QStringLiteral("tallyrun-save")),
                 qPrintable(temporary));
        QCOMPARE(readBytes(dir.filePath(temporary)).size(), contents.size());
        QCOMPARE(readBytes(path), QByteArray("old"));

        // The next save has to succeed despite the leftover and clear it away, leaving a single
        // entry.
        QCOMPARE(save(path, "new"), QString());
        QCOMPARE(entries(dir.path()), QStringList{name});
        QCOMPARE(readBytes(path), QByteArray("new"));
    }

    // Something at the temporary file's name that a save did not leave is never removed.
    void keepsWhatItDidNotMake_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("link to a file") << "link";
        QTest::newRow("link to nowhere") << "dangling link";
    }
    void keepsWhatItDidNotMake()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cub.xml"));
        // This must match the name a save derives for Cub.xml, or nothing would be in its way and
        // the save would succeed.
        const QString inTheWay = dir.filePath(QStringLiteral(".Cub.xml.tallyrun-save"));
        writeBytes(path, "old");
        // Gives the link a target with known content, so the snapshot would reveal a save that
        // wrote through the link.
        writeBytes(dir.filePath(QStringLiteral("other.xml")), "other");
        if (kind == QLatin1String("folder"))
            QVERIFY(QDir().mkdir(inTheWay));
        else
            QVERIFY(QFile::link(kind == QLatin1String("link") ? QStringLiteral("other.xml")
                                                              : QStringLiteral("nowhere.xml"),
                                inTheWay));
        const auto before = snapshot(dir.path());

        const QString failed = save(path, "new");
        // The save must refuse and name the obstacle, with the folder's contents the same as
        // before, the old Cub.xml included.
        QVERIFY2(failed.contains(QStringLiteral("tallyrun-save\" is in the way")), qPrintable(failed));
        QCOMPARE(snapshot(dir.path()), before);
        QCOMPARE(QFileInfo(inTheWay).isSymLink(), kind != QLatin1String("folder"));
    }
};

// Runs the tests with a core application and no window system, as nothing here uses widgets.
QTEST_GUILESS_MAIN(TestDurableFile)
#include "tst_durablefile.moc"
