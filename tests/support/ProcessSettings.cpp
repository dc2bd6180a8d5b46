// Every test program runs with the process-wide settings the editor's main() makes, made as the
// application object is, before the first test.

#include "app/ProcessSettings.h"

#include <QCoreApplication>

Q_COREAPP_STARTUP_FUNCTION(applyProcessSettings)
