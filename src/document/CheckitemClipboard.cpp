/*
 * Puts check items and whole checklists on the clipboard and reads them back. Copying writes two
 * forms side by side: LCR text and the editor's own compact JSON. Pasting a checklist takes the
 * JSON alone, while pasting check items tries the JSON first and can fall back on reading the text
 * as LCR. Both ways of pasting use decode(), which checks the items one by one and returns either
 * the whole list or a reason; the callers turn that reason into a full sentence.
 */
#include "document/CheckitemClipboard.h"

#include "lcr/LcrReader.h"
#include "lcr/LcrWriter.h"
#include "model/FixedTexts.h"
#include "model/Limits.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QMimeData>

#include <utility>

namespace {

// These names are both written and read, so the two sides cannot drift apart. The names of the
// four texts also appear in refusals, as in "check item 2 has no notes".
const QString itemsField = QStringLiteral("items");
const QString kindField = QStringLiteral("kind");
const QString challengeField = QStringLiteral("challenge");
const QString responseField = QStringLiteral("response");
const QString soundField = QStringLiteral("sound");
const QString notesField = QStringLiteral("notes");
const QString checklistField = QStringLiteral("checklist");
const QString nameField = QStringLiteral("name");
const QString separatorField = QStringLiteral("separator");

// The kind travels as its enum number, so renumbering CheckitemKind would change the meaning of
// data copied by an editor built before that.
QJsonObject encodeFields(const CheckitemValues& item)
{
    return QJsonObject{{kindField, static_cast<int>(item.kind)},
                       {challengeField, item.challenge},
                       {responseField, item.response},
                       {soundField, item.sound},
                       {notesField, item.notes}};
}

// Gives {"items":[...]}, the shape that decode() looks for. An empty list is written too, but
// pastedCheckitems() does not accept it as the editor's form.
QByteArray encode(const std::vector<const Checkitem*>& items)
{
    QJsonArray list;
    for (const Checkitem* item : items)
        list.append(encodeFields({item->challenge, item->response, item->sound, item->notes, item->kind}));
    return QJsonDocument(QJsonObject{{itemsField, list}}).toJson(QJsonDocument::Compact);
}

// What the editor's own form holds, or why it cannot be pasted, as a clause.
// The items of the editor's own format, or why they cannot be pasted, as a clause.
using Decoded = Result<QList<CheckitemValues>, QString>;

Decoded refused(const QString& why)
{
    return Refused{why};
}

// Why the text cannot stand in a checklist file, which the readers require of every text, as a
// clause; empty when it can.
QString textRefusal(const QString& text, const QString& place)
{
    // Characters are checked before the length, so a text refused on both counts is reported for
    // its first bad character.
    if (const qsizetype at = firstUnholdable(text, true); at >= 0)
        return QStringLiteral("the character %1 in the %2 cannot be stored in a checklist file")
            .arg(unitName(text[at].unicode()), place);
    // No unit makes more than three bytes of UTF-8, so only a long text needs counting.
    if (3 * text.size() > maxXmlTextBytes)
        if (const qint64 bytes = xmlTextBytes(text); bytes > maxXmlTextBytes)
            return QStringLiteral("the %1 would take %2 bytes in a checklist file, which can hold at most %3 "
                                  "in one text")
                .arg(place)
                .arg(bytes)
                .arg(maxXmlTextBytes);
    return QString();
}

// The items of the editor's own form; a checklist's may hold none.
Decoded decode(const QByteArray& data, bool mayBeEmpty = false)
{
    // Checked before parsing, so oversized data is never parsed. The shift turns bytes into whole
    // megabytes for the message: 8388608 >> 20 is 8.
    if (data.size() > maxXmlFileSize)
        return refused(QStringLiteral("they take more than %1 MB").arg(maxXmlFileSize >> 20));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    // Data that fails to parse gives an empty object and so an undefined value here; reading it
    // ahead of the error check does no harm.
    const QJsonValue list = document.object().value(itemsField);
    if (error.error != QJsonParseError::NoError || !list.isArray())
        return refused(QStringLiteral("the editor's form of them is damaged"));
    const QJsonArray items = list.toArray();
    if (items.isEmpty() && !mayBeEmpty)
        return refused(QStringLiteral("there is no check item in the editor's form of them"));
    // Checked before space is reserved, so the count in the data cannot ask for more than the
    // limit.
    if (items.size() > maxElementCount)
        return refused(QStringLiteral("there are more than %1, the most that a checklist can hold")
                           .arg(maxElementCount));
    QList<CheckitemValues> decoded;
    decoded.reserve(items.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Messages count check items from 1.
        const QString number = QString::number(i + 1);
        const QJsonObject fields = items.at(i).toObject();
        const QJsonValue kind = fields.value(kindField);
        // A missing kind, a string or a fraction such as 1.5 gives -1, which the range check
        // refuses. The upper bound is right only while Break is the highest kind.
        const int code = kind.toInt(-1);
        if (!kind.isDouble() || code < 0 || code > static_cast<int>(CheckitemKind::Break))
            return refused(
                QStringLiteral("check item %1 is of no kind that a check item can be").arg(number));
        CheckitemValues values;
        values.kind = static_cast<CheckitemKind>(code);
        // Pairs each field name with the address of its text in values. The loop below fills the
        // texts through these addresses, and the later loop sees whatever was changed in between.
        const std::pair<const QString&, QString*> texts[] = {{challengeField, &values.challenge},
                                                             {responseField, &values.response},
                                                             {soundField, &values.sound},
                                                             {notesField, &values.notes}};
        // All four fields must be present as strings, even one that the kind replaces afterwards.
        for (const auto& [name, value] : texts) {
            const QJsonValue field = fields.value(name);
            if (!field.isString())
                return refused(QStringLiteral("check item %1 has no %2").arg(number, name));
            *value = field.toString();
        }
        // The texts that the kind fixes, as the check item dialog and the readers give them.
        if (values.kind == CheckitemKind::Link)
            values.response = FixedText::string(FixedText::linkResponse);
        else if (values.kind == CheckitemKind::Pause)
            values.challenge = FixedText::string(FixedText::pauseChallenge);
        else if (values.kind == CheckitemKind::Break)
            values.response.clear();
        // A second pass, after the fixed texts are set: a Break is not refused for a response that
        // has just been cleared, and what is checked is what will be pasted.
        for (const auto& [name, value] : texts)
            if (const QString why =
                    textRefusal(*value, QStringLiteral("%1 of check item %2").arg(name, number));
                !why.isEmpty())
                return refused(why);
        // Moving comes last, since texts still points into values until the checks are done.
        decoded.append(std::move(values));
    }
    return decoded;
}

} // namespace

std::unique_ptr<QMimeData> checklistMimeData(const Checklist& checklist)
{
    // Stays empty when the checklist has no items object, which pastedChecklist() accepts.
    // Otherwise inZorder() sets the order of the array, and decode() keeps it.
    QJsonArray items;
    if (checklist.items)
        for (const Checkitem* item : checklist.items->inZorder())
            items.append(
                encodeFields({item->challenge, item->response, item->sound, item->notes, item->kind}));
    // The checklist's key travels as its name.
    const QJsonObject fields{
        {nameField, checklist.key}, {soundField, checklist.sound}, {separatorField, checklist.separator}};
    auto data = std::make_unique<QMimeData>();
    data->setText(lcrChecklistLines(checklist));
    data->setData(QLatin1String(checklistMimeType),
                  QJsonDocument(QJsonObject{{checklistField, fields}, {itemsField, items}})
                      .toJson(QJsonDocument::Compact));
    return data;
}

bool offersChecklist(const QMimeData* data)
{
    // Text alone does not count here, unlike for check items, because pastedChecklist() reads only
    // the editor's own form.
    return data && data->hasFormat(QLatin1String(checklistMimeType));
}

PastedChecklist pastedChecklist(const QMimeData* data)
{
    if (!offersChecklist(data))
        return Refused{QStringLiteral("The clipboard holds no checklist.")};
    const QByteArray bytes = data->data(QLatin1String(checklistMimeType));
    // Reasons are clauses without capital or full stop, so that they fit in here: "The checklist
    // on the clipboard cannot be pasted: it has no name."
    const auto cannot = [](const QString& why) {
        return Refused{QStringLiteral("The checklist on the clipboard cannot be pasted: ") + why + u'.'};
    };
    Decoded items = decode(bytes, true);
    if (!items.ok())
        return cannot(items.error());
    // decode() hands back only the items, so the bytes are parsed again for the checklist's own
    // fields. Its success has already shown that they parse.
    const QJsonObject fields = QJsonDocument::fromJson(bytes).object().value(checklistField).toObject();
    const QJsonValue name = fields.value(nameField);
    const QJsonValue sound = fields.value(soundField);
    const QJsonValue separator = fields.value(separatorField);
    // A missing field is undefined and fails its test, so all three must be present with the right
    // type.
    if (!name.isString() || !sound.isString() || !separator.isBool())
        return cannot(QStringLiteral("the editor's form of it is damaged"));
    // The list is moved out of items, which must not be read after this.
    PastedChecklistValues pasted{{name.toString(), sound.toString(), separator.toBool()}, std::move(*items)};
    if (pasted.checklist.name.isEmpty())
        return cannot(QStringLiteral("it has no name"));
    // The checklist's own texts get the same check as those of its items. The second of each pair
    // names the place in the message, as in "in the sound file".
    for (const auto& [text, place] : {std::pair{&pasted.checklist.name, QStringLiteral("name")},
                                      std::pair{&pasted.checklist.sound, QStringLiteral("sound file")}})
        if (const QString why = textRefusal(*text, place); !why.isEmpty())
            return cannot(why);
    return pasted;
}

std::unique_ptr<QMimeData> checkitemMimeData(const Checkitem& item)
{
    return checkitemsMimeData({&item});
}

std::unique_ptr<QMimeData> checkitemsMimeData(const std::vector<const Checkitem*>& items)
{
    auto data = std::make_unique<QMimeData>();
    QString text;
    for (const Checkitem* item : items)
        text += lcrItemLines(*item);
    // Built from the same items in the same order as the editor's form, so a paste that falls back
    // on the text still finds them all.
    data->setText(text);
    data->setData(QLatin1String(checkitemsMimeType), encode(items));
    return data;
}

bool offersCheckitems(const QMimeData* data)
{
    // Any text counts as an offer without being read, so pastedCheckitems() may still refuse what
    // is offered here.
    return data && (data->hasFormat(QLatin1String(checkitemsMimeType)) || data->hasText());
}

PastedCheckitems pastedCheckitems(const QMimeData* data)
{
    if (!offersCheckitems(data))
        return Refused{QStringLiteral("The clipboard holds no check items.")};
    if (data->hasFormat(QLatin1String(checkitemsMimeType))) {
        // When this succeeds the text is not looked at. A failure is reported only if there is no
        // text to try instead.
        Decoded decoded = decode(data->data(QLatin1String(checkitemsMimeType)));
        if (decoded.ok())
            return std::move(*decoded);
        // Text beside it is the better guide then; without, the reason is the editor's form's.
        if (data->text().isEmpty())
            return Refused{QStringLiteral("The check items on the clipboard cannot be pasted: ") +
                           decoded.error() + u'.'};
    }
    // Reached with text alone, or with text beside an editor's form that was refused; in the
    // second case a refusal here speaks of the text and the first reason is dropped.
    const LcrItemsResult read = parseLcrItems(data->text());
    if (!read.ok()) {
        const LcrReadError& error = read.error();
        // The only reason a text is unreadable is its size, which the message gives: no file to name.
        const QString reason =
            error.kind == LcrReadError::Unreadable ? error.message + u'.' : lcrErrorText(error, QString());
        return Refused{QStringLiteral("The text on the clipboard cannot be pasted as check items: ") +
                       reason};
    }
    QList<CheckitemValues> pasted;
    pasted.reserve((*read)->Count());
    for (const auto& item : **read)
        pasted.append({item->challenge, item->response, item->sound, item->notes, item->kind});
    return pasted;
}
