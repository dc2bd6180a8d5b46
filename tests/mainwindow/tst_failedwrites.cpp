// Save, Save As and Export against folders that vanish, targets that turn out to be folders and
// full disks: each must say why in a message box and leave every file and the editor's state
// as they were.

#include "support/Editor.h"
#include "support/FileDialogs.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

namespace {

const QByteArray piperFile = R"(<?xml version="1.0"?>
<!DOCTYPE Aircraft SYSTEM "Checklist13.dtd">
<Aircraft name="Piper J-3" version="1.3"><Checklist name="Preflight" version="1.3"><CheckItem version="1.3"><Challenge>Fuel</Challenge><Response>ON</Response><Notes>Both tanks</Notes></CheckItem></Checklist></Aircraft>
)";
// What the file being replaced held before; its bytes must survive every failure.
const QByteArray previousTarget = "the file the user chose to replace\r\n";

enum class Command { Save, SaveAs, Export };
enum class Failure { FolderRemoved, TargetIsFolder, DiskFull };

using testfiles::readBytes;
using testfiles::snapshot;
using testfiles::writeBytes;

// A tmpfs of 64 KiB on a folder, unmounted again when the guard goes.
class SmallDisk
{
public:
    explicit SmallDisk(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        if (::mount("tmpfs", m_folder.constData(), "tmpfs", 0, "size=64k,mode=0700") == 0)
            m_mounted = true;
        else
            m_error = QString::fromLocal8Bit(std::strerror(errno));
    }
    ~SmallDisk()
    {
        if (m_mounted && ::umount2(m_folder.constData(), MNT_DETACH) != 0)
            qWarning("cannot unmount %s: %s", m_folder.constData(), std::strerror(errno));
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const QString& error() const { return m_error; }

    // Takes every free block, so that the next write of any length fails.
    void fill() const
    {
        QFile filler(QFile::decodeName(m_folder) + QStringLiteral("/filler"));
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray block(4096, 'f');
        while (filler.write(block) > 0) {
        }
        for (int byte = 0; byte < 4096 && filler.write("f", 1) == 1; ++byte) {
        }
    }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_error;
};

// The editor's state a failed write must leave alone: for Save As that means put back.
QStringList stateOf(const Editor& editor)
{
    const DocumentState& state = editor.form.state();
    return {editor.form.windowTitle(), state.dirty ? "dirty" : "clean", state.documentPath,
            state.documentTitle, state.readOnly ? "read-only" : "read-write"};
}

} // namespace

class TestFailedWrites : public QObject
{
    Q_OBJECT
private slots:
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
        }
    }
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
        if (failure == Failure::DiskFull) {
            disk = std::make_unique<SmallDisk>(failing);
            if (!disk->mounted())
                QSKIP(qPrintable(QStringLiteral("a full disk needs a small tmpfs, and mounting one is not "
                                                "permitted here (%1); run the test as root to include it")
                                     .arg(disk->error())));
        }
        QVERIFY(QFile::copy(dtd, workspace.filePath(QStringLiteral("docs/Checklist13.dtd"))));
        const QString document = workspace.filePath(QStringLiteral("docs/Piper J-3.xml"));
        writeBytes(document, piperFile);
        const QString target =
            workspace.filePath(command == Command::Export ? "target/Cub.txt" : "target/Cub.xml");
        writeBytes(target, previousTarget);
        if (disk)
            disk->fill();

        Editor editor;
        editor.form.fileCommands().setApplicationFolder(workspace.filePath(QStringLiteral("app")));
        editor.responder.expectDialog<QFileDialog>(
            [=](QFileDialog& dialog) { chooseFile(dialog, document); });
        editor.action("mnuOpen")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        editor.form.state().dirty = true;
        const QStringList before = stateOf(editor);

        // The failure strikes after the last prompt, just before the editor writes.
        const QString written = command == Command::Save ? document : target;
        QMap<QString, QByteArray> files;
        const std::function<void()> strike = [&] {
            if (failure == Failure::FolderRemoved)
                QVERIFY(QDir().rename(failing, failing + QStringLiteral(" moved")));
            else if (failure == Failure::TargetIsFolder)
                QVERIFY(QFile::remove(written) && QDir().mkdir(written));
            files = snapshot(root.path());
        };
        if (command == Command::Save) {
            strike();
        } else {
            editor.responder.expectDialog<QFileDialog>(
                [=](QFileDialog& dialog) { chooseFile(dialog, target); });
            editor.responder.expect(QStringLiteral("the question whether to replace"), [&](QDialog& dialog) {
                auto* box = qobject_cast<QMessageBox*>(&dialog);
                QVERIFY(box);
                QCOMPARE(box->text(), QStringLiteral("Cub%1 already exists.\nDo you want to replace it?")
                                          .arg(QLatin1String(command == Command::Export ? ".txt" : ".xml")));
                box->button(QMessageBox::Yes)->click();
                strike();
            });
        }
        QString shown;
        editor.responder.expect(QStringLiteral("the failure"), [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            shown = box->text();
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

        QCOMPARE(editor.responder.pending(), 0);
        const QString start =
            QStringLiteral("The checklist could not be %1 to \"%2\": ")
                .arg(QLatin1String(command == Command::Export ? "exported" : "saved"), written);
        QVERIFY2(shown.startsWith(start), qPrintable(shown));
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        QCOMPARE(snapshot(root.path()), files);
        if (failure != Failure::TargetIsFolder) {
            const QString now = failure == Failure::FolderRemoved
                                    ? QString(written).replace(failing, failing + QStringLiteral(" moved"))
                                    : written;
            QCOMPARE(readBytes(now), command == Command::Save ? piperFile : previousTarget);
        }
        QCOMPARE(stateOf(editor), before);
    }
};

QTEST_MAIN(TestFailedWrites)
#include "tst_failedwrites.moc"
