#pragma once

#include "model/Checklists.h"
#include "model/Prologue.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <memory>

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

// One character as a string. QString::fromUcs4 would drop a U+FEFF as a byte order mark.
inline QString character(char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        const QChar pair[] = {QChar(QChar::highSurrogate(c)), QChar(QChar::lowSurrogate(c))};
        return QString(pair, 2);
    }
    return QString(QChar(static_cast<char16_t>(c)));
}

// Which characters a generated text may hold: any XML 1.0 allows, or those an LCR round trip is
// measured on (no C1 controls, whose Windows-1252 bytes are partly undefined).
enum class Alphabet { Xml, Lcr };

// A document built from the fuzzer's bytes: checklists and items of every kind (and a kind code
// out of range), in collection orders that differ from their zorder, with texts of spaces, line
// breaks, markup characters, U+FEFF and characters from every plane. The author block goes to
// `prologue`.
std::unique_ptr<Checklists> generateDocument(const std::uint8_t* data, std::size_t size, Alphabet alphabet,
                                             Prologue& prologue);

// Stops the fuzzer with a report when a property does not hold.
void require(bool holds, const char* what, const QStringList& expected = {}, const QStringList& actual = {});

} // namespace fuzz
