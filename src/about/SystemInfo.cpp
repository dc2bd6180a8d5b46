/*
 * Finds a system information tool and starts it. StartSysInfo() has GetKeyValue() look up two
 * registry values in turn and hands what it finds to a ProgramLauncher; only when neither can be
 * read does it turn to the desktop's own programs. DesktopLauncher starts programs detached
 * through QProcess, so a started tool outlives the editor.
 */
#include "about/SystemInfo.h"

#include "model/AppIdentity.h"
#include "ui/DialogRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {

// A value longer than this makes queryValue() fail, so GetKeyValue() reports it as not read.
constexpr int valueBufferSize = 1024;

const QString msinfoKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools\\MSINFO");
const QString msinfoValue = QStringLiteral("PATH");
const QString locationKey = QStringLiteral("SOFTWARE\\Microsoft\\Shared Tools Location");
const QString locationValue = QStringLiteral("MSINFO");
const QString msinfoProgram = QStringLiteral("\\MSINFO32.EXE");

} // namespace

const QList<DesktopLauncher::Program>& DesktopLauncher::systemInfoPrograms()
{
    static const QList<Program> programs = {
        {QStringLiteral("gnome-control-center"), {QStringLiteral("info-overview")}},
        {QStringLiteral("kinfocenter"), {}},
        {QStringLiteral("xfce4-about"), {}},
        {QStringLiteral("hardinfo2"), {}},
        {QStringLiteral("hardinfo"), {}},
    };
    return programs;
}

DesktopLauncher::DesktopLauncher(QStringList searchPaths) : m_searchPaths(std::move(searchPaths)) {}

bool DesktopLauncher::fileExists(const QString& path)
{
    return QFileInfo(path).isFile();
}

bool DesktopLauncher::startCommandLine(const QString& commandLine)
{
    // Double quotes keep a path with spaces whole: "/opt/my tool" -v gives the program /opt/my
    // tool and the argument -v.
    QStringList arguments = QProcess::splitCommand(commandLine);
    // A blank command line splits into nothing, and takeFirst() needs at least one element.
    if (arguments.isEmpty())
        return false;
    const QString program = arguments.takeFirst();
    return QProcess::startDetached(program, arguments);
}

bool DesktopLauncher::startProgram(const QString& path)
{
    // The path is passed whole and not split, so it may hold spaces without quotes.
    return QProcess::startDetached(path, {});
}

bool DesktopLauncher::startDesktopSystemInfo()
{
    for (const Program& program : systemInfoPrograms()) {
        const QString path = QStandardPaths::findExecutable(program.name, m_searchPaths);
        // The first program found decides the result; if it fails to start, the later ones are not
        // tried.
        if (!path.isEmpty())
            return QProcess::startDetached(path, program.arguments);
    }
    return false;
}

bool GetKeyValue(Registry& registry, Registry::Root keyRoot, const QString& keyName, const QString& subKeyRef,
                 QString& keyVal)
{
    Registry::Key key = 0;
    if (!registry.openKey(keyRoot, keyName, Registry::allAccess, key)) {
        keyVal.clear();
        return false;
    }
    QByteArray buffer(valueBufferSize, '\0');
    quint32 type = 0;
    int size = 0;
    if (!registry.queryValue(key, subKeyRef, type, buffer, size)) {
        keyVal.clear();
        // The key is open by now, so this way out must close it too.
        registry.closeKey(key);
        return false;
    }

    // The buffer keeps its full length, zero-filled; only its first size bytes belong to the
    // value.
    QByteArray value = buffer.left(size);
    // Strings are stored with their terminating zero byte.
    if (!value.isEmpty() && value.back() == '\0')
        value.chop(1);
    if (type == Registry::String) {
        keyVal = QString::fromLocal8Bit(value);
    } else if (type == Registry::DoubleWord) {
        keyVal = QStringLiteral("&h");
        for (qsizetype i = value.size() - 1; i >= 0; --i)
            keyVal += QString::number(static_cast<quint8>(value.at(i)), 16).toUpper();
    }
    registry.closeKey(key);
    return true;
}

void StartSysInfo(Registry& registry, ProgramLauncher& launcher, DialogRunner& dialogs, QWidget* parent)
{
    bool started = false;
    QString path;
    // A value that can be read settles the choice: if its tool then fails to start, the message
    // follows and the other sources are not tried.
    if (GetKeyValue(registry, Registry::LocalMachine, msinfoKey, msinfoValue, path)) {
        started = launcher.startCommandLine(path);
    } else if (GetKeyValue(registry, Registry::LocalMachine, locationKey, locationValue, path)) {
        // This value is taken as a folder, so C:\Tools becomes C:\Tools\MSINFO32.EXE, which must
        // exist as a file before it is started.
        path += msinfoProgram;
        started = launcher.fileExists(path) && launcher.startProgram(path);
    } else {
        // Where the registry names no tool, as on Linux, the desktop may have one of its own.
        started = launcher.startDesktopSystemInfo();
    }
    if (!started)
        dialogs.message(parent, QMessageBox::NoIcon, QString::fromLatin1(AppIdentity::title),
                        QStringLiteral("System Information Is Unavailable At This Time"), QMessageBox::Ok);
}
