#pragma once

#include <QString>

// The FILE of the command line as a local path. File managers and portals may hand a file: URL
// in place of a path; an address of any other scheme names nothing the editor can open.
struct FileArgument
{
    QString path;  // the file as given, or the local file its file: URL names
    QString error; // why the argument is refused; empty when it is taken
};

// Only an argument that starts with a scheme ("file:", "sftp:" ...) is read as a URL, and one of
// another scheme than file: only when no file of that name exists, so that "notes:v2.xml" opens.
FileArgument fileArgument(const QString& argument);
