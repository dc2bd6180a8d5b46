/*
 * Hands the editor a file by path or by drag and drop and checks the document, window title and
 * message boxes that follow. The data-driven cases first pin down how a file's leading bytes and
 * name decide its kind, then what opening does with that kind. Test files are written to a
 * temporary folder and go either straight to openFile or through synthetic drag events sent to the
 * window. Expected message boxes are registered with the editor's responder beforehand, because
 * they appear while the call under test is still running.
 */
#include "fileio/FileKind.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/RowList.h"
#include "support/Editor.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

// The DOCTYPE names its definition by a relative file name, which is why Folder puts a copy beside
// the test files. The raw string starts directly with the XML declaration, since nothing may come
// before it in a document.
const QByteArray piperFile = R"(<?xml version="1.0"?>
<!DOCTYPE Aircraft SYSTEM "Checklist13.dtd">
<Aircraft name="Piper J-3" version="1.3"><Checklist name="Preflight" version="1.3"><CheckItem version="1.3"><Challenge>Fuel</Challenge><Response>ON</Response></CheckItem></Checklist></Aircraft>
)";

// Holds the same single challenge, Fuel, as piperFile, so one check on the challenges serves both
// the opened and the imported file.
const QByteArray cessnaFile = "A:Cessna 172\r\n"
                              "L:Before Start\r\n"
                              "C:Fuel\r\n"
                              "R:ON\r\n";

// A folder of files with the document type definition beside them.
class Folder
{
public:
    // m_dir already exists when the body runs, so path() can be used here.
    Folder() { QFile::copy(QStringLiteral(TALLYRUN_DTD_PATH), path(QStringLiteral("Checklist13.dtd"))); }
    // Builds a name without creating anything, which is how tests get the path of a missing file.
    // An empty name gives the folder itself.
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString write(const QString& name, const QByteArray& bytes) const
    {
        testfiles::writeBytes(path(name), bytes);
        return path(name);
    }

private:
    // Deletes the folder with its contents on destruction. Tests declare their Folder before the
    // Editor, so the files outlast the window that uses them.
    QTemporaryDir m_dir;
};

// A message box with this title and icon, whatever its text, pressed OK.
void expectFailure(ScriptedResponder& responder, const QString& title, const QString& textPart)
{
    // Captures by value because the handler runs later, when the box opens, and the parameters of
    // this function are gone by then.
    responder.expect(title, [=](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), title);
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QCOMPARE(box->standardButtons(), QMessageBox::Ok);
        // Compares only a part, since the full text can hold details such as the temporary path
        // that change from run to run.
        QVERIFY2(box->text().contains(textPart), qPrintable(box->text()));
        box->button(QMessageBox::Ok)->click();
    });
}

// The expected text names Aircraft 1, so this fits only a changed document that goes by that
// title.
void expectSavePrompt(ScriptedResponder& responder, QMessageBox::StandardButton press)
{
    responder.expectMessage(QStringLiteral("Aircraft 1 has been updated. Do you want to save your work?"),
                            QStringLiteral("Leaving Tallyrun Editor"), QMessageBox::NoIcon,
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, press);
}

// The caller owns the result; the tests put it into a unique_ptr that outlives the events pointing
// to it.
QMimeData* files(const QStringList& paths)
{
    auto* data = new QMimeData;
    QList<QUrl> urls;
    for (const QString& path : paths)
        urls.append(QUrl::fromLocalFile(path));
    data->setUrls(urls);
    return data;
}

// What a drag offers and which keys are held, as a file manager sends them.
struct Drag
{
    Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// Drags data onto the window and drops it there when the window takes the drag; true when it
// did. The drop's effects, which wait for the drop to end, have run.
bool dragAndDrop(QWidget& form, const QMimeData& data, Drag drag = {}, Qt::DropAction* performed = nullptr)
{
    const QPoint centre = form.rect().center();
    // The offered actions and held keys together settle which action the event proposes, so a test
    // steers the proposal through Drag alone.
    QDragEnterEvent enter(centre, drag.actions, &data, Qt::LeftButton, drag.modifiers);
    // Delivered before the call returns, so the accepted flag can be read at once. The enter has
    // to precede the drop: Qt passes a drop on to the widget that took the enter.
    QCoreApplication::sendEvent(&form, &enter);
    if (!enter.isAccepted())
        return false;
    QDropEvent drop(centre, drag.actions, &data, Qt::LeftButton, drag.modifiers);
    QCoreApplication::sendEvent(&form, &drop);
    // Read after delivery, because the receiver may have replaced the proposed action with its
    // own. When the drag was refused earlier, the caller's value stays untouched.
    if (performed)
        *performed = drop.dropAction();
    QCoreApplication::processEvents();
    return drop.isAccepted();
}

} // namespace

// Qt Test runs the private slots as test functions. One with a partner ending in _data runs once
// per row of it, and its QFETCH names and types must match the columns there.
class TestOpenFile : public QObject
{
    Q_OBJECT
private slots:
    void fileKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: no such file
        QTest::addColumn<int>("kind");
        // The kinds travel as int, a type the test table can store without registering the enum.
        const int checklist = int(FileKind::Checklist);
        const int lcr = int(FileKind::Lcr);
        const int unknown = int(FileKind::Unknown);
        QTest::newRow("checklist file") << "a.xml" << QByteArray("<?xml version=\"1.0\"?>") << checklist;
        QTest::newRow("checklist file named .txt")
            << "a.txt" << QByteArray("<?xml version=\"1.0\"?>") << checklist;
        QTest::newRow("byte order mark and white space first")
            << "a" << QByteArray("\xEF\xBB\xBF \r\n\t<Aircraft/>") << checklist;
        // The explicit length is needed because the text holds zero bytes: built from the literal
        // alone, the array would end after three bytes, before the first zero.
        QTest::newRow("UTF-16 with its byte order mark")
            << "a.dat" << QByteArray("\xFF\xFE<\0?\0", 6) << checklist;
        // Starts with a zero byte, so without the length of 4 the array would be empty.
        QTest::newRow("UTF-16 without one") << "a.dat" << QByteArray("\0<\0?", 4) << checklist;
        QTest::newRow("LCR file") << "a.txt" << QByteArray("A:Cessna\r\n") << lcr;
        QTest::newRow("LCR file named .LCR") << "a.LCR" << QByteArray("L:Takeoff\r\n") << lcr;
        // A < further on does not count; the first character here is a slash, so the name decides.
        QTest::newRow("LCR text before a <") << "a.txt" << QByteArray("// <x>\r\n") << lcr;
        // No < at the start, yet the .xml name still makes it a checklist, so the user gets the
        // checklist error message.
        QTest::newRow("broken checklist file") << "a.xml" << QByteArray("Aircraft>") << checklist;
        QTest::newRow("Windows-1252 quote first") << "a.dat" << QByteArray("\x93Hi\x94") << unknown;
        QTest::newRow("LCR text, unknown name") << "a.dat" << QByteArray("A:Cessna\r\n") << unknown;
        // Empty but not null: the file is written with no bytes, unlike the missing rows below,
        // which use QByteArray().
        QTest::newRow("empty .txt") << "a.txt" << QByteArray("") << lcr;
        QTest::newRow("white space only") << "a" << QByteArray(" \r\n") << unknown;
        QTest::newRow("missing .xml") << "a.xml" << QByteArray() << checklist;
        QTest::newRow("missing .txt") << "a.txt" << QByteArray() << lcr;
        QTest::newRow("missing, no extension") << "a" << QByteArray() << unknown;
    }
    void fileKind()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(int, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        if (!bytes.isNull())
            testfiles::writeBytes(path, bytes);
        // The leading :: reaches the function under test; the slot of the same name would hide it
        // otherwise.
        QCOMPARE(int(::fileKind(path)), kind);
    }

    // The kind a file is taken for decides whether it is opened or imported, so its messages too.
    void openFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<QString>("aircraft");
        QTest::newRow("checklist file")
            << "Piper J-3.xml" << piperFile << "Tallyrun Editor v1.0 - Piper J-3.xml" << false << "Piper J-3";
        QTest::newRow("checklist file named .txt")
            << "piper.txt" << piperFile << "Tallyrun Editor v1.0 - piper.txt" << false << "Piper J-3";
        // An import makes a new, unsaved document, hence the title Aircraft 1 instead of the file
        // name, and dirty set.
        QTest::newRow("LCR file") << "cessna.txt" << cessnaFile << "Tallyrun Editor v1.0 - Aircraft 1" << true
                                  << "Cessna 172";
        // Without a telling extension such text is FileKind::Unknown, and openFile is still
        // expected to import it. A drop of an unknown kind is refused instead.
        QTest::newRow("LCR file of any other name")
            << "cessna" << cessnaFile << "Tallyrun Editor v1.0 - Aircraft 1" << true << "Cessna 172";
    }
    void openFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(bool, dirty);
        QFETCH(QString, aircraft);
        Folder folder;
        const QString path = folder.write(name, bytes);
        Editor editor;
        editor.form.openFile(path);
        QVERIFY(editor.responder.shown().isEmpty());
        QCOMPARE(editor.form.windowTitle(), title);
        QCOMPARE(editor.form.document().dirty(), dirty);
        QCOMPARE(editor.form.document().aircraft(), aircraft);
        // An imported document has no path of its own; only an opened checklist keeps the one it
        // came from.
        QCOMPARE(editor.form.document().filePath(), dirty ? QString() : path);
        QVERIFY(!editor.form.document().isReadOnly());
        QCOMPARE(editor.challenges(), QStringList{"Fuel"});
    }

    // A name given on the command line is relative to the folder the editor was started in.
    void openFileOfARelativeName()
    {
        Folder folder;
        const QString path = folder.write(QStringLiteral("piper.xml"), piperFile);
        const QString started = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QFileInfo(path).absolutePath()));
        Editor editor;
        editor.form.openFile(QStringLiteral("./piper.xml"));
        // The current folder belongs to the whole process. It is restored before the checks,
        // because a failing QVERIFY returns at once and would leave later tests in a deleted
        // folder.
        QDir::setCurrent(started);
        QVERIFY(editor.form.document().isLoaded());
        QCOMPARE(editor.form.document().filePath(), QFileInfo(path).absoluteFilePath());
    }

    // The message of Open or of Import, and the editor stays without a document.
    void unreadableFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes"); // null: no such file
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("textPart");
        // Works on a copy, since replace() changes the array in place. The missing end tag leaves
        // the Aircraft element open, and the expected text stops short of the line number.
        QTest::newRow("broken checklist file")
            << "broken.xml" << QByteArray(piperFile).replace("</Aircraft>", "") << "Load Checklist"
            << "(Line = ";
        QTest::newRow("missing checklist file") << "missing.xml" << QByteArray() << "Load Checklist"
                                                << "does not exist";
        QTest::newRow("LCR record out of place")
            << "broken.txt" << QByteArray("C:Fuel\r\n") << "Tallyrun Editor"
            << "(Line = 1)";
        QTest::newRow("missing LCR file") << "missing.txt" << QByteArray() << "Tallyrun Editor"
                                          << "does not exist";
    }
    void unreadableFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(QString, textPart);
        Folder folder;
        const QString path = bytes.isNull() ? folder.path(name) : folder.write(name, bytes);
        Editor editor;
        expectFailure(editor.responder, title, textPart);
        editor.form.openFile(path);
        // Shows that the box really appeared; without this a silent failure would pass.
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(!editor.form.document().isLoaded());
        QCOMPARE(editor.form.windowTitle(), QStringLiteral("Tallyrun Editor v1.0"));
        QCOMPARE(editor.comboEntries(), QStringList());
    }

    void dropOpensOrImports_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("ontoList"); // onto a list of lines, which takes only its own rows
        QTest::newRow("checklist file")
            << "piper.xml" << piperFile << "Tallyrun Editor v1.0 - piper.xml" << int(Qt::NoModifier) << false;
        QTest::newRow("LCR file") << "cessna.txt" << cessnaFile << "Tallyrun Editor v1.0 - Aircraft 1"
                                  << int(Qt::NoModifier) << false;
        // Shift asks the file manager for a move, Ctrl+Shift for a link.
        QTest::newRow("with Shift held") << "piper.xml" << piperFile << "Tallyrun Editor v1.0 - piper.xml"
                                         << int(Qt::ShiftModifier) << false;
        QTest::newRow("with Ctrl+Shift held")
            << "piper.xml" << piperFile << "Tallyrun Editor v1.0 - piper.xml"
            << int(Qt::ControlModifier | Qt::ShiftModifier) << false;
        QTest::newRow("checklist file onto the lines")
            << "piper.xml" << piperFile << "Tallyrun Editor v1.0 - piper.xml" << int(Qt::NoModifier) << true;
    }
    void dropOpensOrImports()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, title);
        QFETCH(int, modifiers);
        QFETCH(bool, ontoList);
        Folder folder;
        const std::unique_ptr<QMimeData> data(files({folder.write(name, bytes)}));
        Editor editor;
        // Without it the window system never offers the window a drag.
        QVERIFY(editor.form.acceptDrops());
        // Starts as a value other than CopyAction, so the comparison below cannot succeed unless
        // the drop reported its action.
        Qt::DropAction performed = Qt::IgnoreAction;
        // A scrolling view receives drags on its viewport. The list does not take files, so the
        // drag has to travel up through the parents to the window.
        QWidget& target =
            ontoList ? *editor.form.view().Challenges()->viewport() : static_cast<QWidget&>(editor.form);
        // Leaves the offered actions at their default of copy, move and link, so the held keys
        // really can propose a move or a link.
        QVERIFY(dragAndDrop(target, *data, {.modifiers = Qt::KeyboardModifiers(modifiers)}, &performed));
        // A move would have the file manager delete the file.
        QCOMPARE(performed, Qt::CopyAction);
        QVERIFY(editor.responder.shown().isEmpty());
        QCOMPARE(editor.form.windowTitle(), title);
        QCOMPARE(editor.challenges(), QStringList{"Fuel"});
    }

    void dropIsRefused_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("folder") << "folder";
        QTest::newRow("two files") << "two files";
        QTest::newRow("web address") << "web address";
        QTest::newRow("text") << "text";
        QTest::newRow("file of no checklist kind") << "other file";
        QTest::newRow("move only") << "move only";
        QTest::newRow("while a dialog is open") << "dialog";
    }
    void dropIsRefused()
    {
        QFETCH(QString, what);
        Folder folder;
        const QString piper = folder.write(QStringLiteral("piper.xml"), piperFile);
        const QString cessna = folder.write(QStringLiteral("cessna.txt"), cessnaFile);
        // A folder whose name looks like a checklist file, so that a check of the extension alone
        // would wrongly take it.
        QVERIFY(QDir(folder.path(QString())).mkdir(QStringLiteral("more.xml")));
        std::unique_ptr<QMimeData> data;
        if (what == QLatin1String("folder")) {
            data.reset(files({folder.path(QStringLiteral("more.xml"))}));
        } else if (what == QLatin1String("two files")) {
            // Either file would be accepted alone; only their number is the ground for refusal.
            data.reset(files({piper, cessna}));
        } else if (what == QLatin1String("web address")) {
            data = std::make_unique<QMimeData>();
            data->setUrls({QUrl(QStringLiteral("https://example.com/piper.xml"))});
        } else if (what == QLatin1String("text")) {
            data = std::make_unique<QMimeData>();
            // The text is the path of a real checklist, but it is offered as plain text and not as
            // a file URL.
            data->setText(piper);
        } else if (what == QLatin1String("other file")) {
            data.reset(files({folder.write(QStringLiteral("photo.jpg"), "\xFF\xD8\xFF\xE0")}));
        } else {
            // The move only and dialog rows use a good file, so nothing but the action or the open
            // dialog can cause the refusal.
            data.reset(files({piper}));
        }
        const Qt::DropActions actions = what == QLatin1String("move only") ? Qt::MoveAction : Qt::CopyAction;
        Editor editor;
        // Declared after the editor so that it is destroyed first; otherwise its parent would try
        // to delete an object on the stack. In the other rows it stays hidden and has no effect.
        QDialog dialog(&editor.form);
        if (what == QLatin1String("dialog")) {
            dialog.setModal(true);
            // show() returns at once, where exec() would block the test before the drag.
            dialog.show();
        }
        QVERIFY(!dragAndDrop(editor.form, *data, {.actions = actions}));
        // Refused without a word, and a drop the window would not take does nothing either.
        QDropEvent drop(QPointF(editor.form.rect().center()), actions, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QCoreApplication::sendEvent(&editor.form, &drop);
        // Lets any opening that was put off until after the drop happen now, so the checks below
        // would notice it.
        QCoreApplication::processEvents();
        QVERIFY(!drop.isAccepted());
        QVERIFY(editor.responder.shown().isEmpty());
        QVERIFY(!editor.form.document().isLoaded());
    }

    // The save prompt of Open comes first; cancelling it keeps the document, No drops it.
    void dropOnAChangedDocument_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("aircraft");
        QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "Beaver";
        QTest::newRow("No") << int(QMessageBox::No) << "Piper J-3";
    }
    void dropOnAChangedDocument()
    {
        QFETCH(int, answer);
        QFETCH(QString, aircraft);
        Folder folder;
        const std::unique_ptr<QMimeData> data(files({folder.write(QStringLiteral("piper.xml"), piperFile)}));
        Editor editor;
        editor.newDocument(QStringLiteral("Beaver"));
        // Registered before the drop, since the prompt comes up inside dragAndDrop while it
        // processes the waiting events.
        expectSavePrompt(editor.responder, QMessageBox::StandardButton(answer));
        // True even for Cancel: the drop is accepted first, and the question about saving follows.
        QVERIFY(dragAndDrop(editor.form, *data));
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.document().aircraft(), aircraft);
        // Cancel leaves Beaver with its unsaved changes, while No replaces it with a freshly
        // opened, unchanged Piper J-3.
        QCOMPARE(editor.form.document().dirty(), answer == QMessageBox::Cancel);
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// the class because it needs the full definition, which exists only in this source file.
QTEST_MAIN(TestOpenFile)
#include "tst_openfile.moc"
