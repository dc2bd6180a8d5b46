#pragma once

#include "model/Result.h"

#include <QByteArrayView>
#include <QString>

// Done, or why the file was left as it was, as a clause ("it is not a file").
using SaveFileResult = Result<void, QString>;

// Replaces the file at `path` (a link is followed, and stays a link) by `bytes`, with the
// permission bits, owner and group of the file it replaces, once they are all on the disk.
// After a failure nothing new is left beside it. A save killed before its end leaves at most its
// new file, named ".tallyrun-save-" and a hash of the file's name, which the next save of the file
// removes.
SaveFileResult saveFileAtomically(const QString& path, QByteArrayView bytes);
