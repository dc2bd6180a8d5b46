/*
 * Tests the About window, its icon, the search for a system information tool and the launcher that
 * starts programs. The window tests use a scripted responder, which must be told of a message
 * before the click that brings it up. The System Info tests also hand the window an in-memory
 * registry and a launcher that only records, then check what was started and that no key stayed
 * open. The launcher's own tests run real shell scripts in a temporary folder and wait for the
 * file each script writes.
 */
#include "about/ApplicationIcon.h"
#include "about/Registry.h"
#include "about/SystemInfo.h"
#include "about/frmAbout.h"
#include "support/Controls.h"
#include "support/Editor.h"
#include "ui/DialogPlacement.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <map>

namespace {

const QString unavailable = QStringLiteral("System Information Is Unavailable At This Time");
const QString msinfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString locationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");

// A registry of HKEY_LOCAL_MACHINE values held in memory, which checks how it is called.
class FakeRegistry : public Registry
{
public:
    struct Value
    {
        quint32 type;
        QByteArray data;
    };

    // Creates the key as well if it is new, so a key exists here only once it has been given a
    // value.
    void set(const QString& key, const QString& name, Value value) { m_keys[key][name] = std::move(value); }

    bool openKey(Root root, const QString& path, quint32 access, Key& key) override
    {
        // A wrong call is counted as well as refused, because to the caller a refusal looks just
        // like a missing key and the test could pass for the wrong reason.
        if (root != Registry::LocalMachine || access != 0x2003F) {
            ++m_wrongOpens;
            return false;
        }
        const auto found = m_keys.find(path);
        if (found == m_keys.end())
            return false;
        // Handles count up from 1 and are not used again, so 0 is never an open key, and a handle
        // used after closeKey is refused instead of reaching another key.
        key = ++m_lastKey;
        m_open[key] = path;
        return true;
    }

    // Fills the caller's buffer without resizing it and reports the length in size. A value as
    // long as the buffer still fits; one byte more fails and leaves type, buffer and size
    // untouched.
    bool queryValue(Key key, const QString& name, quint32& type, QByteArray& buffer, int& size) override
    {
        const auto open = m_open.find(key);
        if (open == m_open.end())
            return false;
        // The lookup cannot throw: openKey stores only paths it found in m_keys, and keys are
        // never removed.
        const auto& values = m_keys.at(open->second);
        const auto value = values.find(name);
        if (value == values.end() || value->second.data.size() > buffer.size())
            return false;
        type = value->second.type;
        std::copy(value->second.data.begin(), value->second.data.end(), buffer.begin());
        size = int(value->second.data.size());
        return true;
    }

    void closeKey(Key key) override { m_open.erase(key); }

    int openKeys() const { return int(m_open.size()); }
    // Keys opened under another root or with other access rights than all of them.
    int wrongOpens() const { return m_wrongOpens; }

private:
    // Values by key path, then by value name.
    std::map<QString, std::map<QString, Value>> m_keys;
    // The path behind each handle not yet closed; a test expects this to be empty at the end.
    std::map<Key, QString> m_open;
    Key m_lastKey = 0;
    int m_wrongOpens = 0;
};

// Records what it was asked to start.
class FakeLauncher : public ProgramLauncher
{
public:
    // The one path that fileExists reports as present, compared character by character.
    QString existingFile;
    bool startSucceeds = true;
    bool desktopToolInstalled = false;
    // What was tried, in order, each entry led by the way it was started. Commands and programs
    // are entered even when startSucceeds is false, so a test can tell a failed start from none.
    QStringList started;

    bool fileExists(const QString& path) override { return path == existingFile; }
    bool startCommandLine(const QString& commandLine) override
    {
        started.append(QStringLiteral("command ") + commandLine);
        return startSucceeds;
    }
    bool startProgram(const QString& path) override
    {
        started.append(QStringLiteral("program ") + path);
        return startSucceeds;
    }
    bool startDesktopSystemInfo() override
    {
        // Unlike the two starts above, a missing desktop tool leaves no entry; the test then sees
        // an empty list.
        if (desktopToolInstalled)
            started.append(QStringLiteral("desktop"));
        return desktopToolInstalled;
    }
};

// The bytes are stored as given: a closing zero byte is part of the value only if the caller
// includes it.
FakeRegistry::Value text(const QByteArray& bytes)
{
    return {Registry::String, bytes};
}

// A shell script that writes its name and its arguments, one a line, into marker.
QString writeScript(const QString& path, const QString& marker)
{
    QFile script(path);
    if (!script.open(QIODevice::WriteOnly))
        return {};
    script.write("#!/bin/sh\nprintf '%s\\n' \"${0##*/}\" \"$@\" > '" + marker.toLocal8Bit() + "'\n");
    // Closing writes out the buffered text, and Linux refuses to execute a file that is still open
    // for writing.
    script.close();
    script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

// A file that is not there yet gives an empty list, not a failure, so QTRY_COMPARE can call this
// again until the script has written. Empty lines are dropped, so an empty argument would not
// show.
QStringList linesOf(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLocal8Bit(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace

class TestAbout : public QObject
{
    Q_OBJECT
private slots:
    void showsTitleVersionAndDescription()
    {
        ScriptedResponder responder;
        frmAbout about(responder);
        QCOMPARE(about.windowTitle(), QStringLiteral("About Tallyrun Editor"));
        QCOMPARE(control<QLabel>(about, "lblTitle")->text(), QStringLiteral("Tallyrun Editor"));
        QCOMPARE(control<QLabel>(about, "lblVersion")->text(), QStringLiteral("Version 1.0.2"));
        QCOMPARE(control<QLabel>(about, "lblDescription")->text(),
                 QStringLiteral(
                     "The Tallyrun Editor is a companion application to the Fly! II Tallyrun add-in. "
                     "Checklists can be created, modified, and saved via a simple easy-to-use interface."));
        QVERIFY(control<QLabel>(about, "lblDescription")->wordWrap());
        QVERIFY(!control<QLabel>(about, "picIcon")->pixmap().isNull());
        QCOMPARE(control<QPushButton>(about, "cmdOK")->text(), QStringLiteral("OK"));
        QVERIFY(control<QPushButton>(about, "cmdOK")->isDefault());
        QCOMPARE(control<QPushButton>(about, "cmdSysInfo")->text(), QStringLiteral("&System Info..."));
        // The expected size is given in twips, 1440 to the inch: at 15 twips a pixel it comes to
        // 382 by 237.
        QCOMPARE(about.size(), QSize(Twips::toPixelsX(5730), Twips::toPixelsY(3555)));
        const Qt::WindowFlags flags = about.windowFlags();
        // The absence of each hint is checked singly, as testFlag with a combined value would only
        // fail if all of them were set.
        for (Qt::WindowType absent : {Qt::WindowSystemMenuHint, Qt::WindowCloseButtonHint,
                                      Qt::WindowMinimizeButtonHint, Qt::WindowMaximizeButtonHint})
            QVERIFY(!flags.testFlag(absent));
        QVERIFY(!about.isModal());
    }

    // Drawn from the SVG at each size: the board's blue fills the middle of its left edge, the
    // paper is white at the centre, and the corners stay clear.
    void applicationIconIsDrawnAtEverySize_data()
    {
        QTest::addColumn<int>("extent");
        for (int extent : {16, 32, 48, 256})
            QTest::addRow("%d", extent) << extent;
    }
    void applicationIconIsDrawnAtEverySize()
    {
        QFETCH(int, extent);
        // A device pixel ratio of 1.0 makes the image's pixels equal the extent on any screen, so
        // the sample points below hold.
        const QImage image = applicationIcon().pixmap(QSize(extent, extent), 1.0).toImage();
        QCOMPARE(image.size(), QSize(extent, extent));
        // The sample points scale with the extent: at 16 the board is read at (3, 8) and the paper
        // at (8, 10), at 256 at (48, 128) and (128, 160). The board's exact shade is left open; it
        // need only be opaque and have blue more than 40 above red.
        const QColor board = image.pixelColor(extent * 3 / 16, extent / 2);
        QVERIFY2(board.blue() > board.red() + 40 && board.alpha() == 255, qPrintable(board.name()));
        QCOMPARE(image.pixelColor(extent / 2, extent * 5 / 8), QColor(Qt::white));
        for (const QPoint corner :
             {QPoint(0, 0), QPoint(extent - 1, 0), QPoint(0, extent - 1), QPoint(extent - 1, extent - 1)})
            QCOMPARE(image.pixelColor(corner).alpha(), 0);
    }

    void pictureIsTheApplicationIcon()
    {
        ScriptedResponder responder;
        frmAbout about(responder);
        const QPixmap picture = control<QLabel>(about, "picIcon")->pixmap();
        const QSize size(Twips::toPixelsX(540), Twips::toPixelsY(540));
        // The size is compared without the screen's scaling, while the picture itself is compared
        // with an icon drawn at the same pixel ratio; otherwise the two images would differ in
        // size on a scaled screen.
        QCOMPARE(picture.deviceIndependentSize().toSize(), size);
        QCOMPARE(picture.toImage(), applicationIcon().pixmap(size, picture.devicePixelRatio()).toImage());
    }

    // The rule is etched in the palette's shadow and light colours, whatever the palette, and
    // follows a change of it.
    void etchedRuleIsShadowOverLight_data()
    {
        QTest::addColumn<QColor>("shadow");
        QTest::addColumn<QColor>("light");
        QTest::newRow("classic") << QColor(128, 128, 128) << QColor(Qt::white);
        QTest::newRow("dark") << QColor(0x1b, 0x1e, 0x20) << QColor(0x4d, 0x53, 0x57);
    }
    void etchedRuleIsShadowOverLight()
    {
        QFETCH(QColor, shadow);
        QFETCH(QColor, light);
        ScriptedResponder responder;
        frmAbout about(responder);
        about.show();
        // The palette is changed after the window is shown, so colours fixed when it was built
        // would fail here. The window colour is picked to suit the row, light for "classic" and
        // dark for the other, so that it differs from both line colours.
        QPalette palette = about.palette();
        palette.setColor(QPalette::Window, shadow == QColor(128, 128, 128) ? QColor(0xf0, 0xf0, 0xf0)
                                                                           : QColor(0x31, 0x36, 0x3b));
        palette.setColor(QPalette::Dark, shadow);
        palette.setColor(QPalette::Light, light);
        about.setPalette(palette);
        const QImage image = about.grab().toImage();
        const int x = Twips::toPixelsX(3000);
        // The shadow line is one pixel high and the light line two: at 15 twips a pixel they lie
        // on rows 163, 164 and 165.
        QCOMPARE(image.pixelColor(x, Twips::toPixelsY(2445)), shadow);
        QCOMPARE(image.pixelColor(x, Twips::toPixelsY(2460)), light);
        QCOMPARE(image.pixelColor(x, Twips::toPixelsY(2460) + 1), light);
        // Neither line reaches the window's left edge.
        QVERIFY(image.pixelColor(0, Twips::toPixelsY(2445)) != shadow);
    }

    void eachUseOpensAFurtherWindowThatClosesAlone()
    {
        Editor editor;
        editor.action("mnuAbout")->trigger();
        editor.action("mnuAbout")->trigger();
        const QList<frmAbout*> boxes = editor.form.findChildren<frmAbout*>();
        QCOMPARE(boxes.size(), 2);
        // A QPointer turns null when its window is deleted, so the waits below prove that closing
        // destroys the window and does not merely hide it.
        QPointer<frmAbout> first = boxes.at(0);
        QPointer<frmAbout> second = boxes.at(1);
        // The position is worked out in twips and turned into pixels for the comparison. Both
        // windows are expected at the same place, as a further one is not shifted.
        const QPoint centred =
            dialogPosition(Twips::windowRect(&editor.form), Twips::windowRect(first).size(),
                           Twips::screenSize(&editor.form), true);
        for (frmAbout* about : boxes) {
            QVERIFY(about->isVisible());
            QCOMPARE(about->pos(), QPoint(Twips::toPixelsX(centred.x()), Twips::toPixelsY(centred.y())));
        }
        // With two boxes open the editor must stay usable: neither may be modal.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(editor.form.isEnabled());

        control<QPushButton>(*first, "cmdOK")->click();
        QTRY_VERIFY(first.isNull());
        QVERIFY(second && second->isVisible());
        QTest::keyClick(second, Qt::Key_Escape);
        QTRY_VERIFY(second.isNull());
        // Opening and closing the boxes must not have brought up a message.
        QCOMPARE(editor.responder.shown(), QStringList());
    }

    void systemInfo_data()
    {
        QTest::addColumn<QByteArray>("toolPath");   // empty: no such value
        QTest::addColumn<QByteArray>("toolFolder"); // empty: no such value
        QTest::addColumn<QString>("existingFile");
        QTest::addColumn<bool>("startSucceeds");
        QTest::addColumn<bool>("desktopTool");
        QTest::addColumn<QStringList>("started");
        QTest::addColumn<bool>("unavailable");

        // The length is given because a zero byte would otherwise end the literal: 40 characters
        // and the zero make 41. The expected command line has no zero, so it must be dropped on
        // the way.
        const QByteArray path("C:\\WINDOWS\\System32\\msinfo32.exe /report\0", 41);
        const QByteArray folder("C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\0", 53);
        const QString program =
            QStringLiteral("C:\\Program Files\\Common Files\\Microsoft Shared\\MSInfo\\MSINFO32.EXE");
        // The rows fix the order of the search. A command line in the registry is used first, then
        // the folder, and the desktop's tool only when neither value exists. Both values are
        // present here, and only the command is started.
        QTest::newRow("the tool's command line")
            << path << folder << program << true << true
            << QStringList{"command C:\\WINDOWS\\System32\\msinfo32.exe /report"} << false;
        // A command that fails leads straight to the message, although a desktop tool is
        // installed.
        QTest::newRow("the command line does not start")
            << path << QByteArray() << QString() << false << true
            << QStringList{"command C:\\WINDOWS\\System32\\msinfo32.exe /report"} << true;
        QTest::newRow("the tool's folder") << QByteArray() << folder << program << true << true
                                           << QStringList{"program " + program} << false;
        // A folder value without the program in it also ends the search: nothing is started, not
        // even the installed desktop tool.
        QTest::newRow("the folder holds no MSINFO32.EXE")
            << QByteArray() << folder << QString() << true << true << QStringList{} << true;
        QTest::newRow("the program in the folder does not start")
            << QByteArray() << folder << program << false << true << QStringList{"program " + program}
            << true;
        QTest::newRow("no values: the desktop's tool")
            << QByteArray() << QByteArray() << QString() << true << true << QStringList{"desktop"} << false;
        QTest::newRow("no values and no desktop tool")
            << QByteArray() << QByteArray() << QString() << true << false << QStringList{} << true;
    }

    void systemInfo()
    {
        QFETCH(QByteArray, toolPath);
        QFETCH(QByteArray, toolFolder);
        QFETCH(QString, existingFile);
        QFETCH(bool, startSucceeds);
        QFETCH(bool, desktopTool);
        QFETCH(QStringList, started);
        QFETCH(bool, unavailable);

        FakeRegistry registry;
        // An empty column leaves the key out altogether, not just the value, so openKey itself
        // fails.
        if (!toolPath.isEmpty())
            registry.set(msinfoKey, QStringLiteral("PATH"), text(toolPath));
        if (!toolFolder.isEmpty())
            registry.set(locationKey, QStringLiteral("MSINFO"), text(toolFolder));
        FakeLauncher launcher;
        launcher.existingFile = existingFile;
        launcher.startSucceeds = startSucceeds;
        launcher.desktopToolInstalled = desktopTool;

        ScriptedResponder responder;
        // The expected message is registered before the click, which will ask for it. The bool
        // fetched above hides the string of the same name, hence the "::".
        if (unavailable)
            responder.expectMessage(::unavailable, QStringLiteral("Tallyrun Editor"), QMessageBox::NoIcon,
                                    QMessageBox::Ok, QMessageBox::Ok);
        // Declared after the fakes and the responder, so the window is destroyed before the
        // objects it was given.
        frmAbout about(responder);
        about.setSystemInfo(registry, launcher);
        about.show();
        control<QPushButton>(about, "cmdSysInfo")->click();

        // Compared without waiting: the whole search has to run within the click.
        QCOMPARE(launcher.started, started);
        // Nothing pending means that the expected message did come up.
        QCOMPARE(responder.pending(), 0);
        QCOMPARE(registry.openKeys(), 0);
        QCOMPARE(registry.wrongOpens(), 0);
        // A failed search must leave the About window open.
        QVERIFY(about.isVisible());
    }

    void getKeyValue_data()
    {
        QTest::addColumn<bool>("keyExists");
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QByteArray>("data"); // null: no such value
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("value");

        // On failure the result is emptied, not left at the "before" it starts with.
        QTest::newRow("no key") << false << 1u << QByteArray() << false << "";
        QTest::newRow("no value") << true << 1u << QByteArray() << false << "";
        QTest::newRow("text with its zero byte")
            << true << 1u << QByteArray("C:\\MSInfo\0", 10) << true << "C:\\MSInfo";
        QTest::newRow("text without a zero byte")
            << true << 1u << QByteArray("C:\\MSInfo") << true << "C:\\MSInfo";
        // The bytes 78 56 34 12 are read from the last to the first, which gives "&h12345678".
        QTest::newRow("double word, last byte first")
            << true << 4u << QByteArray("\x78\x56\x34\x12", 4) << true << "&h12345678";
        // Each byte is written in hexadecimal without padding: 0A, 0B, 0C, 0D become "ABCD", not
        // "0A0B0C0D".
        QTest::newRow("double word bytes without leading zeros")
            << true << 4u << QByteArray("\x0D\x0C\x0B\x0A", 4) << true << "&hABCD";
        // Read from the end the bytes are 0, 0, 0 and 1, yet only three digits are expected: the
        // digit of a zero last byte does not appear.
        QTest::newRow("double word whose last byte is zero loses it")
            << true << 4u << QByteArray("\x01\x00\x00\x00", 4) << true << "&h001";
        // The call succeeds for a type it does not convert, and the result keeps its earlier text.
        QTest::newRow("other type leaves the text alone")
            << true << 3u << QByteArray("\x01\x02", 2) << true << "before";
        // This row and the next pin the buffer to 1024 bytes, since FakeRegistry refuses a value
        // larger than the buffer it is handed.
        QTest::newRow("value filling the buffer")
            << true << 1u << QByteArray(1024, 'a') << true << QString(1024, 'a');
        QTest::newRow("value larger than the buffer") << true << 1u << QByteArray(1025, 'a') << false << "";
    }

    void getKeyValue()
    {
        QFETCH(bool, keyExists);
        QFETCH(quint32, type);
        QFETCH(QByteArray, data);
        QFETCH(bool, read);
        QFETCH(QString, value);

        FakeRegistry registry;
        // A value under another name makes the key exist while MSINFO is still missing, which is
        // what sets "no value" apart from "no key".
        if (keyExists)
            registry.set(locationKey, QStringLiteral("Other"), text("x"));
        if (!data.isNull())
            registry.set(locationKey, QStringLiteral("MSINFO"), {type, data});
        // A start value that no row stores, so a result left alone can be told from one that was
        // emptied.
        QString result = QStringLiteral("before");
        QCOMPARE(GetKeyValue(registry, Registry::LocalMachine, locationKey, QStringLiteral("MSINFO"), result),
                 read);
        QCOMPARE(result, value);
        QCOMPARE(registry.openKeys(), 0);
        QCOMPARE(registry.wrongOpens(), 0);
    }

    // Uses the real systemRegistry instead of the fake: the lookup must fail and empty the result.
    void thisSystemHasNoRegistryValues()
    {
        QString value = QStringLiteral("before");
        QVERIFY(
            !GetKeyValue(systemRegistry(), Registry::LocalMachine, msinfoKey, QStringLiteral("PATH"), value));
        QCOMPARE(value, QString());
    }

    void desktopLauncherFindsTheFirstListedToolOnItsPath()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString marker = folder.filePath(QStringLiteral("started"));
        // The launcher searches this folder alone, so tools installed on the machine cannot affect
        // the outcome. While it is empty, the start must fail.
        DesktopLauncher launcher({folder.path()});
        QVERIFY(!launcher.startDesktopSystemInfo());

        const QList<DesktopLauncher::Program>& programs = DesktopLauncher::systemInfoPrograms();
        QVERIFY(programs.size() >= 2);
        // The second and third of the list are installed: the second starts.
        writeScript(folder.filePath(programs.at(1).name), marker);
        // This script would write to a different file, so that starting it, instead of or beside
        // the second, is noticed.
        writeScript(folder.filePath(programs.at(2).name), folder.filePath(QStringLiteral("wrong")));
        QVERIFY(launcher.startDesktopSystemInfo());
        // The script runs as a process of its own and may finish later, hence the wait. Its first
        // line is its name, the rest the arguments listed for that program.
        QTRY_COMPARE(linesOf(marker), QStringList{programs.at(1).name} + programs.at(1).arguments);
        QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("wrong"))));
    }

    void desktopLauncherStartsWithoutAShell()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString marker = folder.filePath(QStringLiteral("arguments"));
        const QString script = writeScript(folder.filePath(QStringLiteral("tool")), marker);
        DesktopLauncher launcher({folder.path()});

        // Quotes group words, but "$HOME;x" must arrive unchanged: a shell would have put in the
        // home folder and taken the semicolon as the end of the command.
        QVERIFY(launcher.startCommandLine(script + QStringLiteral(" /report \"two words\" $HOME;x")));
        QTRY_COMPARE(linesOf(marker), QStringList({"tool", "/report", "two words", "$HOME;x"}));
        // Removed so that lines left by the first run cannot be read as the second's.
        QFile::remove(marker);
        QVERIFY(launcher.startProgram(script));
        QTRY_COMPARE(linesOf(marker), QStringList{"tool"});

        QVERIFY(launcher.fileExists(script));
        // A folder exists at this path but does not count as a file.
        QVERIFY(!launcher.fileExists(folder.path()));
        QVERIFY(!launcher.startProgram(folder.filePath(QStringLiteral("missing"))));
        // A command line of spaces names no program, so it must be refused.
        QVERIFY(!launcher.startCommandLine(QStringLiteral("   ")));
    }
};

QTEST_MAIN(TestAbout)
#include "tst_about.moc"
