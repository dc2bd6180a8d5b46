/*
 * Finds the controls of a dialog by object name for the dialog tests. addControlRows fills a data
 * table with one name and one kind per row, and controlProblem judges such a pair, returning an
 * empty string when nothing is wrong.
 */
#include "support/Controls.h"

#include "ui/Twips.h"

#include <QRadioButton>
#include <QTest>

QRadioButton* kindOption(const QObject& dialog, CheckitemKind kind)
{
    switch (kind) {
    case CheckitemKind::CR:
        return control<QRadioButton>(dialog, "chkCR");
    case CheckitemKind::Link:
        return control<QRadioButton>(dialog, "chkLink");
    case CheckitemKind::Query:
        return control<QRadioButton>(dialog, "chkQuery");
    case CheckitemKind::Break:
        return control<QRadioButton>(dialog, "chkBreak");
    default:
        return control<QRadioButton>(dialog, "chkPause");
    }
}

void addControlRows(std::initializer_list<std::pair<const char*, const char*>> controls)
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kind");
    for (const auto& [name, kind] : controls)
        QTest::newRow(name) << QString::fromLatin1(name) << QString::fromLatin1(kind);
}

QString controlProblem(const QObject& dialog, const QString& name, const QString& kind)
{
    const QList<QObject*> found = dialog.findChildren<QObject*>(name);
    // A name carried twice is as much a problem as a missing one, and gives for example "2
    // controls named OK".
    if (found.size() != 1)
        return QStringLiteral("%1 controls named %2").arg(found.size()).arg(name);
    // inherits accepts subclasses too, so the kind "QAbstractButton" passes for a QPushButton.
    if (!found.front()->inherits(kind.toLatin1().constData()))
        return QStringLiteral("%1 is a %2")
            .arg(name, QLatin1String(found.front()->metaObject()->className()));
    return QString();
}

int heightTwips(const QWidget& window)
{
    return Twips::windowRect(&window).height();
}
