// Arbitrary bytes as an LCR file. Whatever the bytes, the reader must return a document or an
// error; a document it returns must export, and the exported file must import as the same
// document.

#include "FuzzSupport.h"

#include "lcr/LcrReader.h"
#include "lcr/LcrWriter.h"

#include <cstdint>

namespace {

const fuzz::Workspace& workspace()
{
    static const fuzz::Workspace folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Workspace& folder = workspace();
    const QString input = folder.write(QStringLiteral("input.txt"), data, size);
    const LcrReadResult read = parseLcrFile(input);
    fuzz::require(!read.document != !read.error, "the reader returns either a document or an error");
    if (read.error)
        return 0;

    const QString exported = folder.path(QStringLiteral("exported.txt"));
    const LcrWriteResult write = writeLcrFile(*read.document, exported);
    fuzz::require(write.ok(), "a document that was imported can be exported", {}, {write.message});

    const LcrReadResult again = parseLcrFile(exported);
    fuzz::require(again.document != nullptr, "an exported file imports", {},
                  {again.error ? lcrErrorText(*again.error, exported) : QString()});
    fuzz::require(fuzz::describe(*again.document) == fuzz::describe(*read.document),
                  "an exported file imports as the same document", fuzz::describe(*read.document),
                  fuzz::describe(*again.document));
    return 0;
}
