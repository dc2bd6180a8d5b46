#pragma once

#include "model/Result.h"

#include <QByteArray>
#include <QString>

// Reading a whole file that may be no larger than a bound. A pipe or device is never opened:
// reading it could block or never end. The reasons are clauses ("it does not exist", "it is
// larger than 12 MB"), empty when nothing stands in the way.

// What the file's entry tells before it is opened: whether it is a regular file within the bound.
QString boundedFileProblem(const QString& path, qint64 maxSize);

// The bytes of a file, or why it could not be read.
using FileBytes = Result<QByteArray, QString>;

// Reads the file at `path` whole, if it is a regular file of at most `maxSize` bytes, and the
// bound holds for what is read too.
FileBytes readBoundedFile(const QString& path, qint64 maxSize);
