/*
 * Finds the definition and the sample files through paths compiled in as macros, and builds
 * checklist documents in memory, setting each order number by hand after the add.
 */
#include "XmlTestFiles.h"

#include <QDir>
#include <QTest>

namespace xmltest {

QString dtdPath()
{
    return QStringLiteral(TALLYRUN_DTD_PATH);
}

QString fixture(const QString& name)
{
    return QDir(QStringLiteral(TALLYRUN_XML_TESTDATA)).filePath(name);
}

void putDtd(const QString& folder)
{
    QDir().mkpath(folder);
    writeBytes(QDir(folder).filePath(QStringLiteral("Checklist13.dtd")), readBytes(dtdPath()));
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
    // Keys count on from the items already there: the first item becomes CI100, the second CI101.
    Checkitem& item =
        items.add(QStringLiteral("CI%1").arg(items.Count() + 100), challenge, response, sound, notes, kind);
    item.zorder = zorder;
    return item;
}

} // namespace xmltest
