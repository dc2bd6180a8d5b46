/*
 * Tests the command line from two sides. The built editor is run as a separate process without a
 * display, and its exit code and both output streams are compared with what help, version and
 * refused arguments should give. The reading of the FILE argument is tested within this process by
 * calling fileArgument directly, from a temporary folder, because whether a file exists can decide
 * how a name with a colon is read.
 */
#include "app/FileArgument.h"
#include "model/AppIdentity.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The defaults stand for a run that hung or crashed: -1 fails both the test for 0 and the test for
// a positive exit code.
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
    // A copy of this process's environment, so the removals below reach only the editor. Variables
    // set with qputenv before the call are passed on.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QString());
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TALLYRUN_EDITOR), arguments);
    // An editor that opened a window would wait for the user without end; after 60 seconds it is
    // killed. The second wait lets the process end before its QProcess is destroyed.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    // After a crash the exit code means nothing, so the run is reported as failed.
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
        QVERIFY2(run.out.startsWith(QStringLiteral("Usage: ")), qPrintable(run.out));
        for (const char* part : {"[options] [FILE]", "--help", "--version", "File > Open",
                                 "File > Import LCR Format", "*.xml", "*.txt", "*.lcr", "file: URL"})
            QVERIFY2(run.out.contains(QLatin1String(part)), part);
        // An option taken by Qt must not also be reported as unknown by the editor.
        QVERIFY2(!run.err.contains(QLatin1String("Unknown")), qPrintable(run.err));
    }

    void helpNamesWhereTheEditorKeepsItsState()
    {
        // The variables are set in this process because runEditor hands its environment on. They
        // are put back before the first check, as a failing QCOMPARE returns at once and would
        // leave them changed for later tests.
        const QByteArray state = qgetenv("XDG_STATE_HOME");
        const QByteArray config = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_STATE_HOME", "/st");
        qputenv("XDG_CONFIG_HOME", "/cf");
        const Run run = runEditor({QStringLiteral("--help")});
        qputenv("XDG_STATE_HOME", state);
        qputenv("XDG_CONFIG_HOME", config);
        QCOMPARE(run.exitCode, 0);
        // The made-up folders /st and /cf show that the paths in the help text follow the
        // environment and are not fixed.
        for (const char* part :
             {"--no-recovery", "/st/tallyrun-editor/recovery", "/cf/tallyrun-editor/tallyrun-editor.conf"})
            QVERIFY2(run.out.contains(QLatin1String(part)), part);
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
        // The whole output is compared, so nothing may be printed beside the one line.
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
        // The reason names the option without its dashes, for long and short options alike.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << "Unknown option 'bogus'.";
        // A file name after the unknown option does not save the run.
        QTest::newRow("unknown short option") << QStringList{"-x", "piper.xml"} << "Unknown option 'x'.";
        QTest::newRow("beside a Qt option")
            << QStringList{"-platform", "offscreen", "--bogus"} << "Unknown option 'bogus'.";
        // Two files are refused even though each alone would be accepted.
        QTest::newRow("two files") << QStringList{"a.xml", "b.xml"}
                                   << "Only one file can be opened at a time.";
        QTest::newRow("two files after a Qt option")
            << QStringList{"-platform", "offscreen", "a.xml", "b.xml"}
            << "Only one file can be opened at a time.";
        QTest::newRow("web address")
            << QStringList{"http://example.com/C172.xml"}
            << "'http://example.com/C172.xml' is not a local file; only files and file: URLs can be opened.";
        QTest::newRow("remote address after a Qt option")
            << QStringList{"-platform", "offscreen", "sftp://pc2/home/u/C172.xml"}
            << "'sftp://pc2/home/u/C172.xml' is not a local file; only files and file: URLs can be opened.";
        // A file: URL with a foreign host gets a reason of its own, since its scheme is right and
        // only the computer is wrong.
        QTest::newRow("file URL of another computer") << QStringList{"file://pc2/home/u/C172.xml"}
                                                      << "'file://pc2/home/u/C172.xml' names a file on "
                                                         "another computer; only local files can be opened.";
    }
    void wrongArguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);
        const Run run = runEditor(arguments);
        // The test is for more than 0, not for other than 0, so that the -1 of a crashed or hung
        // run does not pass as a refusal.
        QVERIFY(run.exitCode > 0);
        QCOMPARE(run.out, QString());
        // After QApplication has started, Qt may have warned first.
        const QString message = QStringLiteral("tallyrun-editor: ") + reason +
                                QStringLiteral("\nTry 'tallyrun-editor --help' for more information.\n");
        QVERIFY2(run.err.endsWith(message), qPrintable(run.err));
    }

    // What FILE names: a path as it is, a local file: URL as its path; other addresses refused.
    void fileArgument_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("path"); // empty when refused
        QTest::newRow("absolute path") << "/home/u/C172.xml"
                                       << "/home/u/C172.xml";
        QTest::newRow("relative path") << "C172.xml"
                                       << "C172.xml";
        // No such file is created, yet the name is accepted: a single letter before the colon is
        // not taken for a URL scheme.
        QTest::newRow("drive-like name") << "C:C172.xml"
                                         << "C:C172.xml";
        QTest::newRow("file URL") << "file:///home/u/C172.xml"
                                  << "/home/u/C172.xml";
        // The path is decoded: %20 becomes a space, the UTF-8 bytes %C3%96 become one letter, and
        // %23 a '#' that does not start a fragment.
        QTest::newRow("escaped characters") << "file:///home/u/My%20Checklists/%C3%96l%2372.xml"
                                            << "/home/u/My Checklists/\u00d6l#72.xml";
        // A space that was not escaped is accepted as well.
        QTest::newRow("typed with a space") << "file:///home/u/My Checklists/C172.xml"
                                            << "/home/u/My Checklists/C172.xml";
        QTest::newRow("scheme in capitals") << "FILE:///home/u/C172.xml"
                                            << "/home/u/C172.xml";
        QTest::newRow("localhost") << "file://localhost/home/u/C172.xml"
                                   << "/home/u/C172.xml";
        QTest::newRow("no authority") << "file:/home/u/C172.xml"
                                      << "/home/u/C172.xml";
        // Differs from the next row only in that the test creates this file: an existing file wins
        // over reading "notes:" as a scheme.
        QTest::newRow("existing file with a colon") << "notes:v2.xml"
                                                    << "notes:v2.xml";
        QTest::newRow("missing file with a colon") << "missing:v2.xml" << QString();
        QTest::newRow("http") << "http://example.com/C172.xml" << QString();
        QTest::newRow("sftp") << "sftp://pc2/home/u/C172.xml" << QString();
        QTest::newRow("another computer") << "file://pc2/home/u/C172.xml" << QString();
        // A file: URL has to give an absolute path, unlike a plain file name.
        QTest::newRow("relative file URL") << "file:C172.xml" << QString();
        QTest::newRow("empty file URL") << "file://" << QString();
        // An escaped zero byte is refused, as no file name can contain one.
        QTest::newRow("NUL in the name") << "file:///home/u/C%00172.xml" << QString();
    }
    void fileArgument()
    {
        QFETCH(QString, argument);
        QFETCH(QString, path);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        // The file for the row "existing file with a colon"; it is present for the other rows too,
        // none of which names it.
        QFile existing(folder.filePath(QStringLiteral("notes:v2.xml")));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // Relative names are looked up in the current folder, so the test moves there for the one
        // call. It moves back before the comparisons, because a failing one returns at once and
        // the temporary folder is then deleted.
        const QString current = QDir::currentPath();
        QVERIFY(QDir::setCurrent(folder.path()));
        // The "::" is needed because the test method of the same name hides the function.
        const FileArgument file = ::fileArgument(argument);
        QVERIFY(QDir::setCurrent(current));
        QCOMPARE(file.path, path);
        // Exactly one of the two is filled: a path comes without an error, and a refusal without a
        // path.
        QCOMPARE(file.error.isEmpty(), !path.isEmpty());
        // The error must quote the argument as it was typed, not a decoded or shortened form.
        if (!file.error.isEmpty())
            QVERIFY2(file.error.contains(QLatin1Char('\'') + argument + QLatin1Char('\'')),
                     qPrintable(file.error));
    }
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
