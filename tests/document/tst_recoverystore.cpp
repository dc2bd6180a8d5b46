/*
 * Exercises RecoveryStore, which writes copies of documents with a record beside them and offers a
 * later editor what an ended one left behind. A crashed editor is played by a store that is given
 * the pid of an ended process; a second store then lists, adopts or discards its copies. For an
 * editor that is still running, the program starts itself again, and main turns into holdCopy when
 * TALLYRUN_HOLD_COPY is set. The stores work on one folder beneath XDG_STATE_HOME, which init
 * empties before each test.
 */
#include "DocumentTexts.h"
#include "session/RecoveryStore.h"
#include "support/EndedProcess.h"
#include "xmlfile/ChecklistReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <iostream>
#include <string>

namespace {

// Builds the document anew on each call. Tests compare the results of separate calls, so the same
// document has to give identical bytes every time.
QByteArray sampleBytes()
{
    const auto document = sampleChecklists();
    return RecoveryStore::copyBytes(*document, document->aircraft, sampleAuthor(), nullptr);
}

// A file that cannot be opened gives a marker text, so a failed comparison shows the cause instead
// of an empty array.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)");
}

// Plays a second editor: writes a copy of its own, says so, and holds it until its input closes.
int holdCopy(const QString& folder)
{
    // The store lives until this function returns, so the copy stays that of a running editor
    // while the parent process looks at the folder.
    RecoveryStore store(folder);
    const QString failed = store.write(store.newId(), sampleBytes(), QStringLiteral("/held.xml"),
                                       QStringLiteral("held.xml"), QDateTime::currentDateTime());
    // std::endl flushes, which the parent depends on: text left in the buffer of a pipe would keep
    // it waiting until its time limit. If writing failed, the reason goes out instead of "holding"
    // and shows up in the parent's comparison.
    std::cout << (failed.isEmpty() ? "holding" : qPrintable(failed)) << std::endl;
    std::string line;
    // Returns at the end of input as well, so this process also ends when its parent goes away
    // without killing it.
    std::getline(std::cin, line);
    return 0;
}

} // namespace

class RecoveryStoreTest : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Without a temporary folder the path would be empty, and QDir takes an empty path for the
        // current directory, which would then be removed below.
        QVERIFY(m_state.isValid());
        qputenv("XDG_STATE_HOME", m_state.path().toLocal8Bit());
        QDir(m_state.path()).removeRecursively();
        QDir().mkpath(m_state.path());
    }

    void folderFollowsTheStateHome_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("/var/tmp/state")
                             << QStringLiteral("/var/tmp/state/tallyrun-editor/recovery");
        // The variable is set to an empty value here, not removed; the fallback in the home folder
        // has to apply to that as well.
        QTest::newRow("unset") << QByteArray()
                               << QDir::homePath() + QStringLiteral("/.local/state/tallyrun-editor/recovery");
        QTest::newRow("relative, which does not count")
            << QByteArray("state")
            << QDir::homePath() + QStringLiteral("/.local/state/tallyrun-editor/recovery");
    }
    void folderFollowsTheStateHome()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, expected);
        qputenv("XDG_STATE_HOME", stateHome);
        QCOMPARE(RecoveryStore::defaultFolder(), expected);
    }

    void leftCopyIsOfferedAsWritten()
    {
        const qint64 ended = endedProcess();
        QVERIFY(ended > 0);
        // The second copy below is dated one second later, and the list is expected to give the
        // earlier one first.
        const QDateTime time = QDateTime::currentDateTime().addSecs(-5);
        {
            // The scope ends this store before another one looks, so the copies have to outlast
            // the object that wrote them.
            RecoveryStore crashed(RecoveryStore::defaultFolder(), ended);
            QCOMPARE(crashed.write(crashed.newId(), sampleBytes(), QStringLiteral("/home/ann/c172.xml"),
                                   QStringLiteral("c172.xml"), time),
                     QString());
            // Another document of that editor, untitled.
            QCOMPARE(crashed.write(crashed.newId(), sampleBytes(), QString(), QStringLiteral("Aircraft 2"),
                                   time.addSecs(1)),
                     QString());
        }
        const QFileInfo folder(RecoveryStore::defaultFolder());
        // Neither the group nor others may look into the editor's folders.
        QCOMPARE(folder.permissions() & 0x0077, QFile::Permissions());
        // In Qt's permission flags 0x0070 are the group's bits and 0x0007 those of others. The
        // parent folder is checked in the same way as the recovery folder itself.
        QCOMPARE(QFileInfo(folder.path()).permissions() & 0x0077, QFile::Permissions());

        RecoveryStore store;
        const QList<RecoveryCopy> copies = store.leftovers(QStringLiteral(TALLYRUN_DATA_DIR));
        QCOMPARE(copies.size(), 2);
        QCOMPARE(copies[0].originalPath, QStringLiteral("/home/ann/c172.xml"));
        QCOMPARE(copies[0].title, QStringLiteral("c172.xml"));
        // Compared with the full value, milliseconds included, so the record must not round the
        // time.
        QCOMPARE(copies[0].time, time);
        QCOMPARE(copies[0].pid, ended);
        QCOMPARE(copies[0].problem, QString());
        // An untitled document has no path to go back to; its title alone tells the user which one
        // it was.
        QCOMPARE(copies[1].originalPath, QString());
        QCOMPARE(copies[1].title, QStringLiteral("Aircraft 2"));
        QCOMPARE(readBytes(copies[0].copyPath), sampleBytes());

        // The copy reads back as the document: saving it writes the very bytes again.
        ReadResult read = readChecklistFile(copies[0].copyPath, QStringLiteral(TALLYRUN_DATA_DIR));
        QVERIFY(read.ok());
        Prologue prologue;
        // The author details come from the copy, not from sampleAuthor(), so the comparison also
        // shows that they survived writing and reading.
        read->author.applyTo(prologue);
        QCOMPARE(RecoveryStore::copyBytes(*read->document, read->document->aircraft, prologue, nullptr),
                 sampleBytes());

        // Discarding takes away this one copy; the untitled document's copy has to stay listed.
        store.discard(copies[0]);
        QCOMPARE(store.leftovers().size(), 1);
        QVERIFY(!QFile::exists(copies[0].copyPath));
    }

    void ownCopiesAreNeverLeftovers()
    {
        RecoveryStore store;
        const QString id = store.newId();
        QCOMPARE(store.write(id, sampleBytes(), QString(), QStringLiteral("Aircraft 1"),
                             QDateTime::currentDateTime()),
                 QString());
        QVERIFY(store.leftovers().isEmpty());
        // A second store of this process holds no lock of its own and still sees the copy as live.
        RecoveryStore other(RecoveryStore::defaultFolder(), endedProcess());
        QVERIFY(other.leftovers().isEmpty());
        store.remove(id);
        // Both the copy and its record must go. The filter passes over lock files, because the
        // store is still open and may hold one.
        QCOMPARE(QDir(RecoveryStore::defaultFolder())
                     .entryList({QStringLiteral("*.xml"), QStringLiteral("*.json")}, QDir::Files),
                 QStringList());
    }

    void aRunningEditorsCopiesAreLive()
    {
        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Set for the child alone. In main it selects holdCopy, so the same executable acts as the
        // second editor instead of running the tests again.
        environment.insert(QStringLiteral("TALLYRUN_HOLD_COPY"), RecoveryStore::defaultFolder());
        editor.setProcessEnvironment(environment);
        editor.start(QCoreApplication::applicationFilePath(), {});
        // holdCopy prints after it has written, so once output arrives the copy is in the folder
        // and can be looked for.
        QVERIFY(editor.waitForReadyRead(10000));
        QCOMPARE(editor.readLine().trimmed(), QByteArray("holding"));

        RecoveryStore store;
        QVERIFY(store.leftovers().isEmpty());

        // Once it is gone, what it left is offered.
        editor.kill();
        // Also collects the ended process, so that its pid no longer exists when the store checks
        // for it.
        QVERIFY(editor.waitForFinished());
        const QList<RecoveryCopy> copies = store.leftovers();
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies[0].title, QStringLiteral("held.xml"));
        // The lock it could not remove itself is gone once its copies are listed.
        QCOMPARE(QDir(RecoveryStore::defaultFolder()).entryList({QStringLiteral("*.lock")}, QDir::Files),
                 QStringList());
    }

    void adoptedCopyBelongsToTheAdopter()
    {
        // This object stays alive while the next store lists. The copy must count as left because
        // the pid it was written under has ended, not because the object is gone.
        RecoveryStore crashed(RecoveryStore::defaultFolder(), endedProcess());
        QCOMPARE(crashed.write(crashed.newId(), sampleBytes(), QStringLiteral("/a.xml"),
                               QStringLiteral("a.xml"), QDateTime::currentDateTime()),
                 QString());
        RecoveryStore store;
        const QList<RecoveryCopy> copies = store.leftovers();
        QCOMPARE(copies.size(), 1);
        const QString id = store.adopt(copies[0]);
        // An id starts with the pid of its owner and a dash, so adopting has to give the copy a
        // new id under this process.
        QVERIFY(id.startsWith(QString::number(QCoreApplication::applicationPid()) + u'-'));
        QVERIFY(store.leftovers().isEmpty());
        // Neither the adopter nor a store with another pid may offer the copy again, or two
        // windows could restore the same document.
        RecoveryStore third(RecoveryStore::defaultFolder(), endedProcess());
        QVERIFY(third.leftovers().isEmpty());
        // It keeps its bytes and where it belongs until this editor removes it.
        store.remove(id);
        QVERIFY(
            QDir(RecoveryStore::defaultFolder()).entryList({QStringLiteral("*.xml")}, QDir::Files).isEmpty());
    }

    void damagedCopiesAreListedWithTheirReason_data()
    {
        // Each value is an action and what it applies to, taken apart in the test: "truncate
        // record" cuts the .json file to half its size, "remove copy" deletes the .xml file.
        QTest::addColumn<QString>("damage");
        // Compared as the beginning of the problem text, so the details after it may vary.
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated copy")
            << QStringLiteral("truncate copy") << QStringLiteral("The copy cannot be read: ");
        QTest::newRow("empty copy") << QStringLiteral("empty copy")
                                    << QStringLiteral("The copy cannot be read: ");
        QTest::newRow("copy missing")
            << QStringLiteral("remove copy") << QStringLiteral("The copy itself is missing.");
        QTest::newRow("record missing")
            << QStringLiteral("remove record") << QStringLiteral("Its record is missing");
        QTest::newRow("record damaged")
            << QStringLiteral("truncate record") << QStringLiteral("Its record is damaged");
    }
    void damagedCopiesAreListedWithTheirReason()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        RecoveryStore crashed(RecoveryStore::defaultFolder(), endedProcess());
        const QString id = crashed.newId();
        QCOMPARE(crashed.write(id, sampleBytes(), QStringLiteral("/a.xml"), QStringLiteral("a.xml"),
                               QDateTime::currentDateTime()),
                 QString());
        const QString base = RecoveryStore::defaultFolder() + u'/' + id;
        const QString target = base + (damage.endsWith(QStringLiteral("copy")) ? u".xml"_qs : u".json"_qs);
        if (damage.startsWith(QStringLiteral("remove"))) {
            QVERIFY(QFile::remove(target));
        } else {
            // Opened for reading and writing because WriteOnly alone would empty the file at once,
            // and half of its size would then be 0 in the truncated rows as well.
            QFile file(target);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(damage.startsWith(QStringLiteral("empty")) ? 0 : file.size() / 2));
        }

        RecoveryStore store;
        const QList<RecoveryCopy> copies = store.leftovers(QStringLiteral(TALLYRUN_DATA_DIR));
        QCOMPARE(copies.size(), 1);
        QVERIFY2(copies[0].problem.startsWith(reason), qPrintable(copies[0].problem));
        // A damaged entry must be discardable even when its copy or its record is already missing,
        // or it would be offered again at every start.
        store.discard(copies[0]);
        QVERIFY(store.leftovers().isEmpty());
    }

    void unwritableFolderSaysWhy_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("a file where the folder belongs") << false;
        QTest::newRow("read-only folder") << true;
    }
    void unwritableFolderSaysWhy()
    {
        QFETCH(bool, readOnly);
        const QString folder = RecoveryStore::defaultFolder();
        if (readOnly) {
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
            // A user such as root can write in spite of the permissions, and then there is no
            // failure to check.
            if (QFileInfo(folder).isWritable())
                QSKIP("this user writes into read-only folders");
        } else {
            // The plain file takes the place of the recovery folder's parent, so the folder cannot
            // be created beneath it.
            QFile blocker(QFileInfo(folder).path());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        RecoveryStore store;
        const QString failed = store.write(store.newId(), sampleBytes(), QString(),
                                           QStringLiteral("Aircraft 1"), QDateTime::currentDateTime());
        // Gives the folder back its write permission so that it can be cleared away. This comes
        // before the checks because a failing QVERIFY leaves the function. In the row without a
        // folder the call merely fails.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(!failed.isEmpty());
        QVERIFY(store.leftovers().isEmpty());
    }

    void refusedDocumentMakesNoCopy()
    {
        auto document = sampleChecklists();
        // XML 1.0 does not allow the control character 1, so this name cannot be written. The
        // result is then empty bytes together with a reason in refusal.
        document->aircraft = QStringLiteral("Bad\x01name");
        QString refusal;
        QVERIFY(RecoveryStore::copyBytes(*document, document->aircraft, sampleAuthor(), &refusal).isEmpty());
        QVERIFY(!refusal.isEmpty());
    }

private:
    QTemporaryDir m_state;
};

int main(int argc, char* argv[])
{
    // Decided before the tests run; otherwise the child would run them all and start children of
    // its own.
    if (const QString folder = qEnvironmentVariable("TALLYRUN_HOLD_COPY"); !folder.isEmpty()) {
        QCoreApplication app(argc, argv);
        return holdCopy(folder);
    }
    QCoreApplication app(argc, argv);
    RecoveryStoreTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recoverystore.moc"
