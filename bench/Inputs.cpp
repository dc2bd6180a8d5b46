/*
 * Generates checklist documents that depend on the arguments alone, so the same call gives the
 * same content in every run. Checklists are added one after the other and filled item by item, the
 * item's position choosing its kind. A link finds its target by name, which is why the links and
 * the checklists take their names from the same function.
 */
#include "Inputs.h"

namespace {

QString checklistName(int index)
{
    return QStringLiteral("Checklist %1 – Phase").arg(index + 1);
}

void addItem(Checkitems& items, int checklistIndex, int checklistCount, int i)
{
    const QString number = QString::number(i + 1);
    QString challenge;
    QString response;
    CheckitemKind kind = CheckitemKind::CR;
    // Of 16 positions in a row, four are special and twelve are plain items, so 160 items hold ten
    // of each special kind.
    switch (i % 16) {
    case 5:
        kind = CheckitemKind::Link;
        // Wraps round: the last checklist links to the first, and a single checklist to itself.
        challenge = checklistName((checklistIndex + 1) % checklistCount);
        response = QStringLiteral("COMPLETE");
        break;
    case 9:
        kind = CheckitemKind::Pause;
        challenge = QStringLiteral("STOP UNTIL");
        response = QStringLiteral("Transition Level/FL180 #") + number;
        break;
    case 12:
        kind = CheckitemKind::Query;
        challenge = QStringLiteral("Aircraft Is Powered & Parked ") + number;
        response = QStringLiteral("Section ") + number;
        break;
    case 13:
        kind = CheckitemKind::Break;
        // Uses `i`, not `number`, to match the query just before: both i = 12 and i = 13 give
        // "Section 13".
        challenge = QStringLiteral("Section ") + QString::number(i);
        break;
    default:
        challenge = QStringLiteral("Fuel Selector <Left> ") + number;
        response = QStringLiteral("ON, 15 °C – checked");
        break;
    }
    Checkitem& item = items.add(
        QStringLiteral("CI%1").arg(items.Count()), challenge, response,
        QStringLiteral("sounds\\item_%1.wav").arg(number),
        QStringLiteral("Check item %1: confirm the setting with the co-pilot.\r\nThen go on.").arg(number),
        kind);
    // The position just filled. With 32767 items the last one gets 32766, which still fits a
    // qint16.
    item.zorder = static_cast<qint16>(items.Count() - 1);
}

} // namespace

std::unique_ptr<Checklists> makeDocument(const QString& aircraft, int checklists, int itemsPerChecklist)
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = aircraft;
    for (int c = 0; c < checklists; ++c) {
        Checklist& checklist =
            document->add(checklistName(c), QStringLiteral("list_%1.wav").arg(c + 1), false, c % 10 == 3);
        checklist.zorder = static_cast<qint16>(document->Count() - 1);
        Checkitems& items = checklist.ensureItems();
        for (int i = 0; i < itemsPerChecklist; ++i)
            addItem(items, c, checklists, i);
    }
    return document;
}

Prologue benchPrologue()
{
    return Prologue{QStringLiteral("Bench Author"), QStringLiteral("bench@example.org"),
                    QStringLiteral("A generated document.\r\nSecond line.")};
}

int itemCount(const Checklists& document)
{
    int count = 0;
    for (const auto& checklist : document)
        count += checklist->itemCount();
    return count;
}
