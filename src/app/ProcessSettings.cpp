#include "app/ProcessSettings.h"

#include <QSettings>
#include <QString>
#include <QThreadPool>

void applyProcessSettings()
{
    // The editor keeps no settings between runs, but Qt's file dialog restores and saves its state
    // in the user's settings; user and system settings are sent to a folder that cannot exist, so
    // nothing is read or written.
    const QString nowhere = QStringLiteral("/dev/null");
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
    // Qt's raster engine splits a fill of many rows across the global thread pool, and the first
    // paint of the scroll bars' gradients would start four threads: for windows this small,
    // starting them costs more than the fills. The editor runs nothing else on the pool.
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}
