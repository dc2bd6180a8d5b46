#include "FuzzSupport.h"

#include <QFile>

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
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size)) {
        std::fprintf(stderr, "cannot write %s: %s\n", qPrintable(target), qPrintable(file.errorString()));
        std::abort();
    }
    return target;
}

QStringList describe(const Checklists& document)
{
    QStringList lines{QStringLiteral("A ") + document.aircraft};
    for (const Checklist* checklist : document.inZorder()) {
        lines.append(
            QStringLiteral("L %1 separator=%2 sound=%3")
                .arg(checklist->key, QLatin1String(checklist->separator ? "yes" : "no"), checklist->sound));
        if (!checklist->items)
            continue;
        for (const Checkitem* item : checklist->items->inZorder()) {
            QString challenge = item->challenge;
            QString response = item->response;
            int kind = int(item->kind);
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
                kind = int(CheckitemKind::CR);
                break;
            }
            lines.append(QStringLiteral("  %1 [%2] [%3] sound=[%4] notes=[%5]")
                             .arg(kind)
                             .arg(challenge, response, item->sound, item->notes));
        }
    }
    return lines;
}

void require(bool holds, const char* what, const QStringList& expected, const QStringList& actual)
{
    if (holds)
        return;
    std::fprintf(stderr, "property violated: %s\n", what);
    for (qsizetype i = 0; i < qMax(expected.size(), actual.size()); ++i) {
        const QString want = expected.value(i), got = actual.value(i);
        std::fprintf(stderr, "%s expected: %s\n%s actual:   %s\n", want == got ? " " : "!", qPrintable(want),
                     want == got ? " " : "!", qPrintable(got));
    }
    std::abort();
}

} // namespace fuzz
