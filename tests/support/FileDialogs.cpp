#include "support/FileDialogs.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

void chooseFile(QFileDialog& dialog, const QString& path, bool readOnly)
{
    auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("readOnly"));
    if (readOnly) {
        QVERIFY2(box, "the dialog has no read-only box");
        box->setChecked(true);
    }
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    QVERIFY2(name, "the dialog has no file name box");
    // A user types into the focused name box, which drops the file a preset selected in the
    // list; headless the box has no focus, and the dialog would return the preset's file.
    if (auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView")))
        list->selectionModel()->clearSelection();
    name->setText(path);
    QTest::keyClick(name, Qt::Key_Return);
}
