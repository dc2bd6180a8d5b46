/*
 * Drives the editor's list of recent files with real files in a temporary folder. Files are
 * opened, imported and saved through the main window, or put straight into a RecentFiles, and the
 * menu is then judged by its captions and by what triggering an entry does. Dialogs and messages
 * are answered by the editor's responder, so an expected one must be queued before the command
 * that raises it.
 */
#include "mainwindow/MainForm.h"
#include "mainwindow/RecentFilesMenu.h"
#include "model/AppIdentity.h"
#include "session/RecentFiles.h"
#include "support/Editor.h"
#include "support/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A small but valid document: one aircraft with one empty checklist. Its DOCTYPE names
// Checklist13.dtd, which init puts beside the files written from it.
const QByteArray checklistFile = R"(<?xml version="1.0"?>
<!DOCTYPE Aircraft SYSTEM "Checklist13.dtd">
<Aircraft name="Piper J-3" version="1.3"><Checklist name="Preflight" version="1.3"/></Aircraft>
)";

// The bytes are flushed when file goes out of scope. A failing QVERIFY leaves just this helper:
// the caller runs on, in a test already marked as failed.
void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Emits aboutToShow by hand, as opening the menu would, so that the entries are brought up to date
// without a popup. A separator reads as "-".
QStringList captions(QMenu* menu)
{
    QStringList list;
    emit menu->aboutToShow();
    for (QAction* action : menu->actions())
        list.append(action->isSeparator() ? QStringLiteral("-") : action->text());
    return list;
}

} // namespace

class TestOpenRecent : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        // The temporary folder keeps its path for the whole class, so it is emptied and made again
        // lest one test see another's files or settings.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        QVERIFY(QFile::copy(QStringLiteral(TALLYRUN_DATA_DIR "/Checklist13.dtd"),
                            m_dir.filePath("Checklist13.dtd")));
        // Has to come before a test builds its RecentFiles or editor, so that settings go under
        // the test's folder.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
    }

    void menuStandsAfterClose()
    {
        Editor editor;
        RecentFiles files;
        editor.form.listRecentFiles(files);
        QMenu* file = editor.form.menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile"));
        QStringList shown;
        for (QAction* action : file->actions())
            shown.append(action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(shown.mid(0, 5),
                 (QStringList{QStringLiteral("&New..."), QStringLiteral("&Open..."), QStringLiteral("&Close"),
                              QStringLiteral("Open &Recent"), QStringLiteral("-")}));
        QCOMPARE(shown.last(), QStringLiteral("E&xit"));
    }

    void opensSavesAndImportsAreListed()
    {
        const QString a = m_dir.filePath("a.xml");
        const QString b = m_dir.filePath("b.xml");
        const QString saved = m_dir.filePath("saved.xml");
        const QString lcr = m_dir.filePath("c.txt");
        write(a, checklistFile);
        write(b, checklistFile);
        write(lcr, "A:Imported\r\nL:Before Start\r\nC:Fuel\r\nR:ON\r\n");
        Editor editor;
        editor.form.fileActions().setApplicationFolder(QStringLiteral(TALLYRUN_DATA_DIR));
        RecentFiles files;
        RecentFilesMenu* recent = &editor.form.listRecentFiles(files);
        editor.form.openFile(a);
        editor.form.openFile(b);
        editor.form.openFile(lcr);
        // An imported document has no checklist file of its own yet, so Save asks for a name.
        editor.responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, saved); });
        editor.form.fileActions().mnuSave_Click();
        QCOMPARE(editor.responder.pending(), 0);
        // Newest first: saved, c.txt, b, a. That puts a at index 3, the entry triggered next.
        QCOMPARE(captions(recent->menu()),
                 (QStringList{QStringLiteral("&1 ") + saved, QStringLiteral("&2 ") + lcr,
                              QStringLiteral("&3 ") + b, QStringLiteral("&4 ") + a, QStringLiteral("-"),
                              QStringLiteral("&Clear List")}));

        // Chosen, an entry opens its file.
        recent->menu()->actions().at(3)->trigger();
        QCOMPARE(editor.form.document().filePath(), a);

        // A second window, as a later run, shows the same list.
        Editor second;
        RecentFiles secondFiles;
        RecentFilesMenu* secondRecent = &second.form.listRecentFiles(secondFiles);
        // Choosing a moved it from fourth place to first, and secondFiles finds that order though
        // it shares no object with files.
        QCOMPARE(captions(secondRecent->menu()).value(0), QStringLiteral("&1 ") + a);

        recent->menu()->findChild<QAction*>(QStringLiteral("mnuClearRecent"))->trigger();
        QCOMPARE(captions(recent->menu()), (QStringList{QStringLiteral("-"), QStringLiteral("&Clear List")}));
        QVERIFY(!recent->menu()->actions().last()->isEnabled());
        QVERIFY(!QFile::exists(m_dir.filePath("config/QtProject.conf")));
    }

    void aMissingFileIsDroppedWithAMessage()
    {
        const QString gone = m_dir.filePath("gone.xml");
        const QString kept = m_dir.filePath("kept.xml");
        write(kept, checklistFile);
        RecentFiles files;
        files.add(kept);
        // Added last, gone heads the list and so is entry 0 of the menu.
        files.add(gone);
        Editor editor;
        RecentFilesMenu* recent = &editor.form.listRecentFiles(files);
        editor.responder.expectMessage(
            QStringLiteral("\"%1\" no longer exists. It has been removed from the list of recent files.")
                .arg(gone),
            QString::fromLatin1(AppIdentity::title), QMessageBox::Information, QMessageBox::Ok,
            QMessageBox::Ok);
        // Called for its side effect: it fills the menu, so that entry 0 is there to trigger.
        captions(recent->menu());
        recent->menu()->actions().at(0)->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(!editor.form.document().isLoaded());
        QCOMPARE(files.files(), QStringList{kept});
    }

private:
    QTemporaryDir m_dir;
};

QTEST_MAIN(TestOpenRecent)
#include "tst_openrecent.moc"
