/*
 * Drives the Import and Export commands of the main window from menu action to result, with real
 * files in a temporary folder. A test first queues the answers to the dialogs it expects, in the
 * order they will open, then triggers the action, and at the end checks that no answer is still
 * pending. Commands that must leave the document alone are checked by comparing appearance()
 * before and after. The fixtures are LCR texts whose records show up again in the lists, the notes
 * or the exported bytes.
 */
#include "mainwindow/ChecklistView.h"
#include "support/Editor.h"
#include "support/FileDialogs.h"

#include "lcr/LcrReader.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString appTitle = QStringLiteral("Tallyrun Editor");
// The caption of the first untitled document; an import with no document open gets this number
// too.
const QString title1 = QStringLiteral("Tallyrun Editor v1.0 - Aircraft 1");

// Importing this gives two checklists. "Before Start" shows two rows: Fuel with ON, whose note is
// "Both tanks", and a link made from the Z: record, whose response reads COMPLETE.
const QByteArray cessnaFile = "A:Cessna 172\r\n"
                              "L:Before Start\r\n"
                              "X+\r\n"
                              "C:Fuel\r\n"
                              "R:ON\r\n"
                              "N:Both tanks\r\n"
                              "Z:Takeoff\r\n"
                              "L:Takeoff\r\n"
                              "P:Tower\r\n";

// Three items in one checklist leave room to move a row, and each response differs so that a row
// which lost its partner would show. The B: record comes back from an export with spaces in front
// of its x.
const QByteArray renegadeFile = "A:Lake Renegade\r\n"
                                "L:Run Up\r\n"
                                "C:a\r\nR:1\r\n"
                                "C:b\r\nR:2\r\n"
                                "C:c\r\nR:3\r\n"
                                "L:Shutdown\r\n"
                                "B:x\r\n";

// A temporary folder for one test. QTemporaryDir deletes it with its contents when the object
// goes, so a Folder must be declared in the test that uses its paths.
class Folder
{
public:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Creates or overwrites the file and returns its full path. Opening for writing alone
    // truncates, so nothing of a longer earlier file remains.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        // A fixture that cannot be written in full ends the program, since the tests after it
        // would fail for misleading reasons.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write the fixture");
        return path(name);
    }
    QByteArray read(const QString& name) const
    {
        QFile file(path(name));
        // The marker keeps a file that is missing or cannot be opened apart from one that is
        // merely empty.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    QMap<QString, QByteArray> snapshot() const
    {
        QMap<QString, QByteArray> entries;
        // Hidden entries are listed as well, so a dot file left behind by a command would appear
        // as an additional key. The two dot entries are left out because they are not content.
        QDirIterator it(m_dir.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString entry = it.next();
            entries.insert(entry, it.fileInfo().isFile() ? read(entry) : QByteArray("<dir>"));
        }
        return entries;
    }

private:
    QTemporaryDir m_dir;
};

// Import and Export share filters and suffix and differ only in the accept mode. A failing
// comparison returns from this helper alone; the caller still goes on to answer the dialog.
void checkLcrDialog(QFileDialog& dialog, QFileDialog::AcceptMode mode)
{
    QCOMPARE(dialog.acceptMode(), mode);
    QCOMPARE(dialog.nameFilters(), QStringList({"All Files (*)", "LCR Checklist Files (*.txt)"}));
    QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("LCR Checklist Files (*.txt)"));
    QCOMPARE(dialog.defaultSuffix(), QStringLiteral("txt"));
}

QString fileNameBox(QFileDialog& dialog)
{
    // The line edit with this name belongs to the widget dialog that Qt draws itself; a native
    // dialog has no such child.
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
}

// The Import dialog, answered with path; the read-only box is there but means nothing to Import.
void expectImport(Editor& editor, const QString& path, bool readOnly = false)
{
    // The handler runs later, when the dialog opens, and by then this function has returned. It
    // therefore captures path and readOnly by value.
    editor.responder.expectDialog<QFileDialog>([=](QFileDialog& dialog) {
        checkLcrDialog(dialog, QFileDialog::AcceptOpen);
        chooseFile(dialog, path, readOnly);
    });
}

void expectExport(Editor& editor, const QString& preset, const QString& path)
{
    editor.responder.expectDialog<QFileDialog>([=](QFileDialog& dialog) {
        checkLcrDialog(dialog, QFileDialog::AcceptSave);
        // The suggested name has to be read before chooseFile puts another in its place.
        QCOMPARE(fileNameBox(dialog), preset);
        chooseFile(dialog, path);
    });
}

// Queues the answer to the question about unsaved changes. The title is the document's name as in
// the caption, for example "Aircraft 1", and not the name of the aircraft.
void expectSavePrompt(Editor& editor, const QString& title, QMessageBox::StandardButton press)
{
    editor.responder.expectMessage(title +
                                       QStringLiteral(" has been updated. Do you want to save your work?"),
                                   QStringLiteral("Leaving Tallyrun Editor"), QMessageBox::NoIcon,
                                   QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, press);
}

// The question carries the bare file name, not its path, and is answered with Yes.
void expectReplace(Editor& editor, const QString& name)
{
    editor.responder.expectMessage(name + QStringLiteral(" already exists.\nDo you want to replace it?"),
                                   QStringLiteral("Save As"), QMessageBox::Warning,
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
}

// The short form for an editor with no changes to save: it queues no save prompt, so after an edit
// expectSavePrompt has to come first, as in the longer tests.
void import(Editor& editor, const QString& path)
{
    expectImport(editor, path);
    editor.action("mnuImport")->trigger();
}

// What the open document looks like from outside, to tell that a command left it alone.
QStringList appearance(const Editor& editor)
{
    // The values are flattened into one list of strings, so a single QCOMPARE covers them and
    // names the first that differs.
    const ChecklistDocument& document = editor.form.document();
    // The aircraft is asked for only when a document is loaded; otherwise an empty string holds
    // its place, and the entries after it keep their positions.
    return QStringList{editor.form.windowTitle(), document.dirty() ? "dirty" : "clean", document.filePath(),
                       document.isLoaded() ? document.aircraft() : QString(),
                       QString::number(document.untitledCount())} +
           editor.comboEntries() + editor.challenges() + editor.responses() +
           QStringList{QString::number(editor.form.view().selectedRow().value())};
}

} // namespace

class TestLcrCommands : public QObject
{
    Q_OBJECT
private slots:
    // Imports over an edited document. The answers are queued in the order the command asks: first
    // whether to save, then which file.
    void importReplacesTheDocument()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("cessna.txt"), cessnaFile);
        Editor editor;
        editor.newDocument(QStringLiteral("Piper"));
        // The author is set so that the test can see it outlive the document: the LCR file names
        // none, and "Ann" is expected in the imported prologue.
        QVERIFY(editor.form.document().editAuthor({QStringLiteral("Ann"), QString(), QString()}));
        answerName(editor.responder, QStringLiteral("Climb"));
        editor.action("mnuAdd")->trigger();
        // Without something to undo beforehand, the check below that the history is empty would
        // prove nothing.
        QVERIFY(editor.action("mnuUndo")->isEnabled());
        expectSavePrompt(editor, QStringLiteral("Aircraft 1"), QMessageBox::No);
        expectImport(editor, path, true);
        editor.action("mnuImport")->trigger();

        QCOMPARE(editor.responder.pending(), 0);
        // The imported document starts an empty history.
        QVERIFY(!editor.action("mnuUndo")->isEnabled());
        QVERIFY(!editor.action("mnuRedo")->isEnabled());
        // The number moves on from the document that was replaced, so the imported one is 2.
        QCOMPARE(editor.form.windowTitle(), QStringLiteral("Tallyrun Editor v1.0 - Aircraft 2"));
        const ChecklistDocument& document = editor.form.document();
        QVERIFY(document.isLoaded());
        QVERIFY(document.dirty());
        // The import counts as unsaved work without a file: it is dirty, and its path is empty
        // instead of naming the .txt it came from.
        QCOMPARE(document.filePath(), QString());
        // The read-only box was ticked in the dialog, yet the document stays editable.
        QVERIFY(!document.isReadOnly());
        QCOMPARE(document.aircraft(), QStringLiteral("Cessna 172"));
        QCOMPARE(document.prologue().Author, QStringLiteral("Ann"));
        QCOMPARE(editor.form.findChild<QLabel*>(QStringLiteral("aircraftName"))->text(),
                 QStringLiteral("Aircraft: Cessna 172"));
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "Before Start", "Takeoff"}));
        QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("Before Start"));
        // The first checklist is shown straight away, with its link record as the second row. Row
        // 0 is selected, which is why the note for Fuel is visible below.
        QCOMPARE(editor.challenges(), QStringList({"Fuel", "<link=\"Takeoff\">"}));
        QCOMPARE(editor.responses(), QStringList({"ON", "COMPLETE"}));
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(0));
        QCOMPARE(editor.form.view().Notes()->text(), QStringLiteral("Both tanks"));
        QVERIFY(editor.action("mnuSave")->isEnabled());
        QVERIFY(editor.action("mnuOrganize")->isEnabled());
    }

    // A file with only a comment and a blank line is not an error. It gives a loaded, dirty
    // document with a placeholder aircraft name and no checklist.
    void importOfAnEmptyFile()
    {
        Folder folder;
        Editor editor;
        import(editor, folder.write(QStringLiteral("empty.txt"), "// nothing here\r\n\r\n"));
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.windowTitle(), title1);
        QVERIFY(editor.form.document().dirty());
        QVERIFY(sameAuthor(editor.form.document().prologue(), Prologue()));
        QCOMPARE(editor.form.document().aircraft(), QStringLiteral("UNKNOWN MAKE/MODEL"));
        QCOMPARE(editor.comboEntries(), QStringList{"(new)"});
        // With no checklist the chooser has no selection, although it still lists "(new)".
        QCOMPARE(editor.form.view().currentChecklistEntry(), ChooserEntry(-1));
        QCOMPARE(editor.challenges(), QStringList());
        QVERIFY(!editor.action("mnuOrganize")->isEnabled());
    }

    // Both ways of backing out at the save prompt, directly or through the Save As dialog it
    // opens, must stop the import.
    void savePromptComesFirst_data()
    {
        QTest::addColumn<bool>("yesThenCancel");
        QTest::newRow("Cancel") << false;
        QTest::newRow("Yes, then Save As cancelled") << true;
    }
    void savePromptComesFirst()
    {
        QFETCH(bool, yesThenCancel);
        Editor editor;
        editor.newDocument(QStringLiteral("Piper"));
        const QStringList before = appearance(editor);
        expectSavePrompt(editor, QStringLiteral("Aircraft 1"),
                         yesThenCancel ? QMessageBox::Yes : QMessageBox::Cancel);
        // Yes opens Save As because the new document has no file yet. The xml suffix tells that
        // dialog from the Import dialog, which uses txt.
        if (yesThenCancel)
            editor.responder.expectDialog<QFileDialog>([](QFileDialog& dialog) {
                QCOMPARE(dialog.defaultSuffix(), QStringLiteral("xml")); // Save As, not Import
                dialog.reject();
            });
        editor.action("mnuImport")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        // One more dialog than this would mean that the file choice opened although the user had
        // backed out.
        QCOMPARE(editor.responder.shown().size(), yesThenCancel ? 3 : 2); // New, the prompt, Save As
        QCOMPARE(appearance(editor), before);
    }

    void failedImportChangesNothing_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("size");     // > 0: the file is that large, and sparse
        QTest::addColumn<QString>("message"); // %1: the file's path
        QTest::newRow("format error")
            << QByteArray("L:a\r\n// c\r\nc:x\r\n") << 0LL
            << "Was expecting 'L:' or 'C:' record type, but found 'c:'\r\n(Line = 3)";
        QTest::newRow("record at the end missing")
            << QByteArray("L:a\r\nQ:Hot\r\n") << 0LL
            << "Was expecting 'R:' record type, but found 'Q'\r\n(Line = 2)";
        // One byte over the limit. The message contains the path, which is known only once the
        // test has made its folder, hence the %1.
        QTest::newRow("too large") << QByteArray() << maxLcrFileSize + 1
                                   << "The file \"%1\" could not be read: it is larger than 16 MB.";
    }
    void failedImportChangesNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, size);
        QFETCH(QString, message);
        Folder folder;
        const QString path = folder.write(QStringLiteral("bad.txt"), file);
        // The file written above is empty and only has to exist; growing it afterwards gives the
        // size without preparing that many bytes.
        if (size > 0)
            QVERIFY(QFile::resize(path, size));
        Editor editor;
        editor.newDocument(QStringLiteral("Piper"));
        const QStringList before = appearance(editor);
        // The old document is given up at the prompt with No, and must still be there when the
        // import then fails.
        expectSavePrompt(editor, QStringLiteral("Aircraft 1"), QMessageBox::No);
        expectImport(editor, path);
        // Only the size message has a place for the path. Calling arg on a text without a marker
        // would log a warning, so the other messages are passed unchanged.
        editor.responder.expectMessage(message.contains(QLatin1String("%1")) ? message.arg(path) : message,
                                       appTitle, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        editor.action("mnuImport")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(appearance(editor), before);
    }

    void exportWritesTheDocumentAndChangesNothing()
    {
        Folder folder;
        Editor editor;
        import(editor, folder.write(QStringLiteral("renegade.txt"), renegadeFile));
        editor.form.view().selectRow(DisplayRow(0));
        // Moving row 0 down turns a, b, c into b, a, c. The export below must follow this order
        // and keep each R: with its C:.
        editor.button("moveDown")->click();
        QCOMPARE(editor.challenges(), QStringList({"b", "a", "c"}));
        const QStringList before = appearance(editor);

        const QByteArray expected =
            "A:Lake Renegade\r\nL:Run Up\r\nC:b\r\nR:2\r\nC:a\r\nR:1\r\nC:c\r\nR:3\r\n"
            "L:Shutdown\r\nB:            x\r\n";
        // The name is chosen without a suffix, and the dialog's default suffix makes it out.txt,
        // which is the file read back.
        expectExport(editor, QStringLiteral("Lake Renegade"), folder.path(QStringLiteral("out")));
        editor.action("mnuExport")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(folder.read(QStringLiteral("out.txt")), expected);
        // An export is not a save: the document stays dirty and still has no file path.
        QCOMPARE(appearance(editor), before);

        // Again over the same file, after the dialog's question.
        folder.write(QStringLiteral("out.txt"), QByteArray(5000, 'x'));
        // The 5000 bytes just written are far more than the export needs, so a file that was
        // overwritten but not shortened would keep a tail of x and fail the comparison.
        expectExport(editor, QStringLiteral("Lake Renegade"), folder.path(QStringLiteral("out.txt")));
        expectReplace(editor, QStringLiteral("out.txt"));
        editor.action("mnuExport")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(folder.read(QStringLiteral("out.txt")), expected);
        QCOMPARE(appearance(editor), before);

        // The exported file imports back as it was shown; the shared dialog still holds its name.
        expectSavePrompt(editor, QStringLiteral("Aircraft 1"), QMessageBox::No);
        // expectImport is not used here because the name box has to be looked at before a file is
        // chosen.
        editor.responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(fileNameBox(dialog), QStringLiteral("out.txt"));
            chooseFile(dialog, folder.path(QStringLiteral("out.txt")));
        });
        editor.action("mnuImport")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.windowTitle(), QStringLiteral("Tallyrun Editor v1.0 - Aircraft 2"));
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "Run Up", "Shutdown"}));
        // The moved order survived the trip through the file, and the responses 2, 1, 3 moved with
        // their challenges.
        QCOMPARE(editor.challenges(), QStringList({"b", "a", "c"}));
        QCOMPARE(editor.responses(), QStringList({"2", "1", "3"}));
    }

    // Export stays enabled with no document open, and answers with a message instead of a file
    // dialog.
    void exportWithoutADocument()
    {
        Editor editor;
        editor.responder.expectMessage(QStringLiteral("There is no document to export."), appTitle,
                                       QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok);
        editor.action("mnuExport")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.responder.shown().size(), 1); // no file dialog
    }

    // The suggestion is the aircraft's name whole, double quotes and all, and the file written
    // is the one it names.
    void exportSuggestsTheWholeName_data()
    {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<QString>("decoy"); // what the name box would have taken as a list of names
        // Read as a list of quoted names, this text would yield only the part between the quotes,
        // Cub, and with the suffix Cub.txt.
        QTest::newRow("quoted word") << "Piper \"Cub\" Special"
                                     << "Cub.txt";
        // A single quote mark splits the text in two; the part after it is " prop", with its
        // leading space, hence the odd decoy name.
        QTest::newRow("inch mark") << "Cessna 12\" prop"
                                   << " prop.txt";
    }
    void exportSuggestsTheWholeName()
    {
        QFETCH(QString, aircraft);
        QFETCH(QString, decoy);
        Folder folder;
        // The decoy exists beforehand, so an export that went to the wrong file would be seen as
        // changed content.
        folder.write(decoy, "decoy");
        Editor editor;
        import(editor, folder.write(QStringLiteral("in.txt"),
                                    "A:" + aircraft.toUtf8() + "\r\nL:Run Up\r\nC:a\r\nR:1\r\n"));
        QCOMPARE(editor.form.document().aircraft(), aircraft);

        editor.responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(fileNameBox(dialog), aircraft);
            dialog.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&dialog));
            // The suggested text is accepted as it stands, with a key press in place of
            // chooseFile, because retyping the name would bypass what is tested. The dialog must
            // be active first for the key to act as it does for a user.
            QTest::keyClick(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")), Qt::Key_Return);
        });
        editor.action("mnuExport")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(folder.read(aircraft + QStringLiteral(".txt")),
                 "A:" + aircraft.toUtf8() + "\r\nL:Run Up\r\nC:a\r\nR:1\r\n");
        QCOMPARE(folder.read(decoy), QByteArray("decoy"));
    }

    // Makes the export fail at writing time, after the file choice has gone through, and checks
    // the document and the folder's entries.
    void failedExportKeepsTheFiles()
    {
        Folder folder;
        Editor editor;
        const QString source = folder.write(QStringLiteral("renegade.txt"), renegadeFile);
        import(editor, source);
        const QString target = folder.path(QStringLiteral("target.txt"));
        folder.write(QStringLiteral("other.txt"), "A:old\r\n");
        const QStringList before = appearance(editor);
        editor.responder.expectDialog<QFileDialog>([=](QFileDialog& dialog) {
            chooseFile(dialog, target);
            // Something else makes a folder of that name before the editor writes.
            QVERIFY(QDir().mkdir(target));
        });
        expectReplace(editor, QStringLiteral("target.txt"));
        // The text ends in a reason that depends on the system, so expectMessage with its fixed
        // text does not fit. The handler compares the beginning and only requires that something
        // follows it.
        editor.responder.expect(QStringLiteral("export failure"), [=](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), appTitle);
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            const QString start =
                QStringLiteral("The checklist could not be exported to \"%1\": ").arg(target);
            QVERIFY2(box->text().startsWith(start) && box->text().size() > start.size(),
                     qPrintable(box->text()));
            box->button(QMessageBox::Ok)->click();
        });
        // Taken before the export, when the target does not exist yet. The folder made inside the
        // dialog handler is thus the one entry that expectedFiles has to add; a leftover temporary
        // file would make the lists differ.
        const auto files = folder.snapshot();
        editor.action("mnuExport")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(appearance(editor), before);
        QVERIFY(QFileInfo(target).isDir());
        QMap<QString, QByteArray> expectedFiles = files;
        expectedFiles.insert(target, "<dir>");
        QCOMPARE(folder.snapshot(), expectedFiles);
    }
};

QTEST_MAIN(TestLcrCommands)
#include "tst_lcrcommands.moc"
