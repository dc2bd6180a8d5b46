/*
 * Tests CommonDialog's open and save prompts against real Qt file dialogs. Each test scripts its
 * answers on a ScriptedResponder in the order the prompts should appear, calls ShowOpen or
 * ShowSave, and then checks the result, FileName, FileTitle or Flags. Where a test checks that
 * pending() is 0, it proves that each scripted prompt did appear. Steps that could block run under
 * a Watchdog, and main gives the program a home folder of its own before Qt starts.
 */
#include "support/FileDialogs.h"
#include "support/ScriptedResponder.h"
#include "support/TestFiles.h"
#include "ui/CommonDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// Descriptions and patterns alternate between the bars, so this string holds two filters.
const QString checklistFilter = QStringLiteral("All Files|*.*|Checklist Files|*.xml");

CommonDialog openSettings()
{
    CommonDialog cd;
    cd.DefaultExt = QStringLiteral(".xml");
    cd.Filter = checklistFilter;
    // Counted from 1, so 2 selects "Checklist Files", as the first test checks.
    cd.FilterIndex = 2;
    cd.Flags = CommonDialog::FileMustExist | CommonDialog::PathMustExist;
    return cd;
}

CommonDialog saveSettings(const QString& preset)
{
    CommonDialog cd = openSettings();
    // Replaces the open flags as a whole, so FileMustExist is gone and a new name can be saved.
    cd.Flags = CommonDialog::PathMustExist | CommonDialog::OverwritePrompt;
    cd.FileName = preset;
    return cd;
}

// One byte is enough, since the tests look at whether the file exists and not at its contents.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

// Ends the test program when a step has not returned in time: a dialog that hangs fails the
// test instead of holding it up for good.
class Watchdog
{
public:
    // The thread starts waiting at construction, so the limit covers everything up to the end of
    // the guard's scope.
    Watchdog(const QString& what, std::chrono::seconds limit)
        : m_what(what.toLocal8Bit()), m_thread([this, limit] {
              std::unique_lock lock(m_mutex);
              // The predicate makes the wait ignore spurious wake-ups, and returns at once if
              // m_done was set before the thread got here. The result is false only when the limit
              // passed with m_done still unset.
              if (!m_finished.wait_for(lock, limit, [this] { return m_done; })) {
                  std::fprintf(stderr, "FAIL!  : %s did not return within %lld s\n", m_what.constData(),
                               static_cast<long long>(limit.count()));
                  // Ends the process without unwinding or running destructors, since the main
                  // thread is stuck and could not take part in an orderly exit.
                  std::_Exit(EXIT_FAILURE);
              }
          })
    {
    }
    // m_done is set under the mutex, so the waiting thread cannot miss the change between testing
    // it and going to sleep. The join has to come last: destroying a thread that is still joinable
    // would terminate the program.
    ~Watchdog()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_done = true;
        }
        m_finished.notify_one();
        m_thread.join();
    }

private:
    QByteArray m_what;
    std::mutex m_mutex;
    std::condition_variable m_finished;
    bool m_done = false;
    // Declared last because members are initialised in this order: the running thread uses the
    // mutex, the condition and m_done, which must exist before it starts.
    std::thread m_thread;
};

// Lets the dialog list its folder and draw every row in both views, as it does for a user
// who looks at it, then cancels it.
void browseAndCancel(QFileDialog& dialog)
{
    for (QFileDialog::ViewMode mode : {QFileDialog::Detail, QFileDialog::List}) {
        dialog.setViewMode(mode);
        // Runs the event loop for a while, so that the folder's entries can arrive before the rows
        // are drawn.
        QTest::qWait(300);
        // The picture itself is not used; taking it forces the dialog to paint.
        dialog.grab();
    }
    dialog.reject();
}

// Types into the name box with the keyboard focus in it, as a user does: the list then picks
// what it finds for the text without the text being replaced by the pick.
void typeName(QFileDialog& dialog, const QString& text)
{
    // A widget has the keyboard focus only in the active window, so the window is activated and
    // waited for before the name box is given the focus.
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    // With the old text selected, the first key typed replaces it instead of adding to it.
    name->selectAll();
    QTest::keyClicks(name, text);
    // Checked before Return, so that a completion which altered the text shows up here and not as
    // a wrong file later.
    QCOMPARE(name->text(), text);
    QTest::keyClick(name, Qt::Key_Return);
}

// The settings folder the test program was started with (see main).
QString configFolder()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME");
}

} // namespace

class TestCommonDialog : public QObject
{
    Q_OBJECT
private slots:
    // The dialog is checked from inside the answer, while it is shown, and the values it leaves in
    // cd are checked after the call. The default extension is given as ".xml" but the dialog holds
    // it as "xml", without the dot.
    void openOffersTheChecklistFilterAndReadOnlyBox()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cessna 172.xml"));
        touch(path);
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
            QCOMPARE(dialog.nameFilters(), QStringList({"All Files (*)", "Checklist Files (*.xml)"}));
            QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Checklist Files (*.xml)"));
            QCOMPARE(dialog.defaultSuffix(), QStringLiteral("xml"));
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("readOnly"));
            // The box must start unticked, because openSettings does not set ReadOnly.
            QVERIFY(box && box->isVisibleTo(&dialog) && !box->isChecked());
            chooseFile(dialog, path, true);
        });
        CommonDialog cd = openSettings();
        QVERIFY(cd.ShowOpen(responder, nullptr));
        QCOMPARE(cd.FileName, path);
        QCOMPARE(cd.FileTitle, QStringLiteral("Cessna 172.xml"));
        QVERIFY(cd.Flags & CommonDialog::ReadOnly);

        // The read-only state is the box's, every time.
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path, false); });
        // The same cd still carries ReadOnly from the first call, so this shows that an unticked
        // box clears the flag and does not merely leave it alone.
        QVERIFY(cd.ShowOpen(responder, nullptr));
        QVERIFY(!(cd.Flags & CommonDialog::ReadOnly));
        QCOMPARE(responder.pending(), 0);
    }

    void cancelChangesNothing()
    {
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        // The preset's folder need not exist, as the dialog is cancelled and the name is only
        // compared with what was set.
        CommonDialog cd = saveSettings(QStringLiteral("/somewhere/Piper"));
        QVERIFY(!cd.ShowSave(responder, nullptr));
        QCOMPARE(cd.FileName, QStringLiteral("/somewhere/Piper"));
        QVERIFY(cd.FileTitle.isEmpty());
    }

    // The refusal is a round trip: the dialog is confirmed with the missing file, the message is
    // answered, and the dialog is shown again. Only the cancel in that second dialog makes
    // ShowOpen return false.
    void openInsistsOnAnExistingFile()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.xml"));
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, missing); });
        responder.expectMessage(missing + QStringLiteral("\nFile not found."), QStringLiteral("Open"),
                                QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        responder.expectDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        CommonDialog cd = openSettings();
        QVERIFY(!cd.ShowOpen(responder, nullptr));
        QCOMPARE(responder.pending(), 0);
    }

    void saveAppendsTheDefaultExtensionAndKeepsTheName()
    {
        QTemporaryDir dir;
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
            // The read-only box belongs to the open dialog only.
            QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("readOnly")));
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                     QStringLiteral("Mooney M20"));
            chooseFile(dialog, dir.filePath(QStringLiteral("Mooney M20")));
        });
        CommonDialog cd = saveSettings(QStringLiteral("Mooney M20"));
        QVERIFY(cd.ShowSave(responder, nullptr));
        // DefaultExt is added to a name typed without one: "Mooney M20" becomes "Mooney M20.xml"
        // in both FileName and FileTitle.
        QCOMPARE(cd.FileName, dir.filePath(QStringLiteral("Mooney M20.xml")));
        QCOMPARE(cd.FileTitle, QStringLiteral("Mooney M20.xml"));

        // The next use starts from the name the last one left.
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.selectedFiles().value(0), dir.filePath(QStringLiteral("Mooney M20.xml")));
            dialog.reject();
        });
        // The object is reused with the open flags, so the name left by a save is seen to carry
        // over into an open. The file was never written, but the dialog is cancelled before that
        // matters.
        cd.Flags = CommonDialog::FileMustExist | CommonDialog::PathMustExist;
        QVERIFY(!cd.ShowOpen(responder, nullptr));
    }

    void suggestedNameOpensInTheLastFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("first.xml"));
        touch(path);
        ScriptedResponder responder;
        CommonDialog cd = openSettings();
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path); });
        // This first open leaves the full path in cd, which is where the next dialog gets its
        // folder from.
        QVERIFY(cd.ShowOpen(responder, nullptr));

        // The suggestion has no folder of its own, and its slash must not be taken for a path
        // separator: the name box shows "UNKNOWN MAKE-MODEL".
        cd.FileName = QStringLiteral("UNKNOWN MAKE/MODEL");
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                     QStringLiteral("UNKNOWN MAKE-MODEL"));
            // Typed without a folder, so the expected path below also proves that the name is
            // resolved in the folder of the earlier file.
            chooseFile(dialog, QStringLiteral("UNKNOWN MAKE-MODEL"));
        });
        cd.Flags = CommonDialog::PathMustExist | CommonDialog::OverwritePrompt;
        QVERIFY(cd.ShowSave(responder, nullptr));
        QCOMPARE(cd.FileName, dir.filePath(QStringLiteral("UNKNOWN MAKE-MODEL.xml")));
        QCOMPARE(responder.pending(), 0);
    }

    void saveAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("Yes replaces") << int(QMessageBox::Yes) << true;
        QTest::newRow("No asks again") << int(QMessageBox::No) << false;
    }
    void saveAsksBeforeReplacing()
    {
        QFETCH(int, answer);
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Beech.xml"));
        touch(path);
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path); });
        responder.expectMessage(QStringLiteral("Beech.xml already exists.\nDo you want to replace it?"),
                                QStringLiteral("Save As"), QMessageBox::Warning,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::StandardButton(answer));
        // After No the file dialog comes back and needs an answer of its own; after Yes there is
        // no further prompt, and an extra answer would stay pending.
        if (!chosen)
            responder.expectDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        CommonDialog cd = saveSettings(QString());
        // chosen doubles as the expected result: Yes accepts the path, while No followed by a
        // cancel returns false.
        QCOMPARE(cd.ShowSave(responder, nullptr), chosen);
        QCOMPARE(responder.pending(), 0);
    }

    void saveInsistsOnAnExistingFolder()
    {
        QTemporaryDir dir;
        // The folder "gone" is never created, so the message names that folder and not the file.
        const QString path = dir.filePath(QStringLiteral("gone/Beech.xml"));
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path); });
        responder.expectMessage(
            dir.filePath(QStringLiteral("gone")) + QStringLiteral("\nThe folder does not exist."),
            QStringLiteral("Save As"), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        responder.expectDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        CommonDialog cd = saveSettings(QString());
        QVERIFY(!cd.ShowSave(responder, nullptr));
        QCOMPARE(responder.pending(), 0);
    }

    // Qt's dialog reads quotes in its name box as a list of names; a name with a double quote
    // is still the one name suggested or typed.
    void namesWithDoubleQuotesStayWhole_data()
    {
        QTest::addColumn<QString>("suggested");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("decoy"); // an existing file the list form of the name would pick
        // Read as a list, this name would yield Cub, and with the extension Cub.xml, which is the
        // decoy on disk.
        QTest::newRow("quoted word") << "Piper \"Cub\" Special"
                                     << "Piper \"Cub\" Special.xml"
                                     << "Cub.xml";
        // An unpaired quote, where the part after it would be taken for the name.
        QTest::newRow("inch mark") << "Cessna 12\" prop"
                                   << "Cessna 12\" prop.xml"
                                   << " prop.xml";
        QTest::newRow("whole name quoted") << "\"Bonanza\""
                                           << "\"Bonanza\".xml"
                                           << "Bonanza.xml";
        // Two rules meet here: the slash turns into a dash while the quotes stay.
        QTest::newRow("quote and slash") << "Piper \"PA-28/161\""
                                         << "Piper \"PA-28-161\".xml"
                                         << "PA-28-161.xml";
    }
    void namesWithDoubleQuotesStayWhole()
    {
        QFETCH(QString, suggested);
        QFETCH(QString, fileName);
        QFETCH(QString, decoy);
        QTemporaryDir dir;
        touch(dir.filePath(decoy));
        ScriptedResponder responder;
        // The first save only settles the folder, so that the suggestions below, which have none,
        // open in dir next to the decoy.
        CommonDialog cd = saveSettings(dir.filePath(QStringLiteral("first.xml")));
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, cd.FileName); });
        QVERIFY(cd.ShowSave(responder, nullptr));

        // The suggestion, confirmed as it stands.
        cd.FileName = suggested;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // suggested is copied because replace changes the string in place, and later steps
            // still need it as it was.
            QCOMPARE(name->text(), QString(suggested).replace(QLatin1Char('/'), QLatin1Char('-')));
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(name, Qt::Key_Return);
        });
        QVERIFY(cd.ShowSave(responder, nullptr));
        // A result that named the decoy, or had lost its quotes, would differ here.
        QCOMPARE(cd.FileName, dir.filePath(fileName));
        QCOMPARE(cd.FileTitle, fileName);

        // Typed as a full path, over an existing file: the question names the file replaced.
        touch(dir.filePath(fileName));
        // ShowSave only picks a name and writes nothing, so the file has to be created for the
        // replace question to appear.
        responder.expectDialog<QFileDialog>(
            [&](QFileDialog& dialog) { typeName(dialog, dir.filePath(fileName)); });
        responder.expectMessage(fileName + QStringLiteral(" already exists.\nDo you want to replace it?"),
                                QStringLiteral("Save As"), QMessageBox::Warning,
                                QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        // Sets the bare suggestion again, so that the full path checked below can come only from
        // what was typed.
        cd.FileName = suggested;
        QVERIFY(cd.ShowSave(responder, nullptr));
        QCOMPARE(cd.FileName, dir.filePath(fileName));

        // Picked from the list in the Open dialog.
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
            // Looks the name up afresh at each call, because the folder is listed in the
            // background and the row may not be there yet.
            const auto listed = [&] {
                return list->model()->match(list->model()->index(0, 0, list->rootIndex()), Qt::DisplayRole,
                                            fileName, 1, Qt::MatchExactly);
            };
            QTRY_COMPARE(listed().size(), 1);
            const QModelIndexList found = listed();
            // Making the row current and selected is what fills the name box; the check after it
            // shows that the name arrives whole, with no quotes added around it.
            list->selectionModel()->setCurrentIndex(found.constFirst(), QItemSelectionModel::ClearAndSelect);
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), fileName);
            dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))
                ->button(QDialogButtonBox::Open)
                ->click();
        });
        // Switches the same object from saving to opening, with the file created above as the one
        // to pick.
        cd.Flags = CommonDialog::FileMustExist | CommonDialog::PathMustExist;
        QVERIFY(cd.ShowOpen(responder, nullptr));
        QCOMPARE(cd.FileName, dir.filePath(fileName));
        QCOMPARE(responder.pending(), 0);
    }

    void openRefusesWhatIsNotARegularFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.xml"
                                 << "File not found.";
        QTest::newRow("dangling link") << "dangling.xml"
                                       << "File not found.";
        QTest::newRow("FIFO") << "pipe.xml"
                              << "This is not a regular file.";
        QTest::newRow("device") << "zero-device.xml"
                                << "This is not a regular file.";
        QTest::newRow("link to a device") << "zero-link.xml"
                                          << "This is not a regular file.";
    }
    // The row's name decides what is put at path before the dialog opens: a FIFO, a device, a
    // link, or nothing for "missing.xml". The prompts then run as for a missing file, with the
    // row's reason in the message.
    void openRefusesWhatIsNotARegularFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const QByteArray encoded = QFile::encodeName(path);
        // Opening a FIFO for reading blocks until something writes to it, so a dialog that read
        // this file would hang.
        if (name == QLatin1String("pipe.xml"))
            QCOMPARE(mkfifo(encoded.constData(), 0600), 0);
        // Making a device file usually takes privileges, so a refusal skips the row instead of
        // failing it.
        if (name == QLatin1String("zero-device.xml") &&
            mknod(encoded.constData(), S_IFCHR | 0600, makedev(1, 5)) != 0)
            QSKIP("device files cannot be made here");
        if (name == QLatin1String("zero-link.xml"))
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        // The link's target is never created, so the link exists as an entry but leads to no file,
        // and the reason is the one for a missing file.
        if (name == QLatin1String("dangling.xml"))
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.xml")), path));
        // Declared after dir, so it is destroyed first and the time taken to remove the folder
        // does not count.
        const Watchdog watchdog(QStringLiteral("the Open dialog beside a ") + name, std::chrono::seconds(20));
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path); });
        responder.expectMessage(path + QLatin1Char('\n') + reason, QStringLiteral("Open"),
                                QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        // The second dialog is browsed in both views and not just cancelled, so that listing and
        // painting fall under the time limit too.
        responder.expectDialog<QFileDialog>([](QFileDialog& dialog) { browseAndCancel(dialog); });
        CommonDialog cd = openSettings();
        QVERIFY(!cd.ShowOpen(responder, nullptr));
        QCOMPARE(responder.pending(), 0);
    }

    // Qt's file dialog tells a file's type by reading it; in these folders that read blocks.
    void noFolderHangsTheDialog_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("/proc") << "/proc";
        QTest::newRow("/dev") << "/dev";
    }
    void noFolderHangsTheDialog()
    {
        QFETCH(QString, folder);
        const Watchdog watchdog(QStringLiteral("the file dialog in ") + folder, std::chrono::seconds(20));
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.directory().absolutePath(), folder);
            browseAndCancel(dialog);
        });
        CommonDialog cd = openSettings();
        // The file need not exist: its path only makes the dialog start in the folder under test.
        cd.FileName = folder + QStringLiteral("/none.xml");
        QVERIFY(!cd.ShowOpen(responder, nullptr));
        QCOMPARE(responder.pending(), 0);
    }

    // Qt's file dialog keeps its folder, history and layout in the user's settings; the editor
    // neither writes them nor starts from what another program left there.
    void keepsNoSettings()
    {
        // Without a settings folder of its own the next line would write to "/QtProject.conf".
        QVERIFY(!configFolder().isEmpty());
        // Plants settings as another Qt program would leave them, pointing at /proc, so that a
        // dialog which reads them gives itself away by its history.
        testfiles::writeBytes(configFolder() + QStringLiteral("/QtProject.conf"),
                              "[FileDialog]\nlastVisited=file:///proc\nhistory=file:///proc\n");
        // Taken after the planted file is written, so that file is part of the expected state and
        // a change to it is noticed as well.
        const QMap<QString, QByteArray> before = testfiles::snapshot(QDir::homePath());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cessna.xml"));
        touch(path);
        {
            const Watchdog watchdog(QStringLiteral("the file dialog"), std::chrono::seconds(20));
            ScriptedResponder responder;
            responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
                QVERIFY(!dialog.history().contains(QStringLiteral("/proc")));
                chooseFile(dialog, path);
            });
            CommonDialog cd = openSettings();
            cd.FileName = path;
            QVERIFY(cd.ShowOpen(responder, nullptr));
            QCOMPARE(responder.pending(), 0);
        }
        // Compared after the block has ended, so anything written while its objects are destroyed
        // would count too.
        QCOMPARE(testfiles::snapshot(QDir::homePath()), before);
    }

    void filtersTranslate_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("nameFilters");
        // The pattern for all files is shortened, so "*.*" also covers names without a dot once it
        // is "*".
        QTest::newRow("lcr") << "All Files|*.*|LCR Checklist Files|*.txt"
                             << QStringList{"All Files (*)", "LCR Checklist Files (*.txt)"};
        // Several patterns are parted by semicolons in the input and by spaces in Qt's form.
        QTest::newRow("several patterns") << "Text|*.txt;*.lcr" << QStringList{"Text (*.txt *.lcr)"};
        // The last description has no pattern to go with it and is dropped, leaving one filter
        // from three parts.
        QTest::newRow("dangling description") << "All Files|*.*|Odd" << QStringList{"All Files (*)"};
    }
    void filtersTranslate()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, nameFilters);
        QCOMPARE(CommonDialog::nameFilters(filter), nameFilters);
    }
};

// The dialogs run with a home and a settings folder of their own, set before Qt reads them.
int main(int argc, char** argv)
{
    // Declared before the application object, so the folder outlasts it and is removed last.
    QTemporaryDir home;
    // The .config folder is made up front, since keepsNoSettings writes a file straight into it.
    if (!home.isValid() || !QDir(home.path()).mkpath(QStringLiteral(".config")))
        return EXIT_FAILURE;
    qputenv("HOME", QFile::encodeName(home.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(QStringLiteral(".config"))));
    QApplication app(argc, argv);
    TestCommonDialog test;
    // The number of failed tests becomes the exit code, so 0 means that none failed.
    return QTest::qExec(&test, argc, argv);
}
#include "tst_commondialog.moc"
