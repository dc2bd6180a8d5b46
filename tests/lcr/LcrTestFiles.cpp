/*
 * Turns checklist documents into lines of text that tests can compare, and builds small documents
 * for them. Describing walks the checklists and their items in collection order, so a wrong order
 * shows up as well as a wrong value. The building functions return references to what they added,
 * so a test can go on changing it.
 */
#include "LcrTestFiles.h"

#include <QTest>

namespace lcrtest {

namespace {

QString kindName(CheckitemKind kind)
{
    switch (kind) {
    case CheckitemKind::CR:
        return QStringLiteral("CR");
    case CheckitemKind::Link:
        return QStringLiteral("Link");
    case CheckitemKind::Pause:
        return QStringLiteral("Pause");
    case CheckitemKind::Query:
        return QStringLiteral("Query");
    case CheckitemKind::Break:
        return QStringLiteral("Break");
    }
    // A value outside the enum gets its number, such as "kind9", so a wrong kind can be read in
    // the failure message.
    return QStringLiteral("kind%1").arg(static_cast<int>(kind));
}

} // namespace

QStringList describe(const Checklists& document)
{
    QStringList lines{QStringLiteral("A ") + document.aircraft};
    for (const auto& checklist : document) {
        // The name is filled in last, so a "%2" inside it stays as it is.
        QString line = QStringLiteral("L %1 %2").arg(checklist->zorder).arg(checklist->key);
        if (checklist->separator)
            line += QStringLiteral(" [X+]");
        if (checklist->hidden)
            line += QStringLiteral(" [hidden]");
        if (!checklist->sound.isEmpty())
            line += QStringLiteral(" [S ") + checklist->sound + QLatin1Char(']');
        if (!checklist->items)
            line += QStringLiteral(" [no items]");
        lines.append(line);
        // A missing item collection is marked above and must not be dereferenced; an empty one
        // gives no mark and no lines.
        if (!checklist->items)
            continue;
        for (const auto& item : *checklist->items) {
            QString itemLine = QStringLiteral("  %1 %2 %3 %4 | %5")
                                   .arg(item->key)
                                   .arg(item->zorder)
                                   .arg(kindName(item->kind), item->challenge, item->response);
            if (!item->sound.isEmpty())
                itemLine += QStringLiteral(" [S ") + item->sound + QLatin1Char(']');
            if (!item->notes.isEmpty())
                itemLine += QStringLiteral(" [N ") + item->notes + QLatin1Char(']');
            lines.append(itemLine);
        }
    }
    return lines;
}

Checklist& addChecklist(Checklists& document, const QString& name, qint16 zorder, bool separator,
                        const QString& sound)
{
    Checklist& checklist = document.add(name, sound, false, separator);
    checklist.zorder = zorder;
    return checklist;
}

Checkitem& addItem(Checklist& checklist, qint16 zorder, CheckitemKind kind, const QString& challenge,
                   const QString& response, const QString& sound, const QString& notes)
{
    Checkitems& items = checklist.ensureItems();
    // Count is read before the item is added, so keys run CI0, CI1 and so on, whatever zorder the
    // caller gives.
    Checkitem& item =
        items.add(QStringLiteral("CI%1").arg(items.Count()), challenge, response, sound, notes, kind);
    item.zorder = zorder;
    return item;
}

} // namespace lcrtest
