#include "document/DocumentReplace.h"

#include "model/Limits.h"

#include <QSet>

namespace {

// The next match from `from` on, or -1.
qsizetype nextMatch(const QString& text, const QString& find, const ReplaceOptions& options, qsizetype from)
{
    return ::nextMatch(text, find, options.cs, options.wholeWords, from);
}

QString refusal(const QString& what, const QString& why)
{
    return QStringLiteral("Nothing was replaced: %1 %2.").arg(what, why);
}

// Why the text may not stand in a file, or empty.
QString textRefusal(const QString& text, bool attribute)
{
    if (const qsizetype at = firstUnholdable(text, false); at >= 0)
        return QStringLiteral("would hold the character %1, which a checklist file cannot store")
            .arg(unitName(text[at].unicode()));
    const qint64 most = attribute ? maxXmlAttributeBytes : maxXmlTextBytes;
    // No unit makes more than six bytes in an attribute, so only a long text needs counting.
    if (6 * text.size() > most) {
        const qint64 bytes = attribute ? xmlAttributeBytes(text) : xmlTextBytes(text);
        if (bytes > most)
            return QStringLiteral("would take %1 bytes in a checklist file, which can hold at most %2 in one "
                                  "text")
                .arg(bytes)
                .arg(most);
    }
    return QString();
}

} // namespace

QString replaceMatches(const QString& text, const QString& find, const QString& with,
                       const ReplaceOptions& options, int& count)
{
    count = 0;
    if (find.isEmpty())
        return text;
    qsizetype at = nextMatch(text, find, options, 0);
    if (at < 0)
        return text;
    QString result;
    qsizetype done = 0;
    for (; at >= 0; at = nextMatch(text, find, options, at + find.size())) {
        result.append(QStringView(text).sliced(done, at - done));
        result.append(with);
        done = at + find.size();
        ++count;
    }
    result.append(QStringView(text).sliced(done));
    return result;
}

Result<ReplacePlan, QString> planReplace(const ChecklistDocument& document, const QString& find,
                                         const QString& with, const ReplaceOptions& options,
                                         std::optional<SearchPlace> only)
{
    ReplacePlan plan;
    if (find.isEmpty() || !document.isLoaded())
        return plan;
    const Checklists& checklists = document.checklists();
    const auto replaced = [&](const QString& text) {
        int count = 0;
        QString result = replaceMatches(text, find, with, options, count);
        plan.replacements += count;
        return result;
    };
    const auto lineChange = [&](int checklist, int item) -> Result<void, QString> {
        const CheckitemValues before = document.itemValues(checklist, item);
        CheckitemValues after = before;
        if (options.itemTexts) {
            if (before.kind != CheckitemKind::Link && before.kind != CheckitemKind::Pause)
                after.challenge = replaced(before.challenge);
            if (before.kind != CheckitemKind::Link && before.kind != CheckitemKind::Break)
                after.response = replaced(before.response);
            after.notes = replaced(before.notes);
        }
        if (options.soundFiles)
            after.sound = replaced(before.sound);
        if (after == before)
            return {};
        const QString where = QStringLiteral("line %1 of \"%2\"")
                                  .arg(checklists.Item(checklist).items->Item(item).zorder + 1)
                                  .arg(checklists.Item(checklist).key);
        for (const QString* text : {&after.challenge, &after.response, &after.notes, &after.sound})
            if (const QString why = textRefusal(*text, false); !why.isEmpty())
                return Refused{refusal(where, why)};
        plan.lines.push_back({Position(checklist), Position(item), before, std::move(after)});
        return {};
    };
    const auto checklistChange = [&](int checklist) -> Result<void, QString> {
        const ChecklistValues before = document.checklistValues(checklist);
        ChecklistValues after = before;
        if (options.checklistNames)
            after.name = replaced(before.name);
        if (options.soundFiles)
            after.sound = replaced(before.sound);
        if (after == before)
            return {};
        const QString where = QStringLiteral("checklist \"%1\"").arg(before.name);
        if (after.name.isEmpty())
            return Refused{refusal(where, QStringLiteral("would have no name"))};
        if (const QString why = textRefusal(after.name, true); !why.isEmpty())
            return Refused{refusal(where, QStringLiteral("in its name ") + why)};
        if (const QString why = textRefusal(after.sound, false); !why.isEmpty())
            return Refused{refusal(where, QStringLiteral("in its sound file ") + why)};
        plan.checklists.push_back({Position(checklist), before, std::move(after)});
        return {};
    };

    if (only) {
        if (only->checklist.isNone() || only->checklist > Position(checklists.Count()))
            return plan;
        const int checklist = only->checklist.value();
        const Checklist& holder = checklists.Item(checklist);
        if (only->row.isNone()) {
            if (const auto changed = checklistChange(checklist); !changed.ok())
                return Refused{changed.error()};
        } else if (holder.items && only->row.value() < holder.items->Count()) {
            const Checkitem* line = std::as_const(*holder.items).inZorder()[std::size_t(only->row.value())];
            if (const auto changed = lineChange(checklist, holder.items->indexOf(line)); !changed.ok())
                return Refused{changed.error()};
        }
    } else {
        for (int checklist = 1; checklist <= checklists.Count(); ++checklist) {
            if (const auto changed = checklistChange(checklist); !changed.ok())
                return Refused{changed.error()};
            const Checklist& holder = checklists.Item(checklist);
            if (!holder.items || (!options.itemTexts && !options.soundFiles))
                continue;
            for (int item = 1; item <= holder.items->Count(); ++item)
                if (const auto changed = lineChange(checklist, item); !changed.ok())
                    return Refused{changed.error()};
        }
    }

    // A new name that another checklist has, or had before, would take that one's links.
    bool renames = false;
    for (const ReplacePlan::Name& change : plan.checklists)
        renames = renames || change.after.name != change.before.name;
    if (renames) {
        QSet<QString> names;
        for (int checklist = 1; checklist <= checklists.Count(); ++checklist)
            names.insert(checklists.Item(checklist).key);
        for (const ReplacePlan::Name& change : plan.checklists)
            if (change.after.name != change.before.name) {
                if (names.contains(change.after.name))
                    return Refused{
                        refusal(QStringLiteral("checklist \"%1\"").arg(change.before.name),
                                QStringLiteral("would be named \"%1\", the name of another checklist")
                                    .arg(change.after.name))};
                names.insert(change.after.name);
            }
    }
    return plan;
}
