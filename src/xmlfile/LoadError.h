#pragma once

#include <QString>

// Why a checklist file could not be loaded: the parser's reason, and the line and position in
// the file, 1-based (0 where the file could not be read at all).
struct LoadError
{
    QString reason; // without a trailing line break
    int line = 0;
    int position = 0;
};
