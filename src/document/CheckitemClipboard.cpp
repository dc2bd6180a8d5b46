/*
 * Carries check items to and from the clipboard in two forms at once: plain LCR text, and JSON
 * under a MIME type of its own. Copying fills both from one item; pasting tries the JSON first and
 * falls back to the text when decode rejects any part of it. Both paths end in CheckitemValues,
 * which have no key or zorder, since the document gives those out when the items are added.
 */
#include "document/CheckitemClipboard.h"

#include "lcr/LcrReader.h"
#include "lcr/LcrWriter.h"
#include "model/Limits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

#include <optional>

namespace {

const QString itemsField = QStringLiteral("items");
const QString kindField = QStringLiteral("kind");
const QString challengeField = QStringLiteral("challenge");
const QString responseField = QStringLiteral("response");
const QString soundField = QStringLiteral("sound");
const QString notesField = QStringLiteral("notes");

QByteArray encode(const CheckitemValues& item)
{
    // The kind travels as the enumerator's number, which decode casts back, so renumbering
    // CheckitemKind changes the meaning of data copied before.
    const QJsonObject fields{{kindField, static_cast<int>(item.kind)},
                             {challengeField, item.challenge},
                             {responseField, item.response},
                             {soundField, item.sound},
                             {notesField, item.notes}};
    return QJsonDocument(QJsonObject{{itemsField, QJsonArray{fields}}}).toJson(QJsonDocument::Compact);
}

std::optional<QString> text(const QJsonObject& fields, const QString& name)
{
    const QJsonValue value = fields.value(name);
    // A missing field gives an undefined value, which is no string either, so absent and wrongly
    // typed fields are refused alike, while an empty string passes.
    if (!value.isString())
        return std::nullopt;
    QString text = value.toString();
    // Each text must fit in a checklist file, as the readers require.
    if (text.size() > maxXmlTextBytes / 4 && xmlTextBytes(text) > maxXmlTextBytes)
        return std::nullopt;
    return text;
}

// None unless the data is sound throughout: then the text is the better guide.
std::optional<QList<CheckitemValues>> decode(const QByteArray& data)
{
    if (data.size() > maxXmlFileSize)
        return std::nullopt;
    // Malformed JSON yields a null document, whose object and array are empty, so a syntax error,
    // a missing list and an empty list all end at the isEmpty test.
    const QJsonDocument document = QJsonDocument::fromJson(data);
    const QJsonArray items = document.object().value(itemsField).toArray();
    if (items.isEmpty() || items.size() > maxElementCount)
        return std::nullopt;
    QList<CheckitemValues> values;
    for (const QJsonValue& each : items) {
        const QJsonObject fields = each.toObject();
        const QJsonValue kind = fields.value(kindField);
        // toInt gives -1 for text, a missing kind or a fraction such as 1.5, and the range test
        // below then refuses it. Break is the highest number accepted, so an enumerator added
        // after it needs that bound moved.
        const int code = kind.toInt(-1);
        const auto challenge = text(fields, challengeField);
        const auto response = text(fields, responseField);
        const auto sound = text(fields, soundField);
        const auto notes = text(fields, notesField);
        if (!kind.isDouble() || code < 0 || code > static_cast<int>(CheckitemKind::Break) || !challenge ||
            !response || !sound || !notes)
            return std::nullopt;
        values.append({*challenge, *response, *sound, *notes, static_cast<CheckitemKind>(code)});
    }
    return values;
}

} // namespace

std::unique_ptr<QMimeData> checkitemMimeData(const Checkitem& item)
{
    auto data = std::make_unique<QMimeData>();
    data->setText(lcrItemLines(item));
    data->setData(QLatin1String(checkitemsMimeType),
                  encode({item.challenge, item.response, item.sound, item.notes, item.kind}));
    return data;
}

bool offersCheckitems(const QMimeData* data)
{
    return data && (data->hasFormat(QLatin1String(checkitemsMimeType)) || data->hasText());
}

PastedCheckitems pastedCheckitems(const QMimeData* data)
{
    // This test covers null data too, so the dereferences below need no check of their own.
    if (!offersCheckitems(data))
        return {{}, QStringLiteral("The clipboard holds no check items.")};
    if (data->hasFormat(QLatin1String(checkitemsMimeType)))
        if (auto items = decode(data->data(QLatin1String(checkitemsMimeType))))
            return {*items, QString()};
    LcrItemsResult read = parseLcrItems(data->text());
    if (read.error) {
        const LcrReadError& error = *read.error;
        // The only reason a text is unreadable is its size, which the message gives: no file to name.
        const QString reason =
            error.kind == LcrReadError::Unreadable ? error.message + u'.' : lcrErrorText(error, QString());
        return {{}, QStringLiteral("The text on the clipboard cannot be pasted as check items: ") + reason};
    }
    PastedCheckitems pasted;
    pasted.items.reserve(read.items->Count());
    for (const auto& item : *read.items)
        pasted.items.append({item->challenge, item->response, item->sound, item->notes, item->kind});
    return pasted;
}
