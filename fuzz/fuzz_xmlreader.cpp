// Arbitrary bytes as a checklist file, with the document types beside it. Whatever the bytes,
// the reader must return a document or an error; a document it returns must save, and the
// saved file must read back as the same document.

#include "FuzzSupport.h"

#include "xmlfile/ChecklistReader.h"
#include "xmlfile/ChecklistWriter.h"

#include <QDate>
#include <QFile>

#include <cstdint>
#include <optional>

namespace {

constexpr qsizetype roundTripLimit = 256 * 1024;

const fuzz::Workspace& workspace()
{
    static const fuzz::Workspace folder = [] {
        fuzz::Workspace made;
        // 1.3 for the files the editor writes, 1.2 so that the older generation is validated too.
        for (const char* dtd : {TALLYRUN_DTD_PATH, TALLYRUN_DTD12_PATH}) {
            const QString source = QString::fromUtf8(dtd);
            const bool copied = QFile::copy(source, made.path(source.section(QLatin1Char('/'), -1)));
            fuzz::require(copied, "the document type definitions are copied beside the input");
        }
        return made;
    }();
    return folder;
}

// What the author block gives back after a save: the writer stores an e-mail address only
// under an author's name, and no empty field.
QStringList savedAuthor(const AuthorFields& fields)
{
    const QString author = fields.Author.value_or(QString());
    const QString eMail = fields.eMail.value_or(QString());
    const QString description = fields.Description.value_or(QString());
    return {author.isEmpty() ? QStringLiteral("-") : QStringLiteral("Author ") + author,
            author.isEmpty() || eMail.isEmpty() ? QStringLiteral("-") : QStringLiteral("e-mail ") + eMail,
            description.isEmpty() ? QStringLiteral("-") : QStringLiteral("Description ") + description};
}

QStringList readAuthor(const AuthorFields& fields)
{
    const auto field = [](const char* name, const std::optional<QString>& value) {
        return value ? QLatin1String(name) + QLatin1Char(' ') + *value : QStringLiteral("-");
    };
    return {field("Author", fields.Author), field("e-mail", fields.eMail),
            field("Description", fields.Description)};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Workspace& folder = workspace();
    const ReadResult read = readChecklistFile(folder.write(QStringLiteral("input.xml"), data, size));
    fuzz::require(!read.ok() || read->document, "the reader returns either a document or an error");
    if (!read.ok())
        return 0;
    // A few kilobytes of entity references can stand for megabytes of text; saving and reading
    // that again would cost seconds per input under the sanitizers and test nothing new.
    const QStringList expected = fuzz::describe(*read->document);
    qsizetype length = 0;
    for (const QString& line : expected + readAuthor(read->author))
        length += line.size();
    if (length > roundTripLimit)
        return 0;

    Prologue prologue;
    read->author.applyTo(prologue);
    const QString saved = folder.path(QStringLiteral("saved.xml"));
    const SaveResult save = writeChecklistFile(*read->document, read->document->aircraft, prologue, saved,
                                               folder.folder(), QDate(2002, 3, 5));
    fuzz::require(save.ok(), "a document that was read can be saved", {}, {save.error().message});

    const ReadResult again = readChecklistFile(saved);
    // An input may name the saved file as its document type; every input starts without one.
    QFile::remove(saved);
    fuzz::require(again.ok(), "a saved file reads back", {},
                  {!again.ok() ? loadErrorMessage(again.error()) : QString()});
    fuzz::require(fuzz::describe(*again->document) == expected,
                  "a saved file reads back as the same document", expected, fuzz::describe(*again->document));
    fuzz::require(readAuthor(again->author) == savedAuthor(read->author), "the author block reads back",
                  savedAuthor(read->author), readAuthor(again->author));
    return 0;
}
