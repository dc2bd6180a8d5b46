#pragma once

#include <QString>

// What a file named without a file dialog (on the command line, or dropped on the window) is
// taken for.
enum class FileKind {
    Checklist, // starts with "<" after a byte order mark and white space, or is named *.xml
    Lcr,       // named *.lcr or *.txt, and does not start with "<"
    Unknown,   // anything else
};

// An LCR record never starts with "<", so the content decides first; a file that cannot be read,
// or whose first character is not "<", goes by its extension, so that a broken *.xml file is
// reported as a checklist file. Never reads from anything but a regular file.
FileKind fileKind(const QString& path);
