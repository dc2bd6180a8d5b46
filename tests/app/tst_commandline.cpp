/*
 * Starts the editor as a separate process with various argument lists and checks its exit code,
 * stdout and stderr. The test rows feed one helper, which returns the collected result or, if the
 * process did not end normally, a result that cannot pass for an answer. Help and version requests
 * must exit with 0 and answer on stdout, while refused arguments must exit with a positive code,
 * leave stdout empty and end stderr with the reason. Nothing is shared between runs, so the rows
 * can run in any order.
 */
#include "model/AppIdentity.h"

#include <QProcess>
#include <QTest>

namespace {

// The default exit code of -1 marks a run that gave no usable answer. It fails both the check for
// 0 and the check for a positive code, so neither kind of test can pass by accident.
struct Run
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs the editor with no display to open a window on: an answer that needed one would fail.
Run runEditor(const QStringList& arguments)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TALLYRUN_EDITOR), arguments);
    // The limit is one minute, in milliseconds. A program that could not be started also ends up
    // here, because waitForFinished() then returns false as well.
    if (!process.waitForFinished(60000)) {
        process.kill();
        // Waits for the killed process to be gone before the QProcess object is destroyed, since
        // destroying it around a live process is an error in itself.
        process.waitForFinished();
        return {};
    }
    // After a crash the exit code has no meaning, so the default result is returned in its place.
    if (process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromLocal8Bit(process.readAllStandardOutput()),
            QString::fromLocal8Bit(process.readAllStandardError())};
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void help_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("-h") << QStringList{"-h"};
        QTest::newRow("with a file") << QStringList{"--help", "piper.xml"};
        // Qt's own options go to QApplication, which takes them before the editor reads the rest.
        QTest::newRow("after a Qt option") << QStringList{"-platform", "offscreen", "--help"};
    }
    void help()
    {
        QFETCH(QStringList, arguments);
        const Run run = runEditor(arguments);
        QCOMPARE(run.exitCode, 0);
        // The usage text has to be the very start of stdout, so a stray line printed ahead of it
        // fails the row.
        QVERIFY2(run.out.startsWith(QStringLiteral("Usage: ")), qPrintable(run.out));
        for (const char* part : {"[options] [FILE]", "--help", "--version", "File > Open",
                                 "File > Import LCR Format", "*.xml", "*.txt", "*.lcr"})
            QVERIFY2(run.out.contains(QLatin1String(part)), part);
        // In the row with a Qt option, this shows that "-platform" was not reported as an option
        // the editor does not know.
        QVERIFY2(!run.err.contains(QLatin1String("Unknown")), qPrintable(run.err));
    }

    void version_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("--version") << QStringList{"--version"};
        QTest::newRow("-v") << QStringList{"-v"};
        QTest::newRow("after a Qt option") << QStringList{"-platform", "offscreen", "--version"};
    }
    void version()
    {
        QFETCH(QStringList, arguments);
        const Run run = runEditor(arguments);
        QCOMPARE(run.exitCode, 0);
        // Compares the whole of stdout, so extra text or a missing newline fails too. A title T
        // with numbers 1, 2 and 3 would have to print "T 1.2.3" and a line break.
        QCOMPARE(run.out, QStringLiteral("%1 %2.%3.%4\n")
                              .arg(QLatin1String(AppIdentity::title))
                              .arg(AppIdentity::major)
                              .arg(AppIdentity::minor)
                              .arg(AppIdentity::revision));
    }

    // Refused with the reason on stderr, before any window.
    void wrongArguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
        QTest::newRow("unknown short option") << QStringList{"-x", "piper.xml"} << "Unknown option 'x'.";
        QTest::newRow("beside a Qt option")
            << QStringList{"-platform", "offscreen", "--bogus"} << "Unknown option 'bogus'.";
        QTest::newRow("two files") << QStringList{"a.xml", "b.xml"}
                                   << "Only one file can be opened at a time.";
        QTest::newRow("two files after a Qt option")
            << QStringList{"-platform", "offscreen", "a.xml", "b.xml"}
            << "Only one file can be opened at a time.";
    }
    void wrongArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        const Run run = runEditor(arguments);
        // Testing for above 0 rather than for not 0 keeps the -1 of a crashed or timed out run
        // from counting as a refusal.
        QVERIFY(run.exitCode > 0);
        QCOMPARE(run.out, QString());
        // After QApplication has started, Qt may have warned first.
        const QString message = QStringLiteral("tallyrun-editor: ") + reason +
                                QStringLiteral("\nTry 'tallyrun-editor --help' for more information.\n");
        QVERIFY2(run.err.endsWith(message), qPrintable(run.err));
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
