/*
 * Supports fuzz targets with scratch files, documents built from the fuzzer's bytes, a
 * line-by-line text form of a document, and a check that stops the run. A target can write its
 * input to disk or have a document generated, pass it through the code under test, describe it
 * before and after, and hand both lists to the check. Broken properties and file trouble both end
 * in abort, which libFuzzer reports as a crash. The generators draw from one provider passed by
 * reference, so what a draw yields depends on the draws before it.
 */
#include "FuzzSupport.h"

#include <QFile>

#include <fuzzer/FuzzedDataProvider.h>

#include <numeric>
#include <vector>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

Workspace::Workspace()
{
    if (!m_dir.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder: %s\n", qPrintable(m_dir.errorString()));
        std::abort();
    }
}

QString Workspace::write(const QString& name, const std::uint8_t* data, std::size_t size) const
{
    const QString target = path(name);
    QFile file(target);
    // A count short of size is treated like a failed open. An empty input passes, as 0 equals 0.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(target), qPrintable(file.errorString()));
        std::abort();
    }
    // The file is closed as the function returns, so buffered bytes are flushed before the caller
    // opens the path.
    return target;
}

QStringList describe(const Checklists& document)
{
    QStringList lines{QStringLiteral("A ") + document.aircraft};
    for (const Checklist* checklist : document.inZorder()) {
        lines.append(
            QStringLiteral("L %1 separator=%2 sound=%3")
                .arg(checklist->key, QLatin1String(checklist->separator ? "yes" : "no"), checklist->sound));
        // A checklist without a collection gives just its own line, the same as one whose
        // collection is empty.
        if (!checklist->items)
            continue;
        for (const Checkitem* item : checklist->items->inZorder()) {
            QString challenge = item->challenge;
            QString response = item->response;
            int kind = int(item->kind);
            // Fixed texts replace what the item holds, so two links with the responses "x" and ""
            // describe alike.
            switch (item->kind) {
            case CheckitemKind::Link:
                response = QStringLiteral("COMPLETE");
                break;
            case CheckitemKind::Pause:
                challenge = QStringLiteral("STOP UNTIL");
                break;
            case CheckitemKind::Break:
                response.clear();
                break;
            case CheckitemKind::CR:
            case CheckitemKind::Query:
                break;
            default:
                // A code outside the enum compares equal to CR.
                kind = int(CheckitemKind::CR);
                break;
            }
            // The four texts go in through one multi-argument call, which substitutes in a single
            // pass. Chained calls would take a "%3" inside a challenge for a placeholder.
            lines.append(QStringLiteral("  %1 [%2] [%3] sound=[%4] notes=[%5]")
                             .arg(kind)
                             .arg(challenge, response, item->sound, item->notes));
        }
    }
    return lines;
}

namespace {

QString generateText(FuzzedDataProvider& bytes, Alphabet alphabet)
{
    QString text;
    const int length = bytes.ConsumeIntegralInRange(0, 24);
    // Once the bytes run out, the provider returns the low end of each range, here case 0, so
    // without the second test the text would be filled up with spaces.
    for (int i = 0; i < length && bytes.remaining_bytes() > 0; ++i) {
        char32_t c = U'a';
        switch (bytes.ConsumeIntegralInRange(0, 16)) {
        case 0:
            c = U' ';
            break;
        case 1:
            c = U'\r';
            break;
        case 2:
            c = U'\n';
            break;
        case 3:
            c = U'\t';
            break;
        case 4:
            c = 0xFEFF;
            break;
        case 5:
            c = U"<>&\"'-]%;#[?/"[bytes.ConsumeIntegralInRange(0, 12)];
            break;
        case 6:
            c = bytes.ConsumeIntegralInRange<char32_t>(0x21, 0x7E);
            break;
        case 7:
            c = bytes.ConsumeIntegralInRange<char32_t>(0xA0, 0xFF);
            break;
        case 8:
            // This range and the next leave out the surrogates D800 to DFFF, which are no
            // characters by themselves.
            c = bytes.ConsumeIntegralInRange<char32_t>(0x100, 0xD7FF);
            break;
        case 9:
            c = bytes.ConsumeIntegralInRange<char32_t>(0xE000, 0xFFFD);
            break;
        case 10:
            c = bytes.ConsumeIntegralInRange<char32_t>(0x10000, 0x10FFFF);
            break;
        case 11:
            c = U"\u20AC\u2018\u201C\u2013\u0152\u017D\u0178"[bytes.ConsumeIntegralInRange(0, 6)];
            break;
        case 12:
            // The LCR branch draws nothing, so the same bytes can give different later draws for
            // the two alphabets.
            c = alphabet == Alphabet::Xml ? bytes.ConsumeIntegralInRange<char32_t>(0x7F, 0x9F) : U'~';
            break;
        default:
            c = bytes.ConsumeIntegralInRange<char32_t>(U'a', U'z');
            break;
        }
        text += character(c);
    }
    return text;
}

// The positions 0..n-1 in an order the bytes choose.
std::vector<int> generateOrder(FuzzedDataProvider& bytes, int count)
{
    std::vector<int> order(static_cast<std::size_t>(count));
    std::iota(order.begin(), order.end(), 0);
    // A Fisher-Yates shuffle, so the result holds each position once whatever is drawn. With count
    // 3 and draws of 0, 0 1 2 becomes 2 1 0, then 1 2 0.
    for (int i = count - 1; i > 0; --i)
        std::swap(order[std::size_t(i)], order[std::size_t(bytes.ConsumeIntegralInRange(0, i))]);
    return order;
}

} // namespace

std::unique_ptr<Checklists> generateDocument(const std::uint8_t* data, std::size_t size, Alphabet alphabet,
                                             Prologue& prologue)
{
    FuzzedDataProvider bytes(data, size);
    auto document = std::make_unique<Checklists>();
    document->aircraft = generateText(bytes, alphabet);
    prologue.Author = generateText(bytes, alphabet);
    prologue.eMail = generateText(bytes, alphabet);
    prologue.Description = generateText(bytes, alphabet);
    const int checklists = bytes.ConsumeIntegralInRange(0, 6);
    const std::vector<int> checklistOrder = generateOrder(bytes, checklists);
    for (int c = 0; c < checklists; ++c) {
        // Each text is drawn in its own statement because C++ leaves the order of argument
        // evaluation open; two draws within one call could make a saved input build another
        // document under another compiler.
        const QString name = generateText(bytes, alphabet);
        const QString sound = generateText(bytes, alphabet);
        const bool hidden = bytes.ConsumeBool();
        Checklist& checklist = document->add(name, sound, hidden, bytes.ConsumeBool());
        // The order is a permutation, so no two checklists share a zorder and display order has no
        // ties.
        checklist.zorder = static_cast<qint16>(checklistOrder[std::size_t(c)]);
        const int items = bytes.ConsumeIntegralInRange(0, 6);
        // Some checklists never get an item collection, as after New.
        if (!items && bytes.ConsumeBool())
            continue;
        // With zero items this still creates the collection, so both the absent and the empty case
        // occur.
        Checkitems& collection = checklist.ensureItems();
        const std::vector<int> itemOrder = generateOrder(bytes, items);
        for (int i = 0; i < items; ++i) {
            const auto kind = static_cast<CheckitemKind>(bytes.ConsumeIntegralInRange(0, 5));
            const QString challenge = generateText(bytes, alphabet);
            const QString response = generateText(bytes, alphabet);
            const QString itemSound = bytes.ConsumeBool() ? generateText(bytes, alphabet) : QString();
            const QString notes = bytes.ConsumeBool() ? generateText(bytes, alphabet) : QString();
            Checkitem& item =
                collection.add(QStringLiteral("CI%1").arg(i), challenge, response, itemSound, notes, kind);
            item.zorder = static_cast<qint16>(itemOrder[std::size_t(i)]);
        }
    }
    return document;
}

// Only holds decides; the lists serve the report.
void require(bool holds, const char* what, const QStringList& expected, const QStringList& actual)
{
    if (holds)
        return;
    std::fprintf(stderr, "property violated: %s\n", what);
    for (qsizetype i = 0; i < qMax(expected.size(), actual.size()); ++i) {
        // Past the end of a list, value gives an empty string, so lists of 3 and 2 lines can still
        // be printed in pairs.
        const QString want = expected.value(i), got = actual.value(i);
        std::fprintf(stderr, "%s expected: %s\n%s actual:   %s\n", want == got ? " " : "!", qPrintable(want),
                     want == got ? " " : "!", qPrintable(got));
    }
    std::abort();
}

} // namespace fuzz
