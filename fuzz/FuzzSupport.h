#pragma once

#include "model/Checklists.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace fuzz {

// One folder per fuzzing process: creating a folder per input would cost more than the read.
class Workspace
{
public:
    Workspace();
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }
    // Replaces the file `name` with the bytes given and returns its path.
    QString write(const QString& name, const std::uint8_t* data, std::size_t size) const;

private:
    QTemporaryDir m_dir;
};

// A document in display order, with what neither file format carries left out: keys, zorder
// values, hidden flags, and the fixed texts of links, pauses and line breaks.
QStringList describe(const Checklists& document);

// Stops the fuzzer with a report when a property does not hold.
void require(bool holds, const char* what, const QStringList& expected = {}, const QStringList& actual = {});

} // namespace fuzz
