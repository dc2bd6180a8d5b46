/*
 * Takes one document through import, save, open, edit, save as and export under folder and file
 * names full of special characters. Each data row names a folder and a file; the commands run
 * through the real menu actions, with the file dialogs answered in advance by the responder. After
 * each write the file is read back from disk and compared, so a name mangled on the way shows up
 * as an unreadable file or as wrong contents.
 */
#include "mainwindow/ChecklistView.h"
#include "support/Editor.h"
#include "support/FileDialogs.h"
#include "support/TestFiles.h"

#include "lcr/LcrReader.h"
#include "xmlfile/ChecklistReader.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One checklist with two items, Fuel and Mags. Two are needed, because the test later swaps them
// to have a change that shows in the saved file.
const QByteArray lcrFile = "A:Piper Cub\r\n"
                           "L:Preflight\r\n"
                           "C:Fuel\r\nR:ON\r\n"
                           "C:Mags\r\nR:OFF\r\n";

// Gives the aircraft, then "challenge|response" for each item of the first checklist in display
// order. A file that cannot be read gives one "unreadable: ..." string instead, so that the failed
// comparison prints the loader's error.
QStringList itemsOfFile(const QString& path)
{
    const ReadResult read = readChecklistFile(path);
    if (!read.ok())
        return {QStringLiteral("unreadable: ") + loadErrorMessage(read.error())};
    QStringList items{read->document->aircraft};
    for (const Checkitem* item : read->document->Item(1).items->inZorder())
        items.append(item->challenge + QLatin1Char('|') + item->response);
    return items;
}

} // namespace

// Every name a user can give a folder or a file opens, validates and saves, with the editor's
// own folder, where saving finds Checklist13.dtd, under such a name too.
class TestPaths : public QObject
{
    Q_OBJECT
private slots:
    void fileCommandsOnOddPaths_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("name");
        QTest::newRow("brackets") << "lists [old]"
                                  << "Saved [2]";
        // Taken for a URL, the path would end at the "#", the rest being its fragment.
        QTest::newRow("hash") << "a#b"
                              << "#1 list";
        QTest::newRow("question mark") << "what?"
                                       << "why?";
        // "%20" would turn into a space if the name were decoded as a URL, and would be a place
        // marker if it served as a pattern for QString::arg.
        QTest::newRow("percent") << "100%"
                                 << "50%20off";
        QTest::newRow("semicolon") << "a;b"
                                   << "x;y=1";
        // The two spaces in a row must both survive.
        QTest::newRow("spaces") << "my lists"
                                << "two  spaces";
        QTest::newRow("leading hyphen") << "-dir"
                                        << "-list";
        QTest::newRow("non-ASCII") << "Prüfliste ✈"
                                   << "Flugzeug ü";
        QTest::newRow("all at once") << "-[a]#b?c%d;e ü"
                                     << "-[1]#2?3%4;5 ü";
    }
    void fileCommandsOnOddPaths()
    {
        QFETCH(QString, folder);
        QFETCH(QString, name);
        QTemporaryDir base;
        const QDir documents(base.filePath(folder));
        const QString program = documents.filePath(folder + QStringLiteral(" program"));
        QVERIFY(QDir().mkpath(program));
        // Both the documents' folder and the program's folder need the DTD before the first
        // command runs.
        for (const QString& where : {documents.path(), program})
            QVERIFY(QFile::copy(QStringLiteral(TALLYRUN_DTD_PATH),
                                QDir(where).filePath(QStringLiteral("Checklist13.dtd"))));
        const QString lcr = documents.filePath(name + QStringLiteral(".txt"));
        const QString xml = documents.filePath(name + QStringLiteral(".xml"));
        const QString copy = documents.filePath(name + QStringLiteral(" 2.xml"));
        const QString exported = documents.filePath(name + QStringLiteral(" out.txt"));
        testfiles::writeBytes(lcr, lcrFile);

        Editor editor;
        editor.form.fileActions().setApplicationFolder(program);
        // Queues the answer to one file dialog. The inner lambda copies path, since it runs later,
        // when the dialog opens and this call has long returned.
        const auto answerWith = [&](const QString& path) {
            editor.responder.expectDialog<QFileDialog>(
                [=](QFileDialog& dialog) { chooseFile(dialog, path); });
        };

        // Import, then Save, which asks for a name: the document has never been saved.
        answerWith(lcr);
        editor.action("mnuImport")->trigger();
        QCOMPARE(editor.form.document().aircraft(), QStringLiteral("Piper Cub"));
        answerWith(xml);
        editor.action("mnuSave")->trigger();
        // Nothing pending means that both dialogs, for Import and for Save, really came up.
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(itemsOfFile(xml), QStringList({"Piper Cub", "Fuel|ON", "Mags|OFF"}));

        // Open it again, change it and Save to the same file.
        answerWith(xml);
        editor.action("mnuOpen")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.windowTitle(),
                 QStringLiteral("Tallyrun Editor v1.0 - ") + name + QStringLiteral(".xml"));
        QCOMPARE(editor.form.document().filePath(), xml);
        // moveDown works on the selected row, so row 0 has to be selected for Fuel to change
        // places with Mags.
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(0));
        editor.button("moveDown")->click();
        editor.action("mnuSave")->trigger();
        // Three dialogs so far: Import, the first Save and Open. This Save asked nothing, because
        // the document already has a file.
        QCOMPARE(editor.responder.shown().size(), 3);
        QCOMPARE(itemsOfFile(xml), QStringList({"Piper Cub", "Mags|OFF", "Fuel|ON"}));

        answerWith(copy);
        editor.action("mnuSaveAs")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(itemsOfFile(copy), QStringList({"Piper Cub", "Mags|OFF", "Fuel|ON"}));
        // After Save As the document belongs to the new file, so a later Save would go there.
        QCOMPARE(editor.form.document().filePath(), copy);

        answerWith(exported);
        editor.action("mnuExport")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        // Reading the export back proves more than its existence: the aircraft and both items must
        // have come through.
        const LcrReadResult back = parseLcrFile(exported);
        QVERIFY(back.ok());
        QCOMPARE(back->document->aircraft, QStringLiteral("Piper Cub"));
        QCOMPARE(back->document->Item(1).itemCount(), 2);
        QCOMPARE(editor.responder.shown().size(), 5); // the five file dialogs, no message
    }
};

QTEST_MAIN(TestPaths)
#include "tst_paths.moc"
