/*
 * Checks what comes back after an editing process dies, by running helper processes and comparing
 * SHA-1 hashes of document states. Session wraps one such process and reads its output line by
 * line; reading also records the hashes of the edits, their times and the last copy reported, so a
 * test has to read on before it looks at those fields. Processes started with the same
 * XDG_STATE_HOME share a state folder, which is how a restarted one finds what a killed one left.
 * The last test runs the editor program itself and looks for the copy on disk.
 */
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The placeholder is no hex digest, so a missing file cannot match a recorded edit: editIndex()
// gives -1 for it and QCOMPARE fails.
QByteArray hashOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly)
               ? QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha1).toHex()
               : QByteArray("<unreadable>");
}

// One run of the window with recovery on, and what it said.
class Session
{
public:
    explicit Session(const QString& stateHome)
    {
        // setProcessEnvironment() replaces the whole environment, so the test's own is copied
        // first and one variable changed in it.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_STATE_HOME"), stateHome);
        m_process.setProcessEnvironment(environment);
        // Standard error goes straight to the test's own, which keeps standard output to the lines
        // that next() parses.
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    }
    void start(const QStringList& arguments)
    {
        m_process.start(QStringLiteral(RECOVERY_SESSION), arguments);
        QVERIFY(m_process.waitForStarted());
    }
    // The next line, read as it comes; empty when the process ended or 60 s passed.
    QByteArray next()
    {
        QDeadlineTimer deadline(60000);
        // Complete lines already buffered are handed out first, even after the process has ended;
        // only then do the end of the process and the deadline count.
        while (!m_process.canReadLine()) {
            if (m_process.state() != QProcess::Running && !m_process.waitForReadyRead(0))
                return {};
            if (deadline.hasExpired())
                return {};
            // Waiting in slices of 100 ms lets the loop look again at the process state and the
            // deadline.
            m_process.waitForReadyRead(100);
        }
        QByteArray line = m_process.readLine().trimmed();
        if (line.startsWith("edit ")) {
            // The hash is the third word of an edit line; value() gives an empty array where
            // operator[] would assert. Both lists grow together, so one index serves both. The
            // time is the moment the test read the line, not the moment of the edit.
            edits.append(line.split(' ').value(2));
            editTimes.append(m_clock.elapsed());
        } else if (line.startsWith("written ")) {
            lastWritten = line.mid(8);
        }
        return line;
    }
    // Reads until a line starting so.
    bool until(const QByteArray& start)
    {
        // Lines passed over are not lost, since next() has already recorded them. A blank line
        // stops the search too, because next() returns it as empty.
        for (QByteArray line = next(); !line.isEmpty(); line = next())
            if (line.startsWith(start))
                return true;
        return false;
    }
    // Reads until the session has edited all it will and a copy of its last edit is written.
    bool untilLastEditWritten()
    {
        if (!until("idle"))
            return false;
        // Writes can lag behind edits, so reading goes on after "idle". With no edits at all,
        // value(-1) is empty, equals the empty lastWritten and ends the loop at once.
        while (lastWritten != edits.value(edits.size() - 1))
            if (next().isEmpty())
                return false;
        return true;
    }
    void kill()
    {
        m_process.kill(); // SIGKILL
        // Taken before the wait, so that it marks the signal and not the end of the process. Edit
        // lines drained below get later times than this, which makes their age at the kill
        // negative.
        killedAt = m_clock.elapsed();
        m_process.waitForFinished();
        // What it said before it died counts too.
        while (m_process.canReadLine())
            next();
    }
    void write(const QByteArray& bytes) { m_process.write(bytes); }
    bool finish() { return m_process.waitForFinished(60000) && m_process.exitCode() == 0; }
    qint64 editIndex(const QByteArray& hash) const { return edits.indexOf(hash); }

    QList<QByteArray> edits;
    QList<qint64> editTimes;
    QByteArray lastWritten;
    // Milliseconds on m_clock, like editTimes, so the two can be subtracted; -1 until kill() is
    // called.
    qint64 killedAt = -1;

private:
    QProcess m_process;
    // Starts with the Session object, before start(). The lambda is there because
    // QElapsedTimer::start() returns nothing to initialise from.
    QElapsedTimer m_clock = [] {
        QElapsedTimer clock;
        clock.start();
        return clock;
    }();
};

} // namespace

class TestCrashRecovery : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // Removes the temporary folder itself as well, hence the mkpath() after it. It has to be
        // empty for each row: QFile::copy() does not overwrite, and copies left by one row would
        // be restored in the next.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        QVERIFY(QFile::copy(QStringLiteral(TALLYRUN_DATA_DIR "/Checklist13.dtd"),
                            m_dir.filePath("Checklist13.dtd")));
    }

    // The moment is also an instruction to the test: "edit N" kills once that edit is read,
    // "second write" after two finished writes, and other text between a finished write and the
    // start of the next.
    void restoreGivesTheLastCopy_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("ofAFile");
        QTest::newRow("right after an edit") << QStringLiteral("edit 30") << 3 << false;
        QTest::newRow("between two writes") << QStringLiteral("second write") << 3 << false;
        // So many items stretch the write, giving the kill time to land inside it.
        QTest::newRow("during a write of a large document")
            << QStringLiteral("second write starts") << 32767 << false;
        QTest::newRow("of the user's file") << QStringLiteral("second write") << 3 << true;
        // The kill may come before a copy exists, so here "none" can be the right answer.
        QTest::newRow("before any write") << QStringLiteral("edit 1") << 3 << false;
    }
    void restoreGivesTheLastCopy()
    {
        QFETCH(QString, moment);
        QFETCH(int, items);
        QFETCH(bool, ofAFile);
        const QString userFile = m_dir.filePath("user.xml");
        const QByteArray userBytes =
            "<?xml version=\"1.0\"?>\n<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n"
            "<Aircraft name=\"Mine\" version=\"1.3\"/>\n";
        QDateTime userTime;
        QStringList arguments{QStringLiteral("edit"), QStringLiteral("Cessna"), QStringLiteral("200"),
                              QString::number(items)};
        if (ofAFile) {
            QFile file(userFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(userBytes);
            file.close();
            // Read before the session starts, so that an equal time afterwards shows the user's
            // file was not rewritten.
            userTime = QFileInfo(userFile).lastModified();
            arguments.append(userFile);
        }

        Session session(m_dir.filePath("state"));
        session.start(arguments);
        if (moment.startsWith(u"edit ")) {
            QVERIFY(session.until("edit " + moment.mid(5).toLatin1()));
        } else if (moment == u"second write") {
            QVERIFY(session.until("written"));
            QVERIFY(session.until("written"));
        } else {
            QVERIFY(session.until("written"));
            QVERIFY(session.until("writing"));
        }
        session.kill();
        if (ofAFile) {
            // Compared before the restore, which does write to this file: editing alone must leave
            // it as it was.
            QCOMPARE(hashOf(userFile), QCryptographicHash::hash(userBytes, QCryptographicHash::Sha1).toHex());
            QCOMPARE(QFileInfo(userFile).lastModified(), userTime);
        }

        Session restart(m_dir.filePath("state"));
        const QString saveAs = m_dir.filePath("restored.xml");
        restart.start({QStringLiteral("restore"), saveAs});
        // The process prints its verdict first and "left 0" later; finish() waits for the end, and
        // the later line stays buffered for the last check.
        const QByteArray said = restart.next();
        QVERIFY(restart.finish());
        const qint64 written = session.editIndex(session.lastWritten);
        if (!session.lastWritten.isEmpty())
            QVERIFY2(written >= 0, "a copy of a document the session never had");
        if (said == "none") {
            QVERIFY2(session.lastWritten.isEmpty(), "the last copy was not offered");
            return;
        }
        QCOMPARE(said, "saved " + QFile::encodeName(ofAFile ? userFile : saveAs));
        const qint64 restored = session.editIndex(hashOf(ofAFile ? userFile : saveAs));
        QVERIFY2(restored >= 0, "restored a document the session never had");
        // The last copy written, or one written after it that the kill did not let it tell.
        QVERIFY(restored >= written);
        // If edit 4 of the list was restored, edit 5 is the oldest one lost, and it may be at most
        // 10000 ms old at the kill. When the last edit came back nothing was lost, and there is no
        // time to check.
        if (restored + 1 < session.editTimes.size())
            QVERIFY(session.killedAt - session.editTimes[restored + 1] <= 10000);
        QCOMPARE(restart.next(), QByteArray("left 0"));
    }

    void normalExitLeavesNoCopy()
    {
        Session session(m_dir.filePath("state"));
        session.start(
            {QStringLiteral("edit"), QStringLiteral("Cessna"), QStringLiteral("20"), QStringLiteral("3")});
        // A copy is known to exist at this point, so the empty listing below means that exit
        // removed it.
        QVERIFY(session.untilLastEditWritten());
        session.write("exit\n");
        QVERIFY(session.until("exited"));
        QVERIFY(session.finish());
        QCOMPARE(QDir(m_dir.filePath("state/tallyrun-editor/recovery"))
                     .entryList({QStringLiteral("*.xml"), QStringLiteral("*.json")}, QDir::Files),
                 QStringList());
    }

    void twoEditorsEachRecoverTheirOwn()
    {
        Session first(m_dir.filePath("state"));
        Session second(m_dir.filePath("state"));
        first.start(
            {QStringLiteral("edit"), QStringLiteral("First"), QStringLiteral("10"), QStringLiteral("3")});
        second.start(
            {QStringLiteral("edit"), QStringLiteral("Second"), QStringLiteral("10"), QStringLiteral("3")});
        QVERIFY(first.untilLastEditWritten());
        QVERIFY(second.untilLastEditWritten());

        // While both run, neither copy is a leftover.
        {
            Session third(m_dir.filePath("state"));
            third.start({QStringLiteral("restore"), m_dir.filePath("none.xml")});
            QCOMPARE(third.next(), QByteArray("none"));
            QVERIFY(third.finish());
        }
        Session* sessions[] = {&first, &second};
        // In the first turn the second editor still runs, so its copy must not be offered in place
        // of the first one's. In the second turn only the second editor's copy may be left to
        // restore.
        for (Session* session : sessions) {
            session->kill();
            Session restart(m_dir.filePath("state"));
            const QString saveAs = m_dir.filePath("restored.xml");
            // Otherwise the file from the turn before could pass for a fresh one.
            QFile::remove(saveAs);
            restart.start({QStringLiteral("restore"), saveAs});
            QCOMPARE(restart.next(), "saved " + QFile::encodeName(saveAs));
            QVERIFY(restart.finish());
            QCOMPARE(hashOf(saveAs), session->edits.last());
        }
    }

    // The program itself: an imported file is a document with unsaved changes from the start.
    void editorKeepsACopyUnlessToldNot_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<bool>("kept");
        QTest::newRow("by default") << QStringList() << true;
        QTest::newRow("--no-recovery") << QStringList{QStringLiteral("--no-recovery")} << false;
    }
    void editorKeepsACopyUnlessToldNot()
    {
        QFETCH(QStringList, options);
        QFETCH(bool, kept);
        const QString lcr = m_dir.filePath("c172.txt");
        {
            QFile file(lcr);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("A:Cessna 172\r\nL:Before Start\r\nC:Fuel\r\nR:ON\r\n");
        }
        const QString folder = m_dir.filePath("state/tallyrun-editor/recovery");
        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_STATE_HOME"), m_dir.filePath("state"));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath("config"));
        editor.setProcessEnvironment(environment);
        editor.start(QStringLiteral(TALLYRUN_EDITOR), options + QStringList{lcr});
        QVERIFY(editor.waitForStarted());
        const auto copies = [&] { return QDir(folder).entryList({QStringLiteral("*.xml")}, QDir::Files); };
        QElapsedTimer waited;
        waited.start();
        // With a copy expected the loop ends as soon as one appears, within 11 s. With
        // --no-recovery the full 3 s pass, since absence can only be shown by waiting.
        while (copies().isEmpty() && waited.elapsed() < (kept ? 11000 : 3000))
            QTest::qWait(100);
        // Listed before the kill, and the same list gives the name of the file read below.
        const QStringList found = copies();
        editor.kill();
        editor.waitForFinished();
        QCOMPARE(found.size(), kept ? 1 : 0);
        if (kept) {
            QFile copy(folder + u'/' + found.first());
            QVERIFY(copy.open(QIODevice::ReadOnly));
            QVERIFY(copy.readAll().contains("<Aircraft name=\"Cessna 172\""));
        }
    }

private:
    QTemporaryDir m_dir;
};

// No GUI application is needed here, because the windows belong to the child processes.
QTEST_GUILESS_MAIN(TestCrashRecovery)
#include "tst_crashrecovery.moc"
