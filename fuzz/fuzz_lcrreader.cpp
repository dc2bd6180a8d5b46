// Arbitrary bytes as an LCR file. Whatever the bytes, the reader must return a document or an
// error; the same bytes behind a comment line must read the same; a document it returns must
// export, and the exported file must import as the same document.

#include "FuzzSupport.h"

#include "lcr/LcrReader.h"
#include "lcr/LcrWriter.h"

#include <cstdint>

namespace {

// The reader takes a file in pieces of this size; a line, or a CR LF, split between two pieces
// is where a line reader goes wrong.
constexpr std::size_t pieceSize = 64 * 1024;

const fuzz::Workspace& workspace()
{
    static const fuzz::Workspace folder;
    return folder;
}

QStringList outcome(const LcrReadResult& result, qint64 lineOffset)
{
    if (result.ok())
        return fuzz::describe(*result->document);
    return {QString::number(result.error().kind), result.error().message,
            QString::number(result.error().line - lineOffset)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Workspace& folder = workspace();
    const LcrReadResult read = parseLcrFile(folder.write(QStringLiteral("input.txt"), data, size));
    fuzz::require(!read.ok() || read->document, "the reader returns either a document or an error");

    // A comment line long enough that the next piece starts in the middle of the input.
    QByteArray padded = "//" + QByteArray(qsizetype(pieceSize - size / 2 - 4), '/') + "\r\n";
    padded.append(reinterpret_cast<const char*>(data), qsizetype(size));
    const LcrReadResult shifted =
        parseLcrFile(folder.write(QStringLiteral("shifted.txt"),
                                  reinterpret_cast<const std::uint8_t*>(padded.constData()), padded.size()));
    fuzz::require(outcome(shifted, 1) == outcome(read, 0), "a comment line in front changes nothing",
                  outcome(read, 0), outcome(shifted, 1));
    if (!read.ok())
        return 0;

    const QString exported = folder.path(QStringLiteral("exported.txt"));
    const LcrWriteResult write = writeLcrFile(*read->document, exported);
    fuzz::require(write.ok(), "a document that was imported can be exported", {}, {write.error()});

    const LcrReadResult again = parseLcrFile(exported);
    fuzz::require(again.ok(), "an exported file imports", {},
                  {!again.ok() ? lcrErrorText(again.error(), exported) : QString()});
    fuzz::require(fuzz::describe(*again->document) == fuzz::describe(*read->document),
                  "an exported file imports as the same document", fuzz::describe(*read->document),
                  fuzz::describe(*again->document));
    return 0;
}
