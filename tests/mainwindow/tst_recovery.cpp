/*
 * Checks the recovery copies an editor keeps of unsaved work: when they are written, when they go,
 * and how those left by an ended process are offered again. RecoveringEditor joins a
 * RecoveryStore, an Editor and the RecoveryKeeper between them; a test edits the document, calls
 * settle to let the copy reach the disk, then looks at the folder. Leftovers are made by a second
 * RecoveryStore that bears the identity of an ended process. Prompts are answered by the editor's
 * responder and must be queued before the step that raises them.
 */
#include "mainwindow/MainForm.h"
#include "mainwindow/RecoveryKeeper.h"
#include "model/AppIdentity.h"
#include "session/RecoveryStore.h"
#include "support/Editor.h"
#include "support/EndedProcess.h"
#include "support/FileDialogs.h"
#include "support/SmallDisk.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString appTitle = QString::fromLatin1(AppIdentity::title);

// A file that cannot be opened gives a marker text, not empty bytes, so that it can't pass for an
// empty file in a comparison.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// What a recovery copy of the document should hold at this moment. It is worked out from the live
// document, so call it after the edit whose copy is to be checked.
QByteArray fileBytes(const ChecklistDocument& document)
{
    return RecoveryStore::copyBytes(document.checklists(), document.aircraft(), document.prologue(), nullptr);
}

// Presses the button of that caption on the recovery prompt, after checking what it tells.
void answerRecovery(ScriptedResponder& responder, const QString& caption, const QString& names)
{
    // Copies caption and names, because the handler runs when the prompt opens, after
    // answerRecovery has returned.
    responder.expect(QStringLiteral("recovery prompt"), [=](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        QVERIFY(box);
        QCOMPARE(box->objectName(), QStringLiteral("recoveryPrompt"));
        QVERIFY2(box->text().startsWith(names), qPrintable(box->text()));
        for (QAbstractButton* button : box->buttons())
            if (button->text().remove(u'&') == caption) {
                // The "&" that marks the shortcut key is removed from the caption first, so
                // callers pass "Restore" and not its mnemonic form.
                button->click();
                return;
            }
        // The dialog is closed before QFAIL, which returns from the handler at once; the other way
        // round the prompt would stay open and the test would hang in it.
        dialog.reject();
        QFAIL(qPrintable(QStringLiteral("no button ") + caption));
    });
}

// An editor with recovery, its copies in a folder of the test's own and written at once.
struct RecoveringEditor
{
    // The order of this list doesn't matter: members are built in the order they are declared, so
    // store and editor exist before keeper is bound.
    explicit RecoveringEditor(const QString& folder)
        : store(folder), keeper(editor.form.keepRecoveryCopies(store))
    {
        // The first delay is the pause after an edit, the second the longest an unwritten edit may
        // wait. With both at 0 a copy is written as soon as the event loop runs.
        keeper.setDelays(0, 0);
        keeper.setApplicationFolder(QStringLiteral(TALLYRUN_DATA_DIR));
        editor.form.fileActions().setApplicationFolder(QStringLiteral(TALLYRUN_DATA_DIR));
    }
    // Lets the timers fire and the writes end.
    bool settle()
    {
        // The spy is made after the edit it waits for. That works because the write is started by
        // a timer, which can't fire before wait runs the event loop. The signal is also expected
        // when a write fails: unwritableFolderIsToldOnce calls settle with a folder that takes no
        // files.
        QSignalSpy written(&keeper, &RecoveryKeeper::copyWritten);
        if (!written.wait(5000))
            return false;
        keeper.waitForWrites();
        return true;
    }
    // Each copy is a pair, an .xml file and a .json file, so one copy counts as 2 here and none as
    // 0.
    QStringList files() const
    {
        return QDir(store.folder())
            .entryList({QStringLiteral("*.xml"), QStringLiteral("*.json")}, QDir::Files);
    }

    // The store outlives the window, whose keeper writes to it until the window goes.
    RecoveryStore store;
    // Has to stand before keeper, a reference to what editor.form.keepRecoveryCopies returns.
    Editor editor;
    RecoveryKeeper& keeper;
};

} // namespace

class TestRecovery : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // Just the path is set. Apart from the temporary folder itself, no part of it is made
        // here, so a test starts with no recovery folder at all.
        m_folder = m_dir.path() + QStringLiteral("/state/tallyrun-editor/recovery");
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        QVERIFY(QFile::copy(QStringLiteral(TALLYRUN_DATA_DIR "/Checklist13.dtd"),
                            m_dir.filePath("Checklist13.dtd")));
    }

    void copyHoldsTheLastChange()
    {
        RecoveringEditor session(m_folder);
        session.editor.newDocument(QStringLiteral("Cessna 172"));
        QVERIFY(session.settle());
        QVERIFY(!session.keeper.copyId().isEmpty());
        const QString copy = m_folder + u'/' + session.keeper.copyId() + QStringLiteral(".xml");
        QCOMPARE(contents(copy), fileBytes(session.editor.form.document()));

        QVERIFY(session.editor.form.document().renameAircraft(QStringLiteral("Piper J-3")));
        QVERIFY(session.settle());
        // The path in copy was built before the rename, so this also shows that the same file is
        // rewritten and no second one is started.
        QCOMPARE(contents(copy), fileBytes(session.editor.form.document()));
        // Guards the comparison above: the new name must really be in the bytes, not merely be
        // missing from both sides.
        QVERIFY(contents(copy).contains("Piper J-3"));
    }

    void aBurstOfEditsCostsOneWrite()
    {
        RecoveringEditor session(m_folder);
        // Replaces the zero delays of RecoveringEditor, under which edits could not gather into
        // one write.
        session.keeper.setDelays(200, 2000);
        session.editor.newDocument(QStringLiteral("Cessna 172"));
        QSignalSpy written(&session.keeper, &RecoveryKeeper::copyWritten);
        // The event loop does not run between these edits, so no timer can fire until the wait
        // below.
        for (int i = 0; i < 5; ++i)
            session.editor.form.document().renameAircraft(QStringLiteral("Name %1").arg(i));
        QVERIFY(written.wait(5000));
        // Twice the 200 ms pause: a second write for the same burst would turn up in this time.
        QTest::qWait(400);
        QCOMPARE(written.size(), 1);
        // Edits that never pause are still written by the deadline.
        session.keeper.setDelays(300, 600);
        // The spy still holds the write of the first half; without clearing it the loop below
        // would end before its first edit.
        written.clear();
        QElapsedTimer editing;
        editing.start();
        // An edit every 50 ms leaves no pause of 300 ms, so the write has to come from the 600 ms
        // limit. The loop ends with the first write, or after 3 s if there is none.
        for (int i = 0; written.isEmpty() && editing.elapsed() < 3000; ++i) {
            session.editor.form.document().renameAircraft(QStringLiteral("Again %1").arg(i));
            QTest::qWait(50);
        }
        QCOMPARE(written.size(), 1);
        // Well above the 600 ms limit to allow for a slow machine, yet half of the 3 s at which
        // the loop gives up.
        QVERIFY(editing.elapsed() < 1500);
    }

    void noCopyIsLeftOnceTheDocumentGoes_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Save") << QStringLiteral("save");
        QTest::newRow("Close, No") << QStringLiteral("close");
        QTest::newRow("New, No") << QStringLiteral("new");
        QTest::newRow("Open, No") << QStringLiteral("open");
        QTest::newRow("Import, No") << QStringLiteral("import");
        QTest::newRow("Exit, No") << QStringLiteral("exit");
        QTest::newRow("Undo to the saved state") << QStringLiteral("undo");
    }
    // Starts each row with an unsaved document and its pair of files, ends that state in the way
    // the row names, and expects an empty folder. Rows that leave another unsaved document behind
    // also mark that one as saved, or its own copy would rightly remain.
    void noCopyIsLeftOnceTheDocumentGoes()
    {
        QFETCH(QString, how);
        const QString saved = m_dir.filePath("saved.xml");
        const QString lcr = m_dir.filePath("import.txt");
        {
            QFile file(lcr);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("A:Imported\r\nL:Before Start\r\nC:Fuel\r\nR:ON\r\n");
        }
        // Held by pointer so that the "exit" row can destroy the whole session before the folder
        // is looked at.
        auto session = std::make_unique<RecoveringEditor>(m_folder);
        Editor& editor = session->editor;
        editor.newDocument(QStringLiteral("Cessna 172"));
        QVERIFY(session->settle());
        QCOMPARE(session->files().size(), 2);

        // The title is read when answerNo is called, so it has to be called while the document
        // being left is still open, right before the command.
        const auto answerNo = [&] {
            editor.responder.expectMessage(
                editor.form.document().title() +
                    QStringLiteral(" has been updated. Do you want to save your work?"),
                QStringLiteral("Leaving ") + appTitle, QMessageBox::NoIcon,
                QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        };
        // Both rows save first; "undo" then changes the saved document again, to have a new copy
        // that must go.
        if (how == u"save" || how == u"undo") {
            editor.responder.expectDialog<QFileDialog>(
                [&](QFileDialog& dialog) { chooseFile(dialog, saved); });
            editor.form.fileActions().mnuSave_Click();
            QVERIFY(!editor.form.document().dirty());
            if (how == u"undo") {
                editor.context().apply(nullptr);
                editor.form.document().renameAircraft(QStringLiteral("Changed"));
                editor.context().markChanged();
                QVERIFY(session->settle());
                // Checked before the last step, since an empty folder at the end proves nothing
                // unless a copy had been there.
                QCOMPARE(session->files().size(), 2);
                // Marking the history as saved is the step after which the copy must be gone.
                editor.context().history().markSaved();
            }
        } else if (how == u"close") {
            answerNo();
            editor.action("mnuClose")->trigger();
        } else if (how == u"new") {
            answerNo();
            editor.newDocument(QStringLiteral("Second"), false);
            // The new document gets a copy of its own.
            QVERIFY(session->settle());
            // Still 2 files, not 4: the first document's pair went when the second one took its
            // place.
            QCOMPARE(session->files().size(), 2);
            QVERIFY(contents(m_folder + u'/' + session->keeper.copyId() + QStringLiteral(".xml"))
                        .contains("Second"));
            editor.context().history().markSaved();
        } else if (how == u"open") {
            // The file is written and closed before openFile, so that its bytes are on the disk
            // when the editor reads them.
            QFile file(saved);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(fileBytes(editor.form.document()));
            file.close();
            answerNo();
            editor.form.openFile(saved);
            QVERIFY(!editor.form.document().dirty());
        } else if (how == u"import") {
            answerNo();
            editor.form.openFile(lcr);
            QCOMPARE(editor.form.document().aircraft(), QStringLiteral("Imported"));
            // Imported work has not been saved as a checklist file, so it gets a copy too.
            QVERIFY(session->settle());
            editor.context().history().markSaved();
        } else if (how == u"exit") {
            answerNo();
            QVERIFY(editor.form.close());
            // The reference editor dangles from here on; nothing below may use it.
            session.reset();
        }
        // Lets outstanding work on the folder end before it is listed. After "exit" there is no
        // keeper left to wait for.
        if (session)
            session->keeper.waitForWrites();
        // Lists the folder directly, because session is null after "exit" and its files() can't be
        // called.
        QCOMPARE(QDir(m_folder).entryList({QStringLiteral("*.xml"), QStringLiteral("*.json")}, QDir::Files),
                 QStringList());
    }

    void restoreGivesTheDocumentAsItWas_data()
    {
        QTest::addColumn<bool>("untitled");
        QTest::addColumn<bool>("readOnly");
        QTest::newRow("of a file") << false << false;
        QTest::newRow("untitled") << true << false;
        QTest::newRow("of a file opened read-only") << false << true;
    }
    // Leaves a copy as a killed editor would, restores it in a new one and saves. The copy must
    // come back byte for byte with its title, file and read-only state, and must stay on the disk
    // until that save.
    void restoreGivesTheDocumentAsItWas()
    {
        QFETCH(bool, untitled);
        QFETCH(bool, readOnly);
        const QString original = m_dir.filePath("c172.xml");
        // Where Save goes: the file itself, or the one Save As is given.
        const QString target = readOnly ? m_dir.filePath("elsewhere.xml") : original;
        // Deliberately not a checklist: a restore that read the original instead of the copy could
        // not give the expected document, and one that wrote to it would be noticed.
        const QByteArray before = "<untouched/>\n";
        if (!untitled) {
            QFile file(original);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(before);
        }
        // What an editor that was killed left.
        QByteArray copyBytes;
        {
            Editor left;
            left.newDocument(QStringLiteral("Left Behind"));
            copyBytes = fileBytes(left.form.document());
            // The store is given the identity of a process that has ended, so what it writes
            // counts as left behind. A copy of a running process would not be offered.
            RecoveryStore crashed(m_folder, endedProcess());
            // write returns its error text, and an empty one means success. An untitled document
            // has no path, just the title it was shown under.
            QCOMPARE(crashed.write(crashed.newId(), copyBytes, untitled ? QString() : original,
                                   untitled ? QStringLiteral("Aircraft 7") : QStringLiteral("c172.xml"),
                                   QDateTime::currentDateTime(), readOnly),
                     QString());
        }

        RecoveringEditor session(m_folder);
        Editor& editor = session.editor;
        // The prompt names a file with its path in brackets, but an untitled document by its title
        // alone.
        answerRecovery(editor.responder, QStringLiteral("Restore"),
                       untitled ? QStringLiteral("Aircraft 7 had")
                                : QStringLiteral("c172.xml (%1) had").arg(original));
        session.keeper.offerLeftovers();
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(editor.form.document().isLoaded());
        // Restored work counts as unsaved, since no file of the user's holds it yet.
        QVERIFY(editor.form.document().dirty());
        QCOMPARE(editor.form.document().title(),
                 untitled ? QStringLiteral("Aircraft 7") : QStringLiteral("c172.xml"));
        QVERIFY(editor.form.windowTitle().contains(editor.form.document().title()));
        QCOMPARE(fileBytes(editor.form.document()), copyBytes);
        // Restoring touched no file of the user's.
        if (!untitled)
            QCOMPARE(contents(original), before);
        // The copy is kept, now as this editor's own, until the save.
        QCOMPARE(session.files().size(), 2);
        // Looks at the folder as yet another process would: the copy now belongs to a running
        // editor and must not be offered a second time.
        RecoveryStore another(m_folder, endedProcess());
        QVERIFY(another.leftovers().isEmpty());

        QCOMPARE(editor.form.document().isReadOnly(), readOnly);
        // Save asks for a name where the document has no file or may not write to it. In the plain
        // row no dialog is queued, so one that came up would fail the test.
        if (untitled || readOnly)
            editor.responder.expectDialog<QFileDialog>(
                [&](QFileDialog& dialog) { chooseFile(dialog, target); });
        editor.form.fileActions().mnuSave_Click();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(contents(target), copyBytes);
        if (readOnly)
            QCOMPARE(contents(original), before);
        session.keeper.waitForWrites();
        QCOMPARE(session.files(), QStringList());
    }

    void discardAndLater_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("filesLeft");
        QTest::newRow("Discard") << QStringLiteral("Discard") << 0;
        QTest::newRow("Later") << QStringLiteral("Later") << 2;
    }
    // An unreadable copy can only be thrown away or put off. Discard must remove both of its
    // files, Later must leave them for another time, and neither may load a document.
    void discardAndLater()
    {
        QFETCH(QString, answer);
        QFETCH(int, filesLeft);
        RecoveryStore crashed(m_folder, endedProcess());
        // "<broken" is no well-formed XML, so reading the copy must fail.
        QCOMPARE(crashed.write(crashed.newId(), "<broken", QString(), QStringLiteral("Aircraft 2"),
                               QDateTime::currentDateTime()),
                 QString());
        RecoveringEditor session(m_folder);
        // A copy that cannot be read offers no Restore.
        session.editor.responder.expect(QStringLiteral("recovery prompt"), [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            QVERIFY2(box->text().contains(
                         QStringLiteral("The copy cannot be restored. The copy cannot be read: ")),
                     qPrintable(box->text()));
            QStringList captions;
            for (QAbstractButton* button : box->buttons())
                captions.append(button->text());
            // The order of a message box's buttons depends on the platform, so the captions are
            // sorted before they are compared.
            captions.sort();
            QCOMPARE(captions, (QStringList{QStringLiteral("&Discard"), QStringLiteral("&Later")}));
            for (QAbstractButton* button : box->buttons())
                if (button->text().remove(u'&') == answer)
                    button->click();
        });
        session.keeper.offerLeftovers();
        QCOMPARE(session.editor.responder.pending(), 0);
        QVERIFY(!session.editor.form.document().isLoaded());
        QCOMPARE(session.files().size(), filesLeft);
    }

    // Writes a file, then leaves a newer copy that names it. offerLeftovers is not called here:
    // opening the file has to bring up the prompt by itself.
    void openingAFileOffersItsCopy()
    {
        const QString original = m_dir.filePath("c172.xml");
        Editor maker;
        maker.newDocument(QStringLiteral("On Disk"), false);
        // Taken before the rename below, so the file and the copy differ: "On Disk" in one,
        // "Changed Since" in the other.
        const QByteArray onDisk = fileBytes(maker.form.document());
        {
            QFile file(original);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(onDisk);
        }
        maker.form.document().renameAircraft(QStringLiteral("Changed Since"));
        RecoveryStore crashed(m_folder, endedProcess());
        QCOMPARE(crashed.write(crashed.newId(), fileBytes(maker.form.document()), original,
                               QStringLiteral("c172.xml"), QDateTime::currentDateTime()),
                 QString());

        RecoveringEditor session(m_folder);
        answerRecovery(session.editor.responder, QStringLiteral("Restore"), QStringLiteral("c172.xml ("));
        session.editor.form.openFile(original);
        // The prompt may come up after openFile has returned, so this runs the event loop until it
        // has been answered.
        QTRY_COMPARE(session.editor.responder.pending(), 0);
        QCOMPARE(session.editor.form.document().aircraft(), QStringLiteral("Changed Since"));
        QVERIFY(session.editor.form.document().dirty());
        QCOMPARE(session.editor.form.document().filePath(), original);
        // Restoring changed the open document alone; the file keeps its old bytes until a save.
        QCOMPARE(contents(original), onDisk);
    }

    void unwritableFolderIsToldOnce_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("a file where the folder belongs") << false;
        QTest::newRow("a full disk") << true;
    }
    void unwritableFolderIsToldOnce()
    {
        QFETCH(bool, fullDisk);
        // Declared before session and so destroyed after it: the small disk outlasts the editor
        // that writes to it.
        std::unique_ptr<SmallDisk> disk;
        if (fullDisk) {
            // The folder has to exist before the small disk can be mounted on it.
            QVERIFY(QDir().mkpath(m_folder));
            disk = std::make_unique<SmallDisk>(m_folder);
            // Where such a disk can't be mounted, the row is skipped with the reason instead of
            // failing.
            if (!disk->mounted())
                QSKIP(qPrintable(disk->error()));
            disk->fill();
        } else {
            // Where the folder belongs lies a file: nothing can be made there, whoever runs the test.
            QDir().mkpath(QFileInfo(QFileInfo(m_folder).path()).path());
            // For ".../state/tallyrun-editor/recovery" the line above makes ".../state", and this
            // creates a plain file called "tallyrun-editor" in it. Unlike a folder without write
            // permission, that stops even a privileged user.
            QFile blocker(QFileInfo(m_folder).path());
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        }
        RecoveringEditor session(m_folder);
        session.editor.newDocument(QStringLiteral("Cessna 172"));
        session.editor.responder.expect(QStringLiteral("recovery failure"), [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            QCOMPARE(box->icon(), QMessageBox::Warning);
            QVERIFY2(box->text().startsWith(
                         QStringLiteral("Recovery copies of the open document cannot be written to ") +
                         m_folder + QStringLiteral(": ")),
                     qPrintable(box->text()));
            dialog.accept();
        });
        QVERIFY(session.settle());
        QCOMPARE(session.editor.responder.pending(), 0);
        // Three more writes fail here. settle must still return true for each, so the keeper goes
        // on trying although it has already told the user.
        for (int i = 0; i < 3; ++i) {
            QVERIFY(session.editor.form.document().renameAircraft(QStringLiteral("Name %1").arg(i)));
            QVERIFY(session.settle());
        }
        // No second message: ScriptedResponder fails on any prompt nobody expects.
        QCOMPARE(session.editor.form.document().aircraft(), QStringLiteral("Name 2"));
        // A failed write must leave no half of a pair behind.
        QCOMPARE(QDir(m_folder).entryList({QStringLiteral("*.xml"), QStringLiteral("*.json")}, QDir::Files),
                 QStringList());
    }

private:
    // One folder for the whole class; init empties it before each test and each data row.
    QTemporaryDir m_dir;
    QString m_folder;
};

QTEST_MAIN(TestRecovery)
#include "tst_recovery.moc"
