#include "about/ApplicationIcon.h"

#include "model/AppIdentity.h"

QIcon applicationIcon()
{
    // An SVG icon is drawn afresh at each size asked for, so it stays sharp at any scale.
    return QIcon(QStringLiteral(":/icons/%1.svg").arg(QLatin1String(AppIdentity::desktopId)));
}
