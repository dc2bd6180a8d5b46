#pragma once

#include <QProcess>

// The number of a process that has ended, so that recovery copies made under it are left over
// from an editor that is no longer running.
inline qint64 endedProcess()
{
    QProcess process;
    process.start(QStringLiteral("true"), {});
    if (!process.waitForStarted())
        return -1;
    const qint64 pid = process.processId();
    process.waitForFinished();
    return pid;
}
