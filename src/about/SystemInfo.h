#pragma once

#include "about/Registry.h"

#include <QList>
#include <QString>
#include <QStringList>

class DialogRunner;
class QWidget;

// Starting programs, as the System Info button needs it.
class ProgramLauncher
{
public:
    virtual ~ProgramLauncher() = default;

    virtual bool fileExists(const QString& path) = 0;
    // Both run a program of its own; false when it cannot be started.
    virtual bool startCommandLine(const QString& commandLine) = 0;
    virtual bool startProgram(const QString& path) = 0;
    // Starts the desktop's own system information program; false when none is installed.
    virtual bool startDesktopSystemInfo() = 0;
};

// Starts programs without a shell and finds the desktop's system information program on the
// search path.
class DesktopLauncher : public ProgramLauncher
{
public:
    struct Program
    {
        QString name;
        QStringList arguments;
    };
    // The desktops' system information programs, the first one found is started.
    static const QList<Program>& systemInfoPrograms();

    // Looks in searchPaths, or on PATH when they are empty.
    explicit DesktopLauncher(QStringList searchPaths = {});

    bool fileExists(const QString& path) override;
    bool startCommandLine(const QString& commandLine) override;
    bool startProgram(const QString& path) override;
    bool startDesktopSystemInfo() override;

private:
    QStringList m_searchPaths;
};

// Reads the value subKeyRef of the key keyName under keyRoot into keyVal. True when it was read;
// otherwise keyVal is empty. A value neither text nor double word leaves keyVal as it was.
bool GetKeyValue(Registry& registry, Registry::Root keyRoot, const QString& keyName, const QString& subKeyRef,
                 QString& keyVal);

// The System Info button: the system information tool the registry names, or else the
// desktop's own; when there is none or it does not start, a message says so.
void StartSysInfo(Registry& registry, ProgramLauncher& launcher, DialogRunner& dialogs, QWidget* parent);
