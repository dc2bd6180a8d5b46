#include "editing/WrapCheckBox.h"
#include "editing/frmNew.h"
#include "mainwindow/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestNameDialog : public QObject
{
    Q_OBJECT
private slots:
    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("useDefaultShown");
        QTest::addColumn<bool>("checklistFieldsShown");
        QTest::addColumn<int>("height");
        QTest::newRow("new document") << 0 << "New Checklist" << "Enter Aircraft Name (e.g., Socata TBM-700):" << true
                                      << false << 2460;
        QTest::newRow("add checklist") << 1 << "New Checklist" << "Enter Checklist Name (e.g., Engine Start):"
                                       << false << true << 3390;
        QTest::newRow("rename aircraft") << 2 << "Edit Aircraft" << "Change Aircraft Name:" << false << false << 1845;
        QTest::newRow("edit checklist") << 3 << "Edit Checklist" << "Change Checklist Name:" << false << true << 3390;
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, prompt);
        QFETCH(bool, useDefaultShown);
        QFETCH(bool, checklistFieldsShown);
        QFETCH(int, height);

        frmNew dialog;
        dialog.initialize(mode);
        QCOMPARE(dialog.windowTitle(), caption);
        QCOMPARE(dialog.Label1()->text(), prompt);
        QCOMPARE(dialog.chkUseDefault()->isVisibleTo(&dialog), useDefaultShown);
        QCOMPARE(dialog.Label3()->isVisibleTo(&dialog), checklistFieldsShown);
        QCOMPARE(dialog.soundfile()->isVisibleTo(&dialog), checklistFieldsShown);
        QCOMPARE(dialog.chkSeparator()->isVisibleTo(&dialog), checklistFieldsShown);
        QVERIFY(dialog.aircraft()->isVisibleTo(&dialog));
        QCOMPARE(Twips::windowRect(&dialog).size(), QSize(5820, height));

        // Every use starts afresh: empty name, OK unavailable, default checklists ticked.
        QVERIFY(dialog.aircraft()->text().isEmpty());
        QVERIFY(!dialog.OK()->isEnabled());
        QVERIFY(dialog.chkUseDefault()->isChecked());
        QVERIFY(dialog.soundfile()->text().isEmpty());
        QVERIFY(!dialog.chkSeparator()->isChecked());
        QVERIFY(dialog.cancelled());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void fixedTexts()
    {
        frmNew dialog;
        QCOMPARE(dialog.chkUseDefault()->text(), QStringLiteral("Use default checklist categories"));
        QCOMPARE(dialog.Label3()->text(), QStringLiteral("Enter Sound File (e.g., flaps.wav):"));
        QCOMPARE(dialog.chkSeparator()->text(),
                 QStringLiteral("Add Separator (Note: If checked, a separator will be inserted just before this "
                                "Checklist in Fly! II)"));
        QCOMPARE(dialog.OK()->text(), QStringLiteral("OK"));
        QCOMPARE(dialog.Cancel()->text(), QStringLiteral("Cancel"));
        QVERIFY(dialog.OK()->isDefault());
    }

    void unknownModeChangesNothing()
    {
        frmNew dialog;
        dialog.initialize(frmNew::RenameAircraft);
        dialog.initialize(7);
        dialog.initialize(-1);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Aircraft"));
        QCOMPARE(Twips::windowRect(&dialog).height(), 1845);
        QVERIFY(!dialog.soundfile()->isVisibleTo(&dialog));
    }

    void okFollowsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks count as a name") << "   " << true;
        QTest::newRow("name") << "Socata TBM-700" << true;
    }
    void okFollowsTheName()
    {
        QFETCH(QString, name);
        QFETCH(bool, okEnabled);
        frmNew dialog;
        dialog.initialize(frmNew::AddChecklist);
        dialog.aircraft()->setText(QStringLiteral("x"));
        dialog.aircraft()->setText(name);
        QCOMPARE(dialog.OK()->isEnabled(), okEnabled);
    }

    void givenNameIsFixed()
    {
        frmNew dialog;
        dialog.initialize(frmNew::AddChecklist);
        dialog.aircraft()->setText(QStringLiteral("Takeoff"));
        dialog.aircraft()->setEnabled(false);
        QVERIFY(dialog.OK()->isEnabled());
    }

    void focusStartsOnTheName()
    {
        frmNew dialog;
        dialog.initialize(frmNew::EditChecklist);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), dialog.aircraft());
        QTest::keyClick(dialog.aircraft(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.soundfile());
    }

    void enterOnlyWhileOkIsEnabled()
    {
        frmNew dialog;
        dialog.initialize(frmNew::NewDocument);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.aircraft()->setFocus();

        QTest::keyClick(dialog.aircraft(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());

        QTest::keyClicks(dialog.aircraft(), QStringLiteral("  Piper "));
        QTest::keyClick(dialog.aircraft(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.cancelled());
        QCOMPARE(dialog.aircraft()->text(), QStringLiteral("  Piper "));
    }

    void escapeAlwaysCancels_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("no name") << "";
        QTest::newRow("with name") << "Piper";
    }
    void escapeAlwaysCancels()
    {
        QFETCH(QString, name);
        frmNew dialog;
        dialog.initialize(frmNew::EditChecklist);
        dialog.aircraft()->setText(name);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClick(dialog.aircraft(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.cancelled());
    }

    void okThenCancelSetTheFlag()
    {
        frmNew dialog;
        dialog.initialize(frmNew::RenameAircraft);
        dialog.aircraft()->setText(QStringLiteral("Beech"));
        dialog.show();
        dialog.OK()->click();
        QVERIFY(!dialog.cancelled());
        dialog.show();
        dialog.Cancel()->click();
        QVERIFY(dialog.cancelled());
    }

    void separatorCaptionToggles()
    {
        frmNew dialog;
        dialog.initialize(frmNew::AddChecklist);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* caption = dialog.chkSeparator()->findChild<QLabel*>();
        QVERIFY(caption);
        QTest::mouseClick(caption, Qt::LeftButton);
        QVERIFY(dialog.chkSeparator()->isChecked());
        QTest::mouseClick(dialog.chkSeparator()->box(), Qt::LeftButton);
        QVERIFY(!dialog.chkSeparator()->isChecked());
    }
};

QTEST_MAIN(TestNameDialog)
#include "tst_namedialog.moc"
