// Save, Save As and Export against folders that vanish, targets that turn out to be folders, full
// disks, a disk that will not take the data and a file whose owner or mode cannot be kept: each
// must say why in a message box and leave every file and the editor's state as they were.

#include "support/Editor.h"
#include "support/FileDialogs.h"
#include "support/SmallDisk.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>

namespace {

// "Both tanks" is the text that the disk-filling case swaps for longNotes; the rest stays the same
// in every case.
const QByteArray piperFile = R"(<?xml version="1.0"?>
<!DOCTYPE Aircraft SYSTEM "Checklist13.dtd">
<Aircraft name="Piper J-3" version="1.3"><Checklist name="Preflight" version="1.3"><CheckItem version="1.3"><Challenge>Fuel</Challenge><Response>ON</Response><Notes>Both tanks</Notes></CheckItem></Checklist></Aircraft>
)";
// What the file being replaced held before; its bytes must survive every failure.
const QByteArray previousTarget = "the file the user chose to replace\r\n";

enum class Command { Save, SaveAs, Export };
// Notes long enough that the file outgrows the room left on a disk that fills during the write.
const QByteArray longNotes(20000, 'n');

// How the write is made to fail. The first two change the folder tree, the next two need a small
// disk mounted, and the others make system calls fail through InjectedFailure.
enum class Failure {
    FolderRemoved,
    TargetIsFolder,
    DiskFull,
    DiskFillsDuringWrite,
    SyncFailsIo,
    SyncFailsNoSpace,
    ModeNotKept,
    OwnerNotKept,
};

using testfiles::readBytes;
using testfiles::snapshot;
using testfiles::writeBytes;

// Makes every call of `calls` by this process fail with `error`, by strace, until the guard
// goes: the failure comes from the kernel's side, as a failing disk gives it.
class InjectedFailure
{
public:
    // `probe` makes one of the calls and returns its errno, or 0.
    InjectedFailure(const QString& calls, const QString& error, int expected,
                    const std::function<int()>& probe)
    {
        // The constructor does not fail the test itself. Each early return leaves active() false
        // and the cause in error(), which the caller turns into a skip.
        const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));
        if (strace.isEmpty()) {
            m_error = QStringLiteral("strace is not installed");
            return;
        }
        // Where Yama allows only a parent to trace, this lets the child do it.
        ::prctl(PR_SET_PTRACER, PR_SET_PTRACER_ANY, 0, 0, 0);
        m_strace.setProgram(strace);
        // With calls "fsync,fdatasync" and error "EIO" the rule reads
        // inject=fsync,fdatasync:error=EIO. -f covers the threads of this process too, and the
        // trace goes to /dev/null, so standard error holds only strace's own complaints.
        m_strace.setArguments({QStringLiteral("-f"), QStringLiteral("-qq"), QStringLiteral("-o"),
                               QStringLiteral("/dev/null"), QStringLiteral("-e"),
                               QStringLiteral("trace=") + calls, QStringLiteral("-e"),
                               QStringLiteral("inject=%1:error=%2").arg(calls, error), QStringLiteral("-p"),
                               QString::number(::getpid())});
        m_strace.start();
        if (!m_strace.waitForStarted()) {
            m_error = m_strace.errorString();
            return;
        }
        // Attached once the calls fail.
        for (int attempt = 0; attempt < 1000; ++attempt) {
            // strace gives no sign when it has attached, so the proof is a real call that fails as
            // ordered. Until then the probe succeeds and returns 0, which is not the expected
            // error.
            if (probe() == expected) {
                m_active = true;
                return;
            }
            // Serves as the pause between probes as well: 1000 attempts of 10 ms make the ten
            // seconds named below. If strace ends during it, it was refused, and what it printed
            // is the reason.
            if (m_strace.waitForFinished(10)) {
                m_error = QString::fromLocal8Bit(m_strace.readAllStandardError()).trimmed();
                return;
            }
        }
        m_error = QStringLiteral("strace did not attach within ten seconds");
    }
    ~InjectedFailure()
    {
        // Covers a strace that was never started and one that has already given up.
        if (m_strace.state() == QProcess::NotRunning)
            return;
        // strace lets go of the process on SIGTERM.
        m_strace.terminate();
        if (!m_strace.waitForFinished(10000))
            qWarning("strace did not stop");
    }
    InjectedFailure(const InjectedFailure&) = delete;
    InjectedFailure& operator=(const InjectedFailure&) = delete;

    bool active() const { return m_active; }
    const QString& error() const { return m_error; }

private:
    QProcess m_strace;
    bool m_active = false;
    QString m_error;
};

// The editor's state a failed write must leave alone: for Save As that means put back.
QStringList stateOf(const Editor& editor)
{
    // A list and not one string, so that a failed QCOMPARE names the entry that differs.
    const ChecklistDocument& document = editor.form.document();
    return {editor.form.windowTitle(), document.dirty() ? "dirty" : "clean", document.filePath(),
            document.title(), document.isReadOnly() ? "read-only" : "read-write"};
}

} // namespace

class TestFailedWrites : public QObject
{
    Q_OBJECT
private slots:
    // Crosses the three commands with the eight failures, 24 rows in all. The reason is only a
    // part of the message; the test builds the beginning from the command and the path.
    void failedWriteChangesNothing_data()
    {
        QTest::addColumn<Command>("command");
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("reason"); // what the message must give as the cause

        const struct
        {
            const char* name;
            Command command;
        } commands[] = {{"Save", Command::Save}, {"Save As", Command::SaveAs}, {"Export", Command::Export}};
        for (const auto& command : commands) {
            QTest::addRow("%s, folder removed", command.name)
                << command.command << Failure::FolderRemoved << "No such file or directory";
            QTest::addRow("%s, target is a folder", command.name)
                << command.command << Failure::TargetIsFolder << "refers to a directory";
            QTest::addRow("%s, disk full", command.name)
                << command.command << Failure::DiskFull << "No space left on device";
            QTest::addRow("%s, disk fills during the write", command.name)
                << command.command << Failure::DiskFillsDuringWrite << "No space left on device";
            QTest::addRow("%s, sync fails with an I/O error", command.name)
                << command.command << Failure::SyncFailsIo << "Input/output error";
            QTest::addRow("%s, sync finds the disk full", command.name)
                << command.command << Failure::SyncFailsNoSpace << "No space left on device";
            QTest::addRow("%s, mode cannot be kept", command.name)
                << command.command << Failure::ModeNotKept
                << "its permissions could not be kept (Operation not permitted)";
            QTest::addRow("%s, owner cannot be kept", command.name)
                << command.command << Failure::OwnerNotKept
                << "its owner and group could not be kept (Operation not permitted)";
        }
    }
    // Sets up the files and the failure, opens the document, queues the answers to the dialogs and
    // triggers the command. Then it compares the message, the files and the editor's state with
    // what was recorded just before the write.
    void failedWriteChangesNothing()
    {
        QFETCH(Command, command);
        QFETCH(Failure, failure);
        QFETCH(QString, reason);

        // The application folder holds the definition apart from the folders that fail.
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir workspace(root.path());
        for (const char* folder : {"app", "docs", "target"})
            QVERIFY(workspace.mkdir(QLatin1String(folder)));
        const QString dtd = QStringLiteral(TALLYRUN_DTD_PATH);
        QVERIFY(QFile::copy(dtd, workspace.filePath(QStringLiteral("app/Checklist13.dtd"))));

        // Save writes over the document's own file; Save As and Export replace a file the user
        // chose in another folder.
        const QString failing = workspace.filePath(command == Command::Save ? "docs" : "target");
        std::unique_ptr<SmallDisk> disk;
        if (failure == Failure::DiskFull || failure == Failure::DiskFillsDuringWrite) {
            // Comes before any file is put into the folder, since a mount hides what the folder
            // held already.
            disk = std::make_unique<SmallDisk>(failing);
            if (!disk->mounted())
                QSKIP(qPrintable(QStringLiteral("a full disk needs a small tmpfs, and mounting one is not "
                                                "permitted here (%1); run the test as root to include it")
                                     .arg(disk->error())));
        }
        QVERIFY(QFile::copy(dtd, workspace.filePath(QStringLiteral("docs/Checklist13.dtd"))));
        const QString document = workspace.filePath(QStringLiteral("docs/Piper J-3.xml"));
        // replace() works in place, so a copy is changed and the shared constant stays whole. The
        // 20000 bytes of notes do not fit into the 8192 left below, so the write starts and runs
        // out of room part way.
        const QByteArray documentBytes = failure == Failure::DiskFillsDuringWrite
                                             ? QByteArray(piperFile).replace("Both tanks", longNotes)
                                             : piperFile;
        writeBytes(document, documentBytes);
        const QString target =
            workspace.filePath(command == Command::Export ? "target/Cub.txt" : "target/Cub.xml");
        // Written for Save as well, where nothing should touch it; it is then one more file that
        // has to stay the same.
        writeBytes(target, previousTarget);
        // Only after the document and the target are in place, because they need room themselves.
        if (disk)
            disk->fill(failure == Failure::DiskFillsDuringWrite ? 8192 : 0);
        // The path the editor will write to, which its message must name.
        const QString written = command == Command::Save ? document : target;
        if (failure == Failure::OwnerNotKept) {
            if (::geteuid() != 0)
                QSKIP("only root may give the file to another user");
            // Gives the file an owner other than root, so keeping it takes a call that can be
            // refused. This has to precede the injection, which makes chown fail for the test too.
            QCOMPARE(::chown(QFile::encodeName(written).constData(), 65534, 65534), 0);
        }
        // Nothing before the write makes these calls, so they may fail from the start.
        QTemporaryFile scratch;
        // The probes work on this file, which lies outside the workspace and so does not enter the
        // snapshots. It has to be open for handle() to give a descriptor.
        QVERIFY(scratch.open());
        // The call is made while the argument is evaluated, so errno is read straight after it,
        // and only when the call failed.
        const auto errorOf = [](int result) { return result == 0 ? 0 : errno; };
        std::unique_ptr<InjectedFailure> injected;
        if (failure == Failure::SyncFailsIo || failure == Failure::SyncFailsNoSpace) {
            const bool io = failure == Failure::SyncFailsIo;
            // The error is given twice, as a name for strace and as a number for the probe. They
            // have to agree, or the probe would never see the error it waits for. Both sync calls
            // are listed, so either one fails.
            injected = std::make_unique<InjectedFailure>(
                QStringLiteral("fsync,fdatasync"), QLatin1String(io ? "EIO" : "ENOSPC"), io ? EIO : ENOSPC,
                [&] { return errorOf(::fdatasync(scratch.handle())); });
        } else if (failure == Failure::ModeNotKept) {
            injected = std::make_unique<InjectedFailure>(
                QStringLiteral("fchmod,fchmodat,chmod"), QStringLiteral("EPERM"), EPERM,
                [&] { return errorOf(::fchmod(scratch.handle(), 0600)); });
        } else if (failure == Failure::OwnerNotKept) {
            // An id of -1 leaves the owner or group as it is, so the probe changes nothing while
            // it still succeeds.
            injected = std::make_unique<InjectedFailure>(
                QStringLiteral("fchown,fchownat,chown,lchown"), QStringLiteral("EPERM"), EPERM,
                [&] { return errorOf(::fchown(scratch.handle(), uid_t(-1), gid_t(-1))); });
        }
        if (injected && !injected->active())
            QSKIP(qPrintable(
                QStringLiteral("the failure is injected by strace, which cannot trace this process "
                               "here (%1); run the test as root to include it")
                    .arg(injected->error())));

        Editor editor;
        editor.form.fileActions().setApplicationFolder(workspace.filePath(QStringLiteral("app")));
        // Answers are queued before the action is triggered, because the dialog runs inside
        // trigger(). A count of 0 pending afterwards shows that the dialog did come.
        editor.responder.expectDialog<QFileDialog>(
            [=](QFileDialog& dialog) { chooseFile(dialog, document); });
        editor.action("mnuOpen")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        // An unchanged document would not be written by Save, and the failure would never be met.
        // It also lets the last check see that the document is still dirty.
        editor.form.document().setDirty(true);
        const QStringList before = stateOf(editor);

        // The failure strikes after the last prompt, just before the editor writes.
        QMap<QString, QByteArray> files;
        // The snapshot is taken after the damage is done, so the comparison at the end covers only
        // what the editor did. It runs here for Save and inside the answer to the replace question
        // for the other commands.
        const std::function<void()> strike = [&] {
            if (failure == Failure::FolderRemoved)
                QVERIFY(QDir().rename(failing, failing + QStringLiteral(" moved")));
            else if (failure == Failure::TargetIsFolder)
                QVERIFY(QFile::remove(written) && QDir().mkdir(written));
            files = snapshot(root.path());
        };
        if (command == Command::Save) {
            // Save asks nothing on the way, so the last moment before its write is just before the
            // trigger.
            strike();
        } else {
            editor.responder.expectDialog<QFileDialog>(
                [=](QFileDialog& dialog) { chooseFile(dialog, target); });
            editor.responder.expect(QStringLiteral("the question whether to replace"), [&](QDialog& dialog) {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                QVERIFY(box);
                QCOMPARE(box->text(), QStringLiteral("Cub%1 already exists.\nDo you want to replace it?")
                                          .arg(QLatin1String(command == Command::Export ? ".txt" : ".xml")));
                // The editor goes on only when this handler has returned, so strike() still comes
                // before the write although it follows the click.
                box->button(QMessageBox::Yes)->click();
                strike();
            });
        }
        QString shown;
        editor.responder.expect(QStringLiteral("the failure"), [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            shown = box->text();
            // Export reports under the program's name, Save and Save As under their own title.
            QCOMPARE(box->windowTitle(),
                     QString::fromLatin1(command == Command::Export ? "Tallyrun Editor" : "Save Checklist"));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            box->button(QMessageBox::Ok)->click();
        });
        editor
            .action(command == Command::Save     ? "mnuSave"
                    : command == Command::SaveAs ? "mnuSaveAs"
                                                 : "mnuExport")
            ->trigger();

        // Ends the injection before the checks, so that they and the cleanup run with working
        // system calls.
        injected.reset();
        QCOMPARE(editor.responder.pending(), 0);
        const QString start =
            QStringLiteral("The checklist could not be %1 to \"%2\": ")
                .arg(QLatin1String(command == Command::Export ? "exported" : "saved"), written);
        QVERIFY2(shown.startsWith(start), qPrintable(shown));
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QCOMPARE(snapshot(root.path()), files);
        // In the folder case strike() has deleted the file, so there are no bytes to compare.
        if (failure != Failure::TargetIsFolder) {
            // The removed folder was only renamed, so its files can still be read:
            // "target/Cub.xml" is now found at "target moved/Cub.xml".
            const QString now = failure == Failure::FolderRemoved
                                    ? QString(written).replace(failing, failing + QStringLiteral(" moved"))
                                    : written;
            QCOMPARE(readBytes(now), command == Command::Save ? documentBytes : previousTarget);
        }
        QCOMPARE(stateOf(editor), before);
    }

    // An export never replaces the open document's own file, however the chosen path reaches it:
    // the window would go on showing the checklists as saved there.
    void exportRefusesTheDocumentsFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("opened"); // in the workspace
        QTest::addColumn<QString>("chosen");
        // Each export command with the title of the message box in which it refuses.
        const std::pair<const char*, const char*> commands[] = {{"mnuExport", "Tallyrun Editor"},
                                                                {"mnuExportPdf", "Export PDF"}};
        for (const auto& [command, title] : commands) {
            QTest::addRow("%s, the file itself", command) << command << title << "docs/Piper J-3.xml"
                                                          << "docs/Piper J-3.xml";
            QTest::addRow("%s, a link to it", command) << command << title << "docs/Piper J-3.xml"
                                                       << "target/link.xml";
            // The reverse of the row above: here the document is known by the link's path and the
            // real file is chosen.
            QTest::addRow("%s, the file opened through a link", command)
                << command << title << "target/link.xml"
                << "docs/Piper J-3.xml";
        }
    }
    void exportRefusesTheDocumentsFile()
    {
        QFETCH(QString, command);
        QFETCH(QString, title);
        QFETCH(QString, opened);
        QFETCH(QString, chosen);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QDir workspace(root.path());
        QVERIFY(workspace.mkdir(QStringLiteral("docs")) && workspace.mkdir(QStringLiteral("target")));
        // The definition goes beside both paths by which the document can be opened.
        for (const char* folder : {"docs", "target"})
            QVERIFY(
                QFile::copy(QStringLiteral(TALLYRUN_DTD_PATH),
                            workspace.filePath(QLatin1String(folder) + QStringLiteral("/Checklist13.dtd"))));
        const QString document = workspace.filePath(QStringLiteral("docs/Piper J-3.xml"));
        writeBytes(document, piperFile);
        QVERIFY(QFile::link(document, workspace.filePath(QStringLiteral("target/link.xml"))));

        Editor editor;
        editor.responder.expectDialog<QFileDialog>(
            [=](QFileDialog& dialog) { chooseFile(dialog, workspace.filePath(opened)); });
        editor.action("mnuOpen")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        // The document keeps the path as chosen, link or not. In the rows with a link, the two
        // paths therefore differ as text though they lead to one file.
        QCOMPARE(editor.form.document().filePath(), workspace.filePath(opened));
        const QStringList before = stateOf(editor);
        const auto files = snapshot(root.path());

        const QString path = workspace.filePath(chosen);
        editor.responder.expectDialog<QFileDialog>([=](QFileDialog& dialog) { chooseFile(dialog, path); });
        // The chosen path exists in every row, so the usual question comes first, and the refusal
        // has to follow even after a Yes.
        editor.responder.expect(QStringLiteral("the question whether to replace"), [](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            QVERIFY2(box->text().endsWith(QStringLiteral(" already exists.\nDo you want to replace it?")),
                     qPrintable(box->text()));
            box->button(QMessageBox::Yes)->click();
        });
        // The message names the path the user chose, which may be the link, and not the path the
        // document was opened by.
        editor.responder.expectMessage(
            QStringLiteral("\"%1\" is the open document's own file: exporting to it would replace the "
                           "checklists saved there. Choose another file.")
                .arg(path),
            title, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        editor.action(command.toLatin1().constData())->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(snapshot(root.path()), files);
        // Reads the real file, which a write through the link would have changed.
        QCOMPARE(readBytes(document), piperFile);
        QCOMPARE(stateOf(editor), before);
    }
};

// These tests show real dialogs and message boxes, so they need a full QApplication.
QTEST_MAIN(TestFailedWrites)
#include "tst_failedwrites.moc"
