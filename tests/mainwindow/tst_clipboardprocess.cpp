/*
 * Tests that a checklist copied in one process can be pasted in another through the X clipboard.
 * The test binary starts itself a second time with an extra argument, and main then runs
 * copyAndHold instead of the tests. That child copies, prints a line and keeps its event loop
 * running while the parent pastes. The printed line tells the parent that the copy is made, and
 * closing the child's input tells it to leave.
 */
#include "document/CheckitemClipboard.h"
#include "mainwindow/ChecklistView.h"
#include "support/Documents.h"
#include "support/Editor.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QSocketNotifier>
#include <QTest>
#include <QTimer>

#include <unistd.h>

#include <cstdio>

namespace {

const char copyArgument[] = "--copy-checklist";

// The second editor process: copies its checklist "Approach", says so, and stays to answer for
// the clipboard, as X asks of the program that owns it, until its input is closed.
int copyAndHold()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Other aircraft");
    addChecklist(
        *document, QStringLiteral("Approach"),
        {{CheckitemKind::CR, "Gear", "DOWN", "three green"}, {CheckitemKind::Link, "Landing", "COMPLETE"}});
    Editor editor(std::move(document));
    // The chooser lists "(new)" first, so the only checklist is entry 1.
    editor.form.view().selectChecklistEntry(ChooserEntry(1));
    editor.action("mnuCopyChecklist")->trigger();
    // Held until the test closes this process's input.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, qApp, [&input] {
        char buffer[64];
        // Zero means the input was closed and a negative value means an error; both end the
        // process. A closed pipe stays readable, so the notifier is switched off to keep it from
        // firing again. Bytes that do arrive are dropped.
        if (::read(STDIN_FILENO, buffer, sizeof buffer) <= 0) {
            input.setEnabled(false);
            qApp->quit();
        }
    });
    // Ends a child that is never released; code 1 would fail the parent's exit code check.
    QTimer::singleShot(60'000, qApp, [] { qApp->exit(1); });
    std::puts("copied");
    // Output to a pipe is buffered in full, so without the flush the parent would wait in vain for
    // the line.
    std::fflush(stdout);
    return qApp->exec();
}

} // namespace

class TestClipboardProcess : public QObject
{
    Q_OBJECT
private slots:
    // A checklist copied in another run of the editor pastes here whole, through the display's
    // clipboard.
    void pasteAChecklistFromAnotherProcess()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            QSKIP("needs an X display, which tests/mainwindow/on-display gives");
        QProcess other;
        other.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(copyArgument)});
        QVERIFY(other.waitForStarted());
        QVERIFY(other.waitForReadyRead(30'000));
        QCOMPARE(other.readLine().trimmed(), QByteArray("copied"));
        // News of the other process's clipboard reaches this one as X events, so the check is
        // repeated while the event loop runs.
        QTRY_VERIFY_WITH_TIMEOUT(offersChecklist(QGuiApplication::clipboard()->mimeData()), 10'000);

        auto document = std::make_unique<Checklists>();
        document->aircraft = QStringLiteral("Cessna");
        // The name matches the copied checklist but the item differs, so the paste has to find a
        // free name, and the items show which checklist arrived.
        addChecklist(*document, QStringLiteral("Approach"), {{CheckitemKind::CR, "Flaps", "FULL"}});
        Editor editor(std::move(document));
        QTRY_VERIFY(editor.action("mnuPaste")->isEnabled());
        editor.action("mnuPaste")->trigger();
        QCOMPARE(editor.comboEntries(), QStringList({"(new)", "Approach", "Approach (2)"}));
        QCOMPARE(editor.form.view().currentChecklistName(), QStringLiteral("Approach (2)"));
        QCOMPARE(editor.itemsOf(QStringLiteral("Approach (2)")),
                 QStringList({"Gear|DOWN", "Landing|COMPLETE"}));
        // Item counts from 1. The strings from itemsOf leave the notes out, so they are checked
        // here.
        QCOMPARE(editor.form.document().checklists().Item(2).items->Item(1).notes,
                 QStringLiteral("three green"));

        // This must follow the paste, since the child answers for the clipboard until its input
        // ends. It then quits with code 0.
        other.closeWriteChannel();
        QTRY_COMPARE_WITH_TIMEOUT(other.state(), QProcess::NotRunning, 30'000);
        QCOMPARE(other.exitCode(), 0);
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (app.arguments().contains(QString::fromLatin1(copyArgument)))
        return copyAndHold();
    TestClipboardProcess test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_clipboardprocess.moc"
