#include "about/ApplicationIcon.h"
#include "app/FileArgument.h"
#include "app/ProcessSettings.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/RecoveryKeeper.h"
#include "model/AppIdentity.h"
#include "session/RecentFiles.h"
#include "session/RecoveryStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

const QString fileHelp = QStringLiteral(
    "A checklist file to open, as File > Open does, or an LCR text file to import, as File > Import "
    "LCR Format does. A file whose first character (after a byte order mark and white space) is "
    "\"<\", or one named *.xml, is a checklist file; any other is an LCR file (*.txt, *.lcr). A local "
    "file: URL names its file as a path does.");

// The options QApplication takes from the command line for itself (-platform, -style, ...): only
// the application object can tell them, and it needs a display, which --help must not.
bool isQtOption(const QString& name)
{
    static const QStringList names = {
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("geometry"),
        QStringLiteral("icon"),
        QStringLiteral("title"),
        QStringLiteral("reverse"),
        QStringLiteral("session"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("widgetcount"),
        QStringLiteral("testability"),
        QStringLiteral("qmljsdebugger"),
        QStringLiteral("display"),
        QStringLiteral("name"),
        QStringLiteral("visual"),
        QStringLiteral("nograb"),
        QStringLiteral("dograb"),
    };
    return names.contains(name);
}

class CommandLine
{
public:
    CommandLine()
    {
        m_parser.setApplicationDescription(
            QStringLiteral("An editor for the aircraft checklists of the Tallyrun add-in of Fly! II."));
        // Qt's own options are written with one dash: -platform is not -p -l -a ...
        m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
        // Not addHelpOption(): its --help-all would promise Qt's options, which only a running
        // QApplication could list.
        m_parser.addOption(
            QCommandLineOption({QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")},
                               QStringLiteral("Displays this help.")));
        m_parser.addVersionOption();
        m_parser.addOption(QCommandLineOption(
            QStringLiteral("no-recovery"),
            QStringLiteral(
                "Keeps no recovery copies during this run and offers none left by an earlier one. "
                "Otherwise a copy of a document with unsaved changes is kept in %1 until it is saved, "
                "discarded or the editor is closed. The editor's settings (the recent files) are kept "
                "in %2.")
                .arg(RecoveryStore::defaultFolder(), settingsFilePath())));
        m_parser.addPositionalArgument(QStringLiteral("FILE"), fileHelp, QStringLiteral("[FILE]"));
    }

    // False, with the reason kept for fail(), when an option is unknown, more than one file is
    // named or the file is not a local one (fileArgument). Until QApplication has taken its own options out
    // (qtOptionsLeft), those pass, and the files are not counted while there are any, since their values look
    // like files.
    bool parse(const QStringList& arguments, bool qtOptionsLeft)
    {
        const bool parsed = m_parser.parse(arguments);
        QStringList unknown = m_parser.unknownOptionNames();
        if (qtOptionsLeft)
            m_qtOptions = unknown.removeIf(isQtOption) > 0;
        if (!unknown.isEmpty()) {
            m_error = unknown.size() == 1 ? QStringLiteral("Unknown option '%1'.").arg(unknown.first())
                                          : QStringLiteral("Unknown options: %1.").arg(unknown.join(u", "));
            return false;
        }
        if (!parsed && !m_qtOptions) {
            m_error = m_parser.errorText();
            return false;
        }
        if (m_qtOptions)
            return true;
        const QStringList files = m_parser.positionalArguments();
        if (files.size() > 1) {
            m_error = QStringLiteral("Only one file can be opened at a time.");
            return false;
        }
        if (!files.isEmpty() && !wantsHelp() && !wantsVersion()) {
            const FileArgument file = fileArgument(files.first());
            m_error = file.error;
            m_file = file.path;
            return m_error.isEmpty();
        }
        return true;
    }
    // Options that QApplication takes out of the arguments, so that they must be parsed again.
    bool hasQtOptions() const { return m_qtOptions; }
    bool wantsHelp() const { return m_parser.isSet(QStringLiteral("help")); }
    bool wantsVersion() const { return m_parser.isSet(QStringLiteral("version")); }
    bool wantsRecovery() const { return !m_parser.isSet(QStringLiteral("no-recovery")); }
    // The file to open as a local path; empty when none is named.
    QString file() const { return m_file; }

    // --help and --version; -1 when the editor is to start.
    int answerAndExit() const
    {
        if (wantsHelp())
            std::fputs(qPrintable(m_parser.helpText()), stdout);
        else if (wantsVersion())
            std::printf("%s %s\n", qPrintable(QCoreApplication::applicationName()),
                        qPrintable(QCoreApplication::applicationVersion()));
        else
            return -1;
        return EXIT_SUCCESS;
    }
    int fail() const
    {
        const QString program = QStringLiteral("tallyrun-editor");
        std::fprintf(stderr, "%s: %s\nTry '%s --help' for more information.\n", qPrintable(program),
                     qPrintable(m_error), qPrintable(program));
        return EXIT_FAILURE;
    }

private:
    QCommandLineParser m_parser;
    QString m_error;
    QString m_file;
    bool m_qtOptions = false;
};

QStringList argumentList(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QString::fromLatin1(AppIdentity::title));
    QCoreApplication::setApplicationVersion(QStringLiteral("%1.%2.%3")
                                                .arg(AppIdentity::major)
                                                .arg(AppIdentity::minor)
                                                .arg(AppIdentity::revision));

    // Answered before there is a window system to ask, so that --help works without a display.
    CommandLine early;
    if (!early.parse(argumentList(argc, argv), true))
        return early.fail();
    if (!early.hasQtOptions() && (early.wantsHelp() || early.wantsVersion())) {
        QCoreApplication app(argc, argv);
        return early.answerAndExit();
    }

    QApplication app(argc, argv);
    QApplication::setWindowIcon(applicationIcon());
    // Lets a Wayland desktop match the windows to the installed desktop entry and its icon.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(AppIdentity::desktopId));
    CommandLine commandLine;
    if (!commandLine.parse(QApplication::arguments(), false))
        return commandLine.fail();
    if (const int exitCode = commandLine.answerAndExit(); exitCode >= 0)
        return exitCode;

    applyProcessSettings();
    RecentFiles recentFiles;
    // Declared before the window, whose keeper writes to it until the window goes.
    std::unique_ptr<RecoveryStore> recoveryStore;
    if (commandLine.wantsRecovery())
        recoveryStore = std::make_unique<RecoveryStore>();
    MainForm window;
    window.listRecentFiles(recentFiles);
    RecoveryKeeper* recovery = recoveryStore ? &window.keepRecoveryCopies(*recoveryStore) : nullptr;
    window.show();
    if (recovery)
        recovery->offerLeftovers();
    if (!commandLine.file().isEmpty())
        window.openFile(commandLine.file());
    return QApplication::exec();
}
