// A document generated from the fuzzer's bytes, exported by the LCR writer and imported again:
// the file must give back what the format can keep of it. LCR writes a line break as one space,
// loses the spaces that begin and end a text, holds only Windows-1252 ("?" for the rest) and
// has no author block.

#include "FuzzSupport.h"

#include "lcr/LcrReader.h"
#include "lcr/LcrWriter.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstdint>

namespace {

const fuzz::Workspace& workspace()
{
    static const fuzz::Workspace folder;
    return folder;
}

QString keptByLcr(const QString& text)
{
    QString joined = text;
    joined.replace(QLatin1String("\r\n"), QLatin1String(" "));
    joined.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    QByteArray bytes;
    for (const uint c : joined.toUcs4()) {
        // One encoder per character: its error state outlives resetState().
        QStringEncoder encoder("windows-1252", QStringConverter::Flag::Stateless);
        const QByteArray one = encoder.encode(fuzz::character(c));
        bytes += encoder.hasError() || one.size() != 1 ? QByteArray("?") : one;
    }
    QString kept = QStringDecoder("windows-1252").decode(bytes);
    qsizetype begin = 0, end = kept.size();
    while (begin < end && kept.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && kept.at(end - 1) == QLatin1Char(' '))
        --end;
    return kept.mid(begin, end - begin);
}

// The document as LCR keeps it, every text through keptByLcr.
std::unique_ptr<Checklists> asKept(const Checklists& document)
{
    auto kept = std::make_unique<Checklists>();
    kept->aircraft = keptByLcr(document.aircraft);
    for (const Checklist* checklist : document.inZorder()) {
        Checklist& copy =
            kept->add(keptByLcr(checklist->key), keptByLcr(checklist->sound), false, checklist->separator);
        copy.zorder = static_cast<qint16>(kept->Count() - 1);
        if (!checklist->items)
            continue;
        Checkitems& items = copy.ensureItems();
        for (const Checkitem* item : checklist->items->inZorder()) {
            Checkitem& added = items.add(QStringLiteral("CI%1").arg(items.Count()),
                                         keptByLcr(item->challenge), keptByLcr(item->response),
                                         keptByLcr(item->sound), keptByLcr(item->notes), item->kind);
            added.zorder = static_cast<qint16>(items.Count() - 1);
        }
    }
    return kept;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fuzz::Workspace& folder = workspace();
    Prologue prologue;
    const std::unique_ptr<Checklists> document =
        fuzz::generateDocument(data, size, fuzz::Alphabet::Lcr, prologue);
    const QString path = folder.path(QStringLiteral("generated.txt"));
    const LcrWriteResult write = writeLcrFile(*document, path);
    fuzz::require(write.ok(), "a generated document exports", {}, {write.error()});

    const LcrReadResult read = parseLcrFile(path);
    fuzz::require(read.ok(), "an exported file imports", {},
                  {!read.ok() ? lcrErrorText(read.error(), path) : QString()});
    const QStringList expected = fuzz::describe(*asKept(*document));
    fuzz::require(fuzz::describe(*read->document) == expected, "an exported file imports as what LCR keeps",
                  expected, fuzz::describe(*read->document));
    return 0;
}
