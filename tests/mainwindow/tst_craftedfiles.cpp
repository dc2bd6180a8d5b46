/*
 * Opens malformed or oversized checklist files through the editor's Open command and checks the
 * exact failure message for each. Every data row pairs the bytes of a file with its message,
 * including line and position, so the layout of the bytes matters as much as their content. The
 * test writes the file beside a copy of the DTD, starts from an unsaved document, and compares
 * title, aircraft, entries and dirty state after the refusal.
 */
#include "mainwindow/ChecklistView.h"
#include "support/Editor.h"
#include "support/FileDialogs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray prolog = "<?xml version=\"1.0\"?>\n<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n";

// Repeats form count times with a space before each copy and every % replaced by the index: "a%"
// with a count of 3 gives " a0 a1 a2". The attribute names therefore differ, and the element does
// not fail for a repeated attribute instead.
QByteArray numbered(const char* form, int count)
{
    QByteArray list;
    for (int i = 0; i < count; ++i)
        list += ' ' + QByteArray(form).replace("%", QByteArray::number(i));
    return list;
}

} // namespace

// A file made to hold up the parser is refused with the load failure message, its reason and
// place on their own line, and the document open before stays as it was.
class TestCraftedFiles : public QObject
{
    Q_OBJECT
private slots:
    void refusedAndTheDocumentStays_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("message");
        QTest::newRow("60000 attributes")
            << QByteArray(prolog + "<Aircraft name=\"A\" version=\"1.3\"" + numbered("a%=\"\"", 60000) + "/>")
            << "The element carries more than 256 attributes.\r\n(Line = 3, Position = 1)";
        QTest::newRow("entity expansion")
            << QByteArray(
                   "<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n<!ENTITY a \"aaaaaaaaaaaaaaaa\">\n"
                   "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                   "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                   "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                   "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                   "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
                   "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
                   "]>\n<Aircraft name=\"A\"><Checklist name=\"&g;\"/></Aircraft>")
            << "Entity references expand to far more text than the file holds.\r\n(Line = 10, Position = 40)";
        QTest::newRow("a misplaced element far into the file")
            << QByteArray(
                   prolog +
                   "<Aircraft name=\"A\" version=\"1.3\">\n<Checklist name=\"B\" version=\"1.3\">\n" +
                   QByteArray("<CheckItem><Challenge>c</Challenge><Response>r</Response></CheckItem>\n")
                       .repeated(2000) +
                   "  <CheckItem><Link>B</Link><Notes>n</Notes><SoundFile>s</SoundFile></CheckItem>\n"
                   "</Checklist>\n</Aircraft>\n")
            << "Element CheckItem content does not follow the DTD, expecting (((Challenge , Response) | Link "
               "| "
               "Pause | (Query , Response) | Break) , SoundFile? , Notes?), got (Link Notes SoundFile)\r\n"
               "(Line = 2005, Position = 3)";
        QTest::newRow("no element at all")
            << QByteArray("<?xml version=\"1.0\"?>\n<!-- Cessna 172 -->\n")
            << "The file holds no checklist element; it is not a checklist file.\r\n(Line = 3, Position = 1)";
    }
    void refusedAndTheDocumentStays()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The DOCTYPE names the DTD without a folder, so the copy goes next to the crafted file.
        QVERIFY(
            QFile::copy(QStringLiteral(TALLYRUN_DTD_PATH), dir.filePath(QStringLiteral("Checklist13.dtd"))));
        const QString path = dir.filePath(QStringLiteral("crafted.xml"));
        testfiles::writeBytes(path, contents);

        Editor editor;
        // The new document counts as changed, which is why Open asks about saving first.
        editor.newDocument(QStringLiteral("Cessna"), false);
        const QString title = editor.form.windowTitle();
        const QStringList entries = editor.comboEntries();
        // The three answers are queued in the order Open needs them: decline to save, choose the
        // file, dismiss the failure message.
        editor.responder.expectMessage(
            QStringLiteral("Aircraft 1 has been updated. Do you want to save your work?"),
            QStringLiteral("Leaving Tallyrun Editor"), QMessageBox::NoIcon,
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::No);
        editor.responder.expectDialog<QFileDialog>([=](QFileDialog& dialog) { chooseFile(dialog, path); });
        editor.responder.expectMessage(message, QStringLiteral("Load Checklist"), QMessageBox::Critical,
                                       QMessageBox::Ok, QMessageBox::Ok);
        editor.action("mnuOpen")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.windowTitle(), title);
        QCOMPARE(editor.form.document().aircraft(), QStringLiteral("Cessna"));
        // Neither the No to saving nor the failed load may clear the dirty state, or the work
        // could later be closed without a question.
        QVERIFY(editor.form.document().dirty());
        QCOMPARE(editor.comboEntries(), entries);
    }
};

QTEST_MAIN(TestCraftedFiles)
#include "tst_craftedfiles.moc"
