/*
 * Turns checklist documents into short texts that tests can compare, and builds the sample
 * document they work on. The texts walk the collections in collection order and print the zorder
 * beside each element, so a change of either order shows up. Whether a document is dirty is not
 * part of any text and has to be checked separately. The sample is assembled directly on the model
 * classes, with the zorders set by hand after each element is added.
 */
#include "DocumentTexts.h"

#include <QSet>
#include <QStringList>

namespace {

// Puts a text on one line within quotes, so that a line break in a value cannot be taken for the
// end of a line of the description.
QString quoted(const QString& text)
{
    QString escaped = text;
    // Backslashes go first. Done last, this step would also double the ones that the line break
    // replacements put in, and a real line break would read like a typed backslash and letter.
    escaped.replace(u'\\', QLatin1String("\\\\"))
        .replace(u'\r', QLatin1String("\\r"))
        .replace(u'\n', QLatin1String("\\n"));
    return u'"' + escaped + u'"';
}

// The key comes from the count before the addition, so the first item gets CI0 and the third CI2,
// whatever zorders are passed.
void addItem(Checklist& checklist, int zorder, CheckitemKind kind, const QString& challenge,
             const QString& response)
{
    Checkitems& items = checklist.ensureItems();
    items.add(QStringLiteral("CI%1").arg(items.Count()), challenge, response, QString(), QString(), kind)
        .zorder = static_cast<qint16>(zorder);
}

// Checks that the zorders are a permutation of 0 to Count-1. With Count elements, all in range and
// none repeated, no number can be left out, so no second pass is needed. For three elements, 1 0 2
// passes, 0 0 2 fails at the repeated 0, and 0 1 3 fails because 3 is out of range. An empty
// collection passes.
template <class Collection> bool zordersAreExact(const Collection& collection)
{
    QList<bool> taken(collection.Count(), false);
    for (const auto& element : collection) {
        // The range tests must stay ahead of the lookup, because the zorder is used as an index
        // into the list.
        if (element->zorder < 0 || element->zorder >= collection.Count() || taken[element->zorder])
            return false;
        taken[element->zorder] = true;
    }
    return true;
}

} // namespace

// Stops at the first broken rule and names the place, so later ones stay unreported until that one
// is mended. The names of the checklists are not tested for duplicates.
QString brokenRule(const ChecklistDocument& document)
{
    if (!zordersAreExact(document.checklists()))
        return QStringLiteral("checklist zorders");
    for (const auto& checklist : document.checklists()) {
        if (!checklist->items)
            continue;
        if (!zordersAreExact(*checklist->items))
            return QStringLiteral("item zorders of ") + checklist->key;
        QSet<QString> keys;
        for (const auto& item : *checklist->items)
            keys.insert(item->key);
        // A repeated key makes the set smaller than the collection: CI0 CI0 CI1 leaves 2 keys for
        // 3 items.
        if (keys.size() != checklist->items->Count())
            return QStringLiteral("item keys of ") + checklist->key;
    }
    return {};
}

QString describe(const ChecklistDocument& document)
{
    if (!document.isLoaded())
        return QStringLiteral("(none)");
    const Prologue& author = document.prologue();
    QStringList lines{QStringLiteral("aircraft ") + quoted(document.aircraft()),
                      QStringLiteral("author %1 %2 %3")
                          .arg(quoted(author.Author), quoted(author.eMail), quoted(author.Description))};
    for (const auto& checklist : document.checklists()) {
        // Prints "none" for a checklist without an item collection and 0 for one with an empty
        // collection, so the two states do not compare as equal.
        lines.append(
            QStringLiteral("checklist %1 z%2 sound %3 hidden %4 separator %5 items %6")
                .arg(quoted(checklist->key))
                .arg(checklist->zorder)
                .arg(quoted(checklist->sound))
                .arg(checklist->hidden)
                .arg(checklist->separator)
                .arg(checklist->items ? QString::number(checklist->items->Count()) : QStringLiteral("none")));
        if (!checklist->items)
            continue;
        for (const auto& item : *checklist->items)
            lines.append(QStringLiteral("  %1 z%2 kind %3 %4 %5 sound %6 notes %7")
                             .arg(item->key)
                             .arg(item->zorder)
                             .arg(static_cast<int>(item->kind))
                             .arg(quoted(item->challenge), quoted(item->response), quoted(item->sound),
                                  quoted(item->notes)));
    }
    return lines.join(u'\n');
}

// A checklist without an item collection gives the same empty text as one whose collection is
// empty.
QString itemPlaces(const ChecklistDocument& document, int checklist)
{
    QStringList places;
    if (const Checkitems* items = document.checklists().Item(checklist).items.get())
        for (const auto& item : *items)
            places.append(QStringLiteral("%1:%2").arg(item->key).arg(item->zorder));
    return places.join(u' ');
}

QString linksAndQueries(const ChecklistDocument& document)
{
    QStringList found;
    for (int c = 1; c <= document.checklists().Count(); ++c) {
        const Checklist& checklist = document.checklists().Item(c);
        // The positions count from 1, as Item() expects. The collection is dereferenced without a
        // test, which relies on itemCount() being 0 where there is none.
        for (int i = 1; i <= checklist.itemCount(); ++i) {
            const Checkitem& item = checklist.items->Item(i);
            if (item.kind == CheckitemKind::Link || item.kind == CheckitemKind::Query)
                found.append(QStringLiteral("%1.%2:%3").arg(c).arg(i).arg(item.challenge));
        }
    }
    return found.join(u' ');
}

QString checklistPlaces(const ChecklistDocument& document)
{
    QStringList places;
    for (const auto& checklist : document.checklists())
        places.append(QStringLiteral("%1:%2").arg(checklist->key).arg(checklist->zorder));
    return places.join(u' ');
}

// Shown by zorder, the checklists run Takeoff, Before Start, Climb, Landing, which is 2, 1, 4, 3
// as collection positions. Tests have these numbers written into their expected results, so a
// change here means going through them all.
std::unique_ptr<Checklists> sampleChecklists()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Cessna 172");
    Checklist& beforeStart = document->add(QStringLiteral("Before Start"), QString(), false, false);
    beforeStart.zorder = 1;
    addItem(beforeStart, 0, CheckitemKind::CR, QStringLiteral("Flaps"), QStringLiteral("UP"));
    addItem(beforeStart, 2, CheckitemKind::Link, QStringLiteral("Takeoff"), QStringLiteral("COMPLETE"));
    addItem(beforeStart, 1, CheckitemKind::Query, QStringLiteral("Takeoff"), QStringLiteral("Gear"));
    addItem(beforeStart, 3, CheckitemKind::Link, QStringLiteral("takeoff"), QStringLiteral("COMPLETE"));
    Checklist& takeoff = document->add(QStringLiteral("Takeoff"), QString(), false, false);
    takeoff.zorder = 0;
    addItem(takeoff, 1, CheckitemKind::CR, QStringLiteral("Lights"), QStringLiteral("ON"));
    addItem(takeoff, 0, CheckitemKind::Link, QStringLiteral("Takeoff"), QStringLiteral("COMPLETE"));
    addItem(takeoff, 2, CheckitemKind::Link, QStringLiteral("Climb"), QStringLiteral("COMPLETE"));
    document->add(QStringLiteral("Landing"), QString(), false, false).zorder = 3;
    Checklist& climb = document->add(QStringLiteral("Climb"), QStringLiteral("climb.wav"), false, true);
    climb.zorder = 2;
    climb.ensureItems();
    return document;
}

Prologue sampleAuthor()
{
    return {QStringLiteral("Ann"), QStringLiteral("ann@example.org"), QStringLiteral("Two\r\nlines")};
}
