/*
 * Runs the file commands, from New and Open to Save, Save As and Close, through a real main window
 * and checks the document, the title and the files on disk. Folder owns a temporary directory with
 * the definition in it, and Editor joins a window to the responder that answers its dialogs. A
 * test queues the expected dialogs in the order they will come, triggers the action and then
 * checks that none is pending, which shows that each one appeared. Undo and Redo are covered where
 * they decide whether there is anything to save.
 */
#include "editing/frmNew.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/RowList.h"
#include "model/Limits.h"
#include "support/Controls.h"
#include "support/FileDialogs.h"
#include "support/Lists.h"
#include "support/ScriptedResponder.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The tests count on this content: two checklists, the first with a plain item carrying notes and
// a link to the second, and an author in the prologue.
const QByteArray piperFile = R"(<?xml version="1.0"?>
<!DOCTYPE Aircraft SYSTEM "Checklist13.dtd">
<Aircraft name="Piper J-3" version="1.3"><Prologue version="1.3"><Author version="1.3"><Name>Ann</Name></Author></Prologue><Checklist name="Preflight" version="1.3"><CheckItem version="1.3"><Challenge>Fuel</Challenge><Response>ON</Response><Notes>Both tanks</Notes></CheckItem><CheckItem version="1.3"><Link>Takeoff</Link></CheckItem></Checklist><Checklist name="Takeoff" version="1.3"/></Aircraft>
)";

// A valid document with no checklist at all.
const QByteArray emptyFile = R"(<?xml version="1.0"?>
<!DOCTYPE Aircraft SYSTEM "Checklist13.dtd">
<Aircraft name="Nothing" version="1.3"/>
)";

// A missing file gives bytes that equal no fixture, so comparisons with it fail instead of passing
// on an empty array.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// A folder of checklist files with the document type definition beside them, which is also
// the application folder the editor saves from.
class Folder
{
public:
    Folder() { QFile::copy(QStringLiteral(TALLYRUN_DTD_PATH), path(QStringLiteral("Checklist13.dtd"))); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Replaces a file of that name if there is one, and returns the full path so that the call can
    // stand as the argument of open(). A failed write aborts the whole run, since later checks
    // would mean nothing.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path(name);
    }
    QString folder() const { return m_dir.path(); }

private:
    // The directory goes with this object, so tests declare the Folder before the Editor that
    // works in it.
    QTemporaryDir m_dir;
};

// One main window with scripted answers. The helpers named expect only queue an answer; open() and
// newDocument() also trigger the action.
class Editor
{
public:
    explicit Editor(const Folder& folder) : form(&responder)
    {
        // Saving looks for the definition here, so without this line it would depend on where the
        // test program lies.
        form.fileActions().setApplicationFolder(folder.folder());
        form.show();
    }

    void open(const QString& path, bool readOnly = false)
    {
        expectOpen(path, readOnly);
        action("mnuOpen")->trigger();
    }
    // Separate from open(), so that a test can queue other dialogs ahead of it, such as the
    // question whether to save.
    void expectOpen(const QString& path, bool readOnly = false)
    {
        // Captured by value, because the answer is given after this function has returned.
        responder.expectDialog<QFileDialog>([=](QFileDialog& dialog) { chooseFile(dialog, path, readOnly); });
    }
    void newDocument(const QString& aircraft)
    {
        responder.expectDialog<frmNew>([=](frmNew& dialog) {
            control<QLineEdit>(dialog, "aircraft")->setText(aircraft);
            control<QPushButton>(dialog, "OK")->click();
        });
        action("mnuNew")->trigger();
    }
    // The Save As dialog, checked for its preset name, answered with path.
    void expectSaveAs(const QString& presetName, const QString& path)
    {
        responder.expectDialog<QFileDialog>([=](QFileDialog& dialog) {
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
            // The name box is found by the object name it has in Qt's own file dialog, so a native
            // dialog would not do here.
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), presetName);
            chooseFile(dialog, path);
        });
    }
    // Checks the frame of the message and that it says something; the wording depends on the
    // cause, so it is left open.
    void expectSaveFailure()
    {
        responder.expect(QStringLiteral("save failure"), [](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Save Checklist"));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            QVERIFY(!box->text().isEmpty());
            box->button(QMessageBox::Ok)->click();
        });
    }
    QAction* action(const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }
    QString title() const { return form.windowTitle(); }

    // Declared before the form, which takes its address: it is built first and destroyed last.
    ScriptedResponder responder;
    MainForm form;
};

} // namespace

class TestFileCommands : public QObject
{
    Q_OBJECT
private slots:
    void openShowsTheFirstChecklist_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("title");
        QTest::newRow("read-write") << false << "Tallyrun Editor v1.0 - Piper J-3.xml";
        QTest::newRow("read-only") << true << "Tallyrun Editor v1.0 - Piper J-3.xml (Read-Only)";
    }
    void openShowsTheFirstChecklist()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, title);
        Folder folder;
        const QString path = folder.write(QStringLiteral("Piper J-3.xml"), piperFile);
        Editor editor(folder);
        editor.open(path, readOnly);

        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.title(), title);
        const ChecklistDocument& document = editor.form.document();
        QVERIFY(!document.dirty());
        QVERIFY(document.isLoaded());
        QCOMPARE(document.filePath(), path);
        QCOMPARE(document.isReadOnly(), readOnly);
        QCOMPARE(document.aircraft(), QStringLiteral("Piper J-3"));
        QCOMPARE(document.prologue().Author, QStringLiteral("Ann"));
        QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("Preflight"));
        // One more than the file's two checklists; the empty document below gives 1 in the same
        // way.
        QCOMPARE(editor.form.view().Checklists()->count(), 3);
        // A link has no challenge text of its own, so its row shows the name of the checklist it
        // leads to.
        QCOMPARE(editor.form.view().Challenges()->rowText(1), QStringLiteral("<link=\"Takeoff\">"));
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(0));
        QCOMPARE(editor.form.view().Notes()->text(), QStringLiteral("Both tanks"));
        // Read-only closes the direct way to the file, while Save As stays open as the way to keep
        // changes.
        QCOMPARE(editor.action("mnuSave")->isEnabled(), !readOnly);
        QVERIFY(editor.action("mnuSaveAs")->isEnabled());
    }

    void openOfAnEmptyDocument()
    {
        Folder folder;
        Editor editor(folder);
        editor.open(folder.write(QStringLiteral("empty.xml"), emptyFile));
        QCOMPARE(editor.form.view().Checklists()->count(), 1);
        // No checklist can be selected, which is told apart from the first entry by -1.
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(-1));
        QCOMPARE(rowCount(editor.form.view().Challenges()), 0);
        QVERIFY(editor.action("mnuOrganize")->isEnabled() == false);
    }

    void failedOpenChangesNothing()
    {
        Folder folder;
        // Without its closing tag the file is not well-formed, so loading fails in the parser.
        const QString broken =
            folder.write(QStringLiteral("broken.xml"), QByteArray(piperFile).replace("</Aircraft>", ""));
        Editor editor(folder);
        // A new document counts as changed from the start, so the Open below first asks whether to
        // save.
        editor.newDocument(QStringLiteral("Cessna"));
        // Answering No gives up the changes for the sake of the new file. When that file then
        // fails to load, the old document must still be there, changes included.
        editor.responder.expectMessage(
            QStringLiteral("Aircraft 1 has been updated. Do you want to save your work?"),
            QStringLiteral("Leaving Tallyrun Editor"), QMessageBox::NoIcon,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        editor.expectOpen(broken);
        editor.responder.expect(QStringLiteral("load failure"), [](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Load Checklist"));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            // Accepts any wording on the first line, followed by a second line such as "(Line = 3,
            // Position = 12)".
            QVERIFY2(QRegularExpression(QStringLiteral("^.+\\n\\(Line = \\d+, Position = \\d+\\)$"))
                         .match(box->text())
                         .hasMatch(),
                     qPrintable(box->text()));
            box->button(QMessageBox::Ok)->click();
        });
        editor.action("mnuOpen")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.title(), QStringLiteral("Tallyrun Editor v1.0 - Aircraft 1"));
        QVERIFY(editor.form.document().dirty());
        QCOMPARE(editor.form.document().aircraft(), QStringLiteral("Cessna"));
        // The checklists that a new document starts with, and the one extra entry, are still
        // listed.
        QCOMPARE(editor.form.view().Checklists()->count(), 10);
    }

    void saveOfAnUnchangedDocumentWritesNothing()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("Piper J-3.xml"), piperFile);
        Editor editor(folder);
        editor.open(path);
        editor.action("mnuSave")->trigger();
        // The one dialog shown is the file dialog of open(), so Save asked and reported nothing.
        QVERIFY(editor.responder.shown().size() == 1);
        QCOMPARE(contents(path), piperFile);
    }

    // A save does not end the history: Undo goes on back past it, which leaves the document
    // changed, and Redo back to the saved state leaves nothing to save. A new step made while
    // undone past the save leaves no way back to the saved state.
    void theHistoryGoesOnPastASave()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("Piper J-3.xml"), piperFile);
        Editor editor(folder);
        editor.open(path);
        editor.form.view().selectRow(DisplayRow(0));
        // Removes the first of two items, and the state saved next has one row.
        editor.form.findChild<QPushButton*>(QStringLiteral("remove"))->click();
        editor.action("mnuSave")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        const QByteArray saved = contents(path);
        QVERIFY(saved != piperFile);
        QVERIFY(!editor.form.document().dirty());

        // The menu text names the step made before the save, which shows that saving kept the
        // history.
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo Remove Check Item"));
        editor.action("mnuUndo")->trigger();
        QVERIFY(editor.form.document().dirty());
        QCOMPARE(editor.form.view().rowCount(), 2);
        editor.action("mnuRedo")->trigger();
        QVERIFY(!editor.form.document().dirty());

        // Goes back to two rows, removes the other one this time and undoes that. The rows are two
        // again as in the file first opened, but the file now holds one, and the step that led
        // there was dropped by the new removal. So the document stays dirty.
        editor.action("mnuUndo")->trigger();
        editor.form.view().selectRow(DisplayRow(1));
        editor.form.findChild<QPushButton*>(QStringLiteral("remove"))->click();
        editor.action("mnuUndo")->trigger();
        QCOMPARE(editor.form.view().rowCount(), 2);
        QVERIFY(editor.form.document().dirty());
        // Undo and Redo work on the document only; the file keeps what Save wrote.
        QCOMPARE(contents(path), saved);
    }

    void saveOfANewDocumentGoesThroughSaveAs()
    {
        Folder folder;
        Editor editor(folder);
        editor.newDocument(QStringLiteral("Mooney M20"));
        // The path is given without an extension, and the checks below expect the editor to have
        // added .xml.
        editor.expectSaveAs(QStringLiteral("Mooney M20"), folder.path(QStringLiteral("Mooney M20")));
        editor.action("mnuSave")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.title(), QStringLiteral("Tallyrun Editor v1.0 - Mooney M20.xml"));
        QVERIFY(!editor.form.document().dirty());
        QCOMPARE(editor.form.document().filePath(), folder.path(QStringLiteral("Mooney M20.xml")));
        QVERIFY(
            contents(folder.path(QStringLiteral("Mooney M20.xml"))).contains("<Checklist name=\"Run Up\""));

        // A later change saves straight to the same file.
        editor.form.document().setDirty(true);
        // With the old file gone, its return proves that Save wrote again, without a dialog since
        // none was queued. The document is marked as changed first because Save skips an unchanged
        // one.
        QFile::remove(folder.path(QStringLiteral("Mooney M20.xml")));
        editor.action("mnuSave")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(QFile::exists(folder.path(QStringLiteral("Mooney M20.xml"))));
        QVERIFY(!editor.form.document().dirty());
    }

    void saveOfAReadOnlyDocumentGoesThroughSaveAs()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("Piper J-3.xml"), piperFile);
        Editor editor(folder);
        editor.open(path, true);
        editor.form.document().setDirty(true);
        editor.expectSaveAs(QStringLiteral("Piper J-3"), folder.path(QStringLiteral("Copy.xml")));
        // Ctrl+S is disabled for a read-only document; Save itself still goes through Save As.
        editor.form.fileActions().mnuSave_Click();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(contents(path), piperFile);
        // The copy is an ordinary file: the title has lost its read-only mark and Save is enabled
        // again.
        QCOMPARE(editor.title(), QStringLiteral("Tallyrun Editor v1.0 - Copy.xml"));
        QVERIFY(editor.action("mnuSave")->isEnabled());
    }

    void saveAsWithoutTheDefinitionKeepsTheOldName()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("Piper J-3.xml"), piperFile);
        Editor editor(folder);
        editor.open(path);
        editor.form.document().setDirty(true);
        // This folder does not exist, so the definition cannot be found there. It is set after
        // opening, which needs the definition too.
        editor.form.fileActions().setApplicationFolder(folder.path(QStringLiteral("nowhere")));
        editor.expectSaveAs(QStringLiteral("Piper J-3"), folder.path(QStringLiteral("Other.xml")));
        editor.responder.expectMessage(
            QStringLiteral(
                "Checklist13.dtd could not be found. Please make sure that it is in the application folder."),
            QStringLiteral("Save Checklist"), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        editor.action("mnuSaveAs")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        // A new name was chosen before the save failed, so title and path have to be back at the
        // old one, with the document still dirty.
        QCOMPARE(editor.title(), QStringLiteral("Tallyrun Editor v1.0 - Piper J-3.xml"));
        QCOMPARE(editor.form.document().filePath(), path);
        QVERIFY(editor.form.document().dirty());
        QVERIFY(!QFile::exists(folder.path(QStringLiteral("Other.xml"))));
    }

    void saveAsOntoAFolderFailsAndKeepsEverything()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("Piper J-3.xml"), piperFile);
        const QString target = folder.path(QStringLiteral("Target.xml"));
        Editor editor(folder);
        editor.open(path);
        editor.form.document().setDirty(true);
        editor.responder.expectDialog<QFileDialog>([=](QFileDialog& dialog) {
            chooseFile(dialog, target);
            // Something else makes a folder of that name before the editor writes.
            QVERIFY(QDir().mkdir(target));
        });
        editor.responder.expectMessage(
            QStringLiteral("Target.xml already exists.\nDo you want to replace it?"),
            QStringLiteral("Save As"), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
            QMessageBox::Yes);
        editor.expectSaveFailure();
        editor.action("mnuSaveAs")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(QFileInfo(target).isDir());
        QCOMPARE(editor.title(), QStringLiteral("Tallyrun Editor v1.0 - Piper J-3.xml"));
        QCOMPARE(editor.form.document().filePath(), path);
        QVERIFY(editor.form.document().dirty());
        // Lists files only, so the folder Target.xml does not appear, but a partly written file
        // under another name would.
        QCOMPARE(QDir(folder.folder()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList({"Checklist13.dtd", "Piper J-3.xml"}));
    }

    // The file would not open again: Save refuses it and leaves the old file and the document.
    void saveOfMoreThanAFileHoldsKeepsEverything()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("Piper J-3.xml"), piperFile);
        Editor editor(folder);
        editor.open(path);
        // Checklists and items are counted from 1 here, as in the message expected below.
        CheckitemValues values = editor.form.document().itemValues(1, 1);
        // Each n takes one byte in UTF-8, so this is 10000001 bytes against a limit of 10000000,
        // the smallest text that must be refused.
        values.notes = QString(maxXmlTextBytes + 1, QLatin1Char('n'));
        // Editing accepts the long text; the limit is applied on saving.
        QVERIFY(editor.form.document().editItem(1, 1, values));
        editor.responder.expectMessage(
            QStringLiteral(
                "The checklist cannot be saved: the notes of check item 1 of checklist \"Preflight\" is "
                "10000001 bytes long, and a checklist file can hold at most 10000000 bytes in one text."),
            QStringLiteral("Save Checklist"), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        editor.action("mnuSave")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(contents(path), piperFile);
        QVERIFY(editor.form.document().dirty());
        QCOMPARE(editor.title(), QStringLiteral("Tallyrun Editor v1.0 - Piper J-3.xml"));
        QCOMPARE(QDir(folder.folder()).entryList(QDir::Files | QDir::NoDotAndDotDot),
                 QStringList({"Checklist13.dtd", "Piper J-3.xml"}));
    }

    void yesInTheSavePromptSavesThenCloses()
    {
        Folder folder;
        Editor editor(folder);
        editor.newDocument(QStringLiteral("Beech"));
        editor.responder.expectMessage(
            QStringLiteral("Aircraft 1 has been updated. Do you want to save your work?"),
            QStringLiteral("Leaving Tallyrun Editor"), QMessageBox::NoIcon,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Queued after the question because the document has no file yet: Yes leads to Save, Save
        // to Save As, and only then is the document closed.
        editor.expectSaveAs(QStringLiteral("Beech"), folder.path(QStringLiteral("Beech.xml")));
        editor.action("mnuClose")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(QFile::exists(folder.path(QStringLiteral("Beech.xml"))));
        QVERIFY(!editor.form.document().isLoaded());
        QCOMPARE(editor.title(), QStringLiteral("Tallyrun Editor v1.0"));
    }

    // The suggestion is the aircraft's name whole, double quotes and all; the file written and
    // the title are the ones it names.
    void saveAsSuggestsTheWholeName_data()
    {
        QTest::addColumn<QString>("aircraft");
        // A name box that reads quotes as marking separate names would pick the quoted word, or
        // the text after a lone quote. The decoy is a file with just that name.
        QTest::addColumn<QString>("decoy"); // what the name box would have taken as a list of names
        QTest::newRow("quoted word") << "Piper \"Cub\" Special"
                                     << "Cub.xml";
        QTest::newRow("inch mark") << "Cessna 12\" prop"
                                   << " prop.xml";
    }
    void saveAsSuggestsTheWholeName()
    {
        QFETCH(QString, aircraft);
        QFETCH(QString, decoy);
        Folder folder;
        // Already there before the save, so a wrongly read name would lead to this file, and its
        // bytes would tell.
        folder.write(decoy, "decoy");
        Editor editor(folder);
        // Quotes have to be escaped inside the attribute, or the fixture would not be well-formed
        // XML. The check after it confirms that the name was read back whole.
        editor.open(
            folder.write(QStringLiteral("in.xml"),
                         QByteArray(piperFile).replace("Piper J-3", aircraft.toHtmlEscaped().toUtf8())));
        QCOMPARE(editor.form.document().aircraft(), aircraft);

        editor.responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            QCOMPARE(name->text(), aircraft);
            dialog.activateWindow();
            // Key events need an active window. Return is pressed on the preset text instead of
            // going through chooseFile(), because how the dialog takes its own suggestion is what
            // is tested.
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            QTest::keyClick(name, Qt::Key_Return);
        });
        editor.action("mnuSaveAs")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        const QString fileName = aircraft + QStringLiteral(".xml");
        QCOMPARE(editor.form.document().filePath(), folder.path(fileName));
        QCOMPARE(editor.title(), QStringLiteral("Tallyrun Editor v1.0 - ") + fileName);
        QVERIFY(contents(folder.path(fileName)).contains("<Checklist name=\"Preflight\""));
        QCOMPARE(contents(folder.path(decoy)), QByteArray("decoy"));
    }

    // The state last opened or saved is the clean one: undoing or redoing back to it leaves
    // nothing to save, any other state asks again.
    void undoBackToTheSavedStateIsClean()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("Piper J-3.xml"), piperFile);
        Editor editor(folder);
        editor.open(path);
        // Makes one step of history: selecting the first row changes nothing, and the click
        // removes it.
        const auto remove = [&] {
            editor.form.view().selectRow(DisplayRow(0));
            editor.form.findChild<QPushButton*>(QStringLiteral("remove"))->click();
        };
        remove();
        // The state opened is the first clean one, so Undo reaches it and Redo leaves it again.
        editor.action("mnuUndo")->trigger();
        QVERIFY(!editor.form.document().dirty());
        editor.action("mnuRedo")->trigger();
        QVERIFY(editor.form.document().dirty());

        editor.action("mnuSave")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        const QByteArray saved = contents(path);
        QVERIFY(saved != piperFile);
        QVERIFY(!editor.form.document().dirty());
        // After Save the clean state has moved: the same Undo that made the document clean before
        // now makes it dirty, and Redo cleans it.
        editor.action("mnuUndo")->trigger();
        QVERIFY(editor.form.document().dirty());
        editor.action("mnuRedo")->trigger();
        QVERIFY(!editor.form.document().dirty());
        // Clean again: Open asks nothing and starts an empty history, and the file is what Save
        // wrote.
        QVERIFY(editor.action("mnuUndo")->isEnabled());
        // Only the file dialog is queued, so a question about saving would find no answer waiting.
        // The actions checked next were enabled by the old history.
        editor.open(path);
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(!editor.form.document().dirty());
        QVERIFY(!editor.action("mnuUndo")->isEnabled());
        QVERIFY(!editor.action("mnuRedo")->isEnabled());
        QCOMPARE(contents(path), saved);
    }

    void savedFileOpensAgain()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("Piper J-3.xml"), piperFile);
        Editor editor(folder);
        editor.open(path);
        editor.form.document().setDirty(true);
        editor.expectSaveAs(QStringLiteral("Piper J-3"), folder.path(QStringLiteral("Again.xml")));
        editor.action("mnuSaveAs")->trigger();

        // A second window shares nothing with the first but the folder, so what it shows comes
        // from the saved file.
        Editor second(folder);
        second.open(folder.path(QStringLiteral("Again.xml")));
        QCOMPARE(second.responder.pending(), 0);
        QCOMPARE(second.form.view().Checklists()->count(), 3);
        QCOMPARE(rowCount(second.form.view().Challenges()), 2);
        QCOMPARE(second.form.document().prologue().Author, QStringLiteral("Ann"));
    }

    // Saved into a folder without the definition (a home folder, say), the file opens again,
    // validated against the editor's own copy.
    void savedIntoAFolderOfItsOwnOpensAgain()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("Piper J-3.xml"), piperFile);
        QTemporaryDir elsewhere;
        const QString saved = QDir(elsewhere.path()).filePath(QStringLiteral("Cub.xml"));
        Editor editor(folder);
        editor.open(path);
        editor.expectSaveAs(QStringLiteral("Piper J-3"), saved);
        editor.action("mnuSaveAs")->trigger();
        QVERIFY(QFileInfo::exists(saved));
        // Saving does not bring the definition along, so the window below cannot find one beside
        // the file.
        QVERIFY(!QFileInfo::exists(QDir(elsewhere.path()).filePath(QStringLiteral("Checklist13.dtd"))));

        // Its application folder is the one with the definition, which is where the copy to
        // validate against comes from.
        Editor second(folder);
        second.open(saved);
        QCOMPARE(second.responder.pending(), 0);
        QCOMPARE(second.form.view().Checklists()->count(), 3);
        QCOMPARE(second.form.document().prologue().Author, QStringLiteral("Ann"));
    }
};

// The windows and dialogs are real widgets, so the tests run under a QApplication.
QTEST_MAIN(TestFileCommands)
#include "tst_filecommands.moc"
