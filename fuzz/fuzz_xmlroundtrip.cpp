// A document generated from the fuzzer's bytes, saved by the XML writer and opened again: the
// file must read back as the same document, texts exact to the character. Arbitrary bytes
// seldom make a valid file, and a text the reader and the writer lose alike would go unseen
// when the reader's own output is saved.

#include "FuzzSupport.h"

#include "xmlfile/ChecklistReader.h"
#include "xmlfile/ChecklistWriter.h"

#include <QDate>
#include <QFile>

#include <cstdint>

namespace {

const fuzz::Workspace& workspace()
{
    static const fuzz::Workspace folder = [] {
        fuzz::Workspace made;
        const bool copied =
            QFile::copy(QStringLiteral(TALLYRUN_DTD_PATH), made.path(QStringLiteral("Checklist13.dtd")));
        fuzz::require(copied, "the document type definition is copied into the workspace");
        return made;
    }();
    return folder;
}

// The author block as a saved file gives it back: an e-mail address only under an author's
// name, and no empty field.
QStringList savedAuthor(const Prologue& prologue)
{
    return {prologue.Author.isEmpty() ? QStringLiteral("-") : QStringLiteral("Author ") + prologue.Author,
            prologue.Author.isEmpty() || prologue.eMail.isEmpty()
                ? QStringLiteral("-")
                : QStringLiteral("e-mail ") + prologue.eMail,
            prologue.Description.isEmpty() ? QStringLiteral("-")
                                           : QStringLiteral("Description ") + prologue.Description};
}

QStringList readAuthor(const AuthorFields& fields)
{
    const auto field = [](const char* name, const std::optional<QString>& value) {
        return value && !value->isEmpty() ? QLatin1String(name) + QLatin1Char(' ') + *value
                                          : QStringLiteral("-");
    };
    return {field("Author", fields.Author), field("e-mail", fields.eMail),
            field("Description", fields.Description)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Workspace& folder = workspace();
    Prologue prologue;
    const std::unique_ptr<Checklists> document =
        fuzz::generateDocument(data, size, fuzz::Alphabet::Xml, prologue);
    const QString path = folder.path(QStringLiteral("generated.xml"));
    const SaveResult save =
        writeChecklistFile(*document, document->aircraft, prologue, path, folder.folder(), QDate(2002, 3, 5));
    fuzz::require(save.ok(), "a generated document saves", {}, {save.error().message});

    const ReadResult read = readChecklistFile(path);
    fuzz::require(read.ok(), "a saved file opens", {},
                  {!read.ok() ? loadErrorMessage(read.error()) : QString()});
    const QStringList expected = fuzz::describe(*document);
    fuzz::require(fuzz::describe(*read->document) == expected, "a saved file opens as the same document",
                  expected, fuzz::describe(*read->document));
    fuzz::require(readAuthor(read->author) == savedAuthor(prologue), "the author block opens as saved",
                  savedAuthor(prologue), readAuthor(read->author));
    return 0;
}
