// Arbitrary bytes on the clipboard, in the editor's own form and as text. Whatever the bytes,
// Paste must find items or a reason; items it finds must copy and paste again as themselves.

#include "FuzzSupport.h"

#include "document/CheckitemClipboard.h"
#include "lcr/AnsiLines.h"
#include "lcr/LcrWriter.h"

#include <QMimeData>

#include <cstdint>

namespace {

// Each item adds exactly five strings, its kind as a number first, so two flat lists are equal
// only when the items match field by field and in order.
QStringList describe(const QList<CheckitemValues>& items)
{
    QStringList lines;
    for (const CheckitemValues& item : items)
        lines << QString::number(static_cast<int>(item.kind)) << item.challenge << item.response << item.sound
              << item.notes;
    return lines;
}

// A failed paste counts as no items, so callers can loop over or compare the result without first
// checking ok().
QList<CheckitemValues> itemsOf(const PastedCheckitems& pasted)
{
    return pasted.ok() ? *pasted : QList<CheckitemValues>();
}

// A null pointer leaves that form off the clipboard, while a pointer to empty bytes or text still
// sets it. Every result passes the checks below, so callers need not repeat them.
PastedCheckitems paste(const QByteArray* own, const QString* text)
{
    QMimeData data;
    if (own)
        data.setData(QLatin1String(checkitemsMimeType), *own);
    if (text)
        data.setText(*text);
    const PastedCheckitems pasted = pastedCheckitems(&data);
    // Success with an empty list fails here, as does an error with no message.
    fuzz::require(pasted.ok() ? !pasted->isEmpty() : !pasted.error().isEmpty(),
                  "Paste finds items or a reason");
    for (const CheckitemValues& item : itemsOf(pasted))
        fuzz::require(
            (item.kind != CheckitemKind::Link || item.response == QLatin1String("COMPLETE")) &&
                (item.kind != CheckitemKind::Pause || item.challenge == QLatin1String("STOP UNTIL")) &&
                (item.kind != CheckitemKind::Break || item.response.isEmpty()),
            "each item has the fixed texts of its kind");
    return pasted;
}

// Copying each item and pasting it again gives the item back, in both forms.
void copiesAsItself(const QList<CheckitemValues>& items, bool asText)
{
    for (const CheckitemValues& values : items) {
        // The key and the 0 are arbitrary: describe() compares neither.
        const Checkitem item{QStringLiteral("CI1"),
                             values.challenge,
                             values.response,
                             values.sound,
                             values.notes,
                             0,
                             values.kind};
        const auto copied = checkitemMimeData(item);
        const QByteArray own = copied->data(QLatin1String(checkitemsMimeType));
        const QString text = copied->text();
        const QStringList expected = describe({values});
        // Each form is pasted without the other, so that one cannot cover for a loss in the other.
        const QStringList fromOwn = describe(itemsOf(paste(&own, nullptr)));
        fuzz::require(fromOwn == expected, "the editor's own form keeps every field", expected, fromOwn);
        if (asText) {
            const QStringList fromText = describe(itemsOf(paste(nullptr, &text)));
            fuzz::require(fromText == expected, "the text of an item read from text reads as the item",
                          expected, fromText);
        }
    }
}

// Tests UTF-16 units one by one, so a surrogate pair is looked up as two halves. Empty text
// passes.
bool heldByWindows1252(const QString& text)
{
    for (const QChar c : text)
        if (!windows1252Holds(c.unicode()))
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    copiesAsItself(itemsOf(paste(&bytes, nullptr)), false);
    // Invalid UTF-8 becomes U+FFFD, which Windows-1252 lacks, so such input skips the text
    // comparison in copiesAsItself().
    const QString text = QString::fromUtf8(bytes);
    const PastedCheckitems fromText = paste(nullptr, &text);
    copiesAsItself(itemsOf(fromText), heldByWindows1252(text));
    // The editor's own form, when broken, leaves the text to speak; without text, it gives its
    // own reason.
    const QByteArray broken = bytes.left(bytes.size() / 2);
    // Half of a one-byte input is no bytes at all: the own form is then present but empty, beside
    // a text of one character.
    const PastedCheckitems both = paste(&broken, &text);
    const PastedCheckitems alone = paste(&broken, nullptr);
    // Half the input may still paste by itself, and then neither rule below applies.
    if (!alone.ok()) {
        if (!text.isEmpty())
            fuzz::require(describe(itemsOf(both)) == describe(itemsOf(fromText)) &&
                              both.error() == fromText.error(),
                          "a broken own form leaves the text to speak");
        fuzz::require(
            alone.error().startsWith(QLatin1String("The check items on the clipboard cannot be pasted: ")),
            "a broken own form alone gives its own reason");
    }
    return 0;
}
