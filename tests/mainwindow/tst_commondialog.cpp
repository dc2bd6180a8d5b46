/*
 * Runs the open and save dialogs of CommonDialog without a user. The dialog tests first queue the
 * dialogs and message boxes they expect on a ScriptedResponder, each with its answer, and then
 * call ShowOpen or ShowSave, which work through that queue in order. The outcome is read from the
 * return value and from FileName, FileTitle and Flags, which stay in the CommonDialog and carry
 * over to its next use. A pending count of 0 shows that no expected step was left out.
 */
#include "mainwindow/CommonDialog.h"
#include "support/FileDialogs.h"
#include "support/ScriptedResponder.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Descriptions and patterns alternate between the bars, so this holds two filters.
const QString checklistFilter = QStringLiteral("All Files|*.*|Checklist Files|*.xml");

CommonDialog openSettings()
{
    CommonDialog cd;
    cd.DefaultExt = QStringLiteral(".xml");
    cd.Filter = checklistFilter;
    // Counted from 1, so 2 selects "Checklist Files" and not "All Files".
    cd.FilterIndex = 2;
    cd.Flags = CommonDialog::FileMustExist | CommonDialog::PathMustExist;
    return cd;
}

CommonDialog saveSettings(const QString& preset)
{
    CommonDialog cd = openSettings();
    // Replaces the open flags instead of adding to them: a save may name a file that does not
    // exist yet, so FileMustExist has to go.
    cd.Flags = CommonDialog::PathMustExist | CommonDialog::OverwritePrompt;
    cd.FileName = preset;
    return cd;
}

// A failed QVERIFY returns from this helper only; the test is marked as failed, but its caller
// runs on.
void touch(const QString& path)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
}

} // namespace

class TestCommonDialog : public QObject
{
    Q_OBJECT
private slots:
    void openOffersTheChecklistFilterAndReadOnlyBox()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Cessna 172.xml"));
        touch(path);
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptOpen);
            QCOMPARE(dialog.nameFilters(), QStringList({"All Files (*)", "Checklist Files (*.xml)"}));
            QCOMPARE(dialog.selectedNameFilter(), QStringLiteral("Checklist Files (*.xml)"));
            QCOMPARE(dialog.defaultSuffix(), QStringLiteral("xml"));
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("readOnly"));
            // isVisibleTo asks whether the box would show once the dialog does, so the answer does
            // not depend on the dialog being on screen.
            QVERIFY(box && box->isVisibleTo(&dialog) && !box->isChecked());
            chooseFile(dialog, path, true);
        });
        CommonDialog cd = openSettings();
        QVERIFY(cd.ShowOpen(responder, nullptr));
        QCOMPARE(cd.FileName, path);
        QCOMPARE(cd.FileTitle, QStringLiteral("Cessna 172.xml"));
        QVERIFY(cd.Flags & CommonDialog::ReadOnly);

        // The read-only state is the box's, every time.
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path, false); });
        QVERIFY(cd.ShowOpen(responder, nullptr));
        // The same cd still had ReadOnly set from the first call, so this proves that an unticked
        // box clears the flag and does not merely leave it alone.
        QVERIFY(!(cd.Flags & CommonDialog::ReadOnly));
        QCOMPARE(responder.pending(), 0);
    }

    void cancelChangesNothing()
    {
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        // The preset gives FileName a value before the dialog opens, so a cancel that emptied or
        // changed it would show.
        CommonDialog cd = saveSettings(QStringLiteral("/somewhere/Piper"));
        QVERIFY(!cd.ShowSave(responder, nullptr));
        QCOMPARE(cd.FileName, QStringLiteral("/somewhere/Piper"));
        QVERIFY(cd.FileTitle.isEmpty());
    }

    // A missing file brings a warning and then the dialog again, not a failed call. The second
    // dialog is rejected to end that loop, and only then does ShowOpen return false.
    void openInsistsOnAnExistingFile()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath(QStringLiteral("missing.xml"));
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, missing); });
        responder.expectMessage(missing + QStringLiteral("\nFile not found."), QStringLiteral("Open"),
                                QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        responder.expectDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        CommonDialog cd = openSettings();
        QVERIFY(!cd.ShowOpen(responder, nullptr));
        QCOMPARE(responder.pending(), 0);
    }

    void saveAppendsTheDefaultExtensionAndKeepsTheName()
    {
        QTemporaryDir dir;
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
            // The read-only box belongs to opening; a save dialog must not have it at all.
            QVERIFY(!dialog.findChild<QCheckBox*>(QStringLiteral("readOnly")));
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("Mooney M20"));
            chooseFile(dialog, dir.filePath(QStringLiteral("Mooney M20")));
        });
        CommonDialog cd = saveSettings(QStringLiteral("Mooney M20"));
        QVERIFY(cd.ShowSave(responder, nullptr));
        // The typed name has no extension, so "Mooney M20" comes back as "Mooney M20.xml", in both
        // the full path and the title.
        QCOMPARE(cd.FileName, dir.filePath(QStringLiteral("Mooney M20.xml")));
        QCOMPARE(cd.FileTitle, QStringLiteral("Mooney M20.xml"));

        // The next use starts from the name the last one left.
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.selectedFiles().value(0), dir.filePath(QStringLiteral("Mooney M20.xml")));
            dialog.reject();
        });
        // The same object now opens instead of saving, so it needs the open flags. FileName is
        // left as the save set it, since that is what the next dialog is checked against.
        cd.Flags = CommonDialog::FileMustExist | CommonDialog::PathMustExist;
        QVERIFY(!cd.ShowOpen(responder, nullptr));
    }

    void suggestedNameOpensInTheLastFolder()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("first.xml"));
        touch(path);
        ScriptedResponder responder;
        CommonDialog cd = openSettings();
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path); });
        QVERIFY(cd.ShowOpen(responder, nullptr));

        // This name has no folder of its own, so the dialog should start in the folder of the file
        // just opened. Its slash would be read as a folder separator, which is why the edit field
        // is expected to show a dash.
        cd.FileName = QStringLiteral("UNKNOWN MAKE/MODEL");
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) {
            QCOMPARE(dialog.directory().absolutePath(), QDir(dir.path()).absolutePath());
            QCOMPARE(dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text(),
                     QStringLiteral("UNKNOWN MAKE-MODEL"));
            chooseFile(dialog, QStringLiteral("UNKNOWN MAKE-MODEL"));
        });
        cd.Flags = CommonDialog::PathMustExist | CommonDialog::OverwritePrompt;
        // OverwritePrompt is set, but no file has this name yet, so no question is queued.
        QVERIFY(cd.ShowSave(responder, nullptr));
        QCOMPARE(cd.FileName, dir.filePath(QStringLiteral("UNKNOWN MAKE-MODEL.xml")));
        QCOMPARE(responder.pending(), 0);
    }

    // Qt Test runs the function of the same name without "_data" once for each row here.
    void saveAsksBeforeReplacing_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("chosen");
        QTest::newRow("Yes replaces") << int(QMessageBox::Yes) << true;
        QTest::newRow("No asks again") << int(QMessageBox::No) << false;
    }
    void saveAsksBeforeReplacing()
    {
        QFETCH(int, answer);
        QFETCH(bool, chosen);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Beech.xml"));
        touch(path);
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path); });
        responder.expectMessage(QStringLiteral("Beech.xml already exists.\nDo you want to replace it?"),
                                QStringLiteral("Save As"), QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::StandardButton(answer));
        // After No the file dialog comes back and needs an answer of its own. After Yes the call
        // ends, and a dialog queued for that row would stay pending.
        if (!chosen)
            responder.expectDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        CommonDialog cd = saveSettings(QString());
        QCOMPARE(cd.ShowSave(responder, nullptr), chosen);
        QCOMPARE(responder.pending(), 0);
    }

    void saveInsistsOnAnExistingFolder()
    {
        QTemporaryDir dir;
        // The folder "gone" is never created, so the path fails on its folder before the file
        // matters. The message names the folder alone, and the dialog then returns to be
        // cancelled.
        const QString path = dir.filePath(QStringLiteral("gone/Beech.xml"));
        ScriptedResponder responder;
        responder.expectDialog<QFileDialog>([&](QFileDialog& dialog) { chooseFile(dialog, path); });
        responder.expectMessage(dir.filePath(QStringLiteral("gone")) + QStringLiteral("\nThe folder does not exist."),
                                QStringLiteral("Save As"), QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        responder.expectDialog<QFileDialog>([](QFileDialog& dialog) { dialog.reject(); });
        CommonDialog cd = saveSettings(QString());
        QVERIFY(!cd.ShowSave(responder, nullptr));
        QCOMPARE(responder.pending(), 0);
    }

    void filtersTranslate_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("nameFilters");
        // "*.*" becomes "*", because in Qt the former would match only names that contain a dot.
        QTest::newRow("lcr") << "All Files|*.*|LCR Checklist Files|*.txt"
                             << QStringList{"All Files (*)", "LCR Checklist Files (*.txt)"};
        // Semicolons between patterns become spaces, the separator Qt expects inside the brackets.
        QTest::newRow("several patterns") << "Text|*.txt;*.lcr" << QStringList{"Text (*.txt *.lcr)"};
        // A last description without a pattern is dropped, and the pairs before it are kept.
        QTest::newRow("dangling description") << "All Files|*.*|Odd" << QStringList{"All Files (*)"};
    }
    void filtersTranslate()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, nameFilters);
        QCOMPARE(CommonDialog::nameFilters(filter), nameFilters);
    }
};

QTEST_MAIN(TestCommonDialog)
#include "tst_commondialog.moc"
