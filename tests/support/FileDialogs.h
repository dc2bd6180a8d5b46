#pragma once

#include <QString>

class QFileDialog;

// Types path into a file dialog as a user would, ticks its read-only box when asked, and
// confirms it.
void chooseFile(QFileDialog& dialog, const QString& path, bool readOnly = false);
