/*
 * Checks the frmNew dialog, which asks for an aircraft name or for a checklist's name, sound file
 * and separator, depending on the mode given to initialize(). The tests build a fresh dialog each
 * time, choose a mode where one matters, fill the fields through setters or simulated input, and
 * read back the controls, the values and cancelled(). Tests of layout and values can leave the
 * dialog hidden, while those that depend on focus or on real mouse clicks show it and wait for its
 * window first.
 */
#include "editing/WrapCheckBox.h"
#include "editing/frmNew.h"
#include "support/Controls.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// Lets a ChecklistValues travel through a test table, where addColumn() and QFETCH need a type
// known to Qt's meta-type system.
Q_DECLARE_METATYPE(ChecklistValues)

class TestNameDialog : public QObject
{
    Q_OBJECT
private slots:
    void modes_data()
    {
        // The modes are bare numbers here, so the table pins down which integer gives which
        // layout. The height follows the fields shown: 1845 with the name alone, 2460 with the
        // default categories box, 3390 with the sound file and separator.
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("prompt");
        QTest::addColumn<bool>("useDefaultShown");
        QTest::addColumn<bool>("checklistFieldsShown");
        QTest::addColumn<int>("height");
        QTest::newRow("new document")
            << 0 << "New Checklist"
            << "Enter Aircraft Name (e.g., Socata TBM-700):" << true << false << 2460;
        QTest::newRow("add checklist")
            << 1 << "New Checklist"
            << "Enter Checklist Name (e.g., Engine Start):" << false << true << 3390;
        QTest::newRow("rename aircraft") << 2 << "Edit Aircraft"
                                         << "Change Aircraft Name:" << false << false << 1845;
        QTest::newRow("edit checklist") << 3 << "Edit Checklist"
                                        << "Change Checklist Name:" << false << true << 3390;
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
        QCOMPARE(control<QLabel>(dialog, "Label1")->text(), prompt);
        // The dialog is never shown here, so isVisible() would be false for every control.
        // isVisibleTo() tells whether the control would appear once the dialog does.
        QCOMPARE(control<QCheckBox>(dialog, "chkUseDefault")->isVisibleTo(&dialog), useDefaultShown);
        QCOMPARE(control<QLabel>(dialog, "Label3")->isVisibleTo(&dialog), checklistFieldsShown);
        QCOMPARE(control<QLineEdit>(dialog, "soundfile")->isVisibleTo(&dialog), checklistFieldsShown);
        QCOMPARE(control<WrapCheckBox>(dialog, "chkSeparator")->isVisibleTo(&dialog), checklistFieldsShown);
        QVERIFY(control<QLineEdit>(dialog, "aircraft")->isVisibleTo(&dialog));
        QCOMPARE(Twips::windowRect(&dialog).size(), QSize(5820, height));

        // Every use starts afresh: empty name, OK unavailable, default checklists ticked.
        QVERIFY(control<QLineEdit>(dialog, "aircraft")->text().isEmpty());
        QVERIFY(!control<QPushButton>(dialog, "OK")->isEnabled());
        QVERIFY(control<QCheckBox>(dialog, "chkUseDefault")->isChecked());
        QVERIFY(control<QLineEdit>(dialog, "soundfile")->text().isEmpty());
        QVERIFY(!control<WrapCheckBox>(dialog, "chkSeparator")->isChecked());
        // Cancelled is the starting state, so a dialog left without OK reads as cancelled.
        QVERIFY(dialog.cancelled());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
    }

    void fixedTexts()
    {
        // No initialize() call: these texts have to be in place as soon as the dialog is
        // constructed.
        frmNew dialog;
        QCOMPARE(control<QCheckBox>(dialog, "chkUseDefault")->text(),
                 QStringLiteral("Use default checklist categories"));
        QCOMPARE(control<QLabel>(dialog, "Label3")->text(),
                 QStringLiteral("Enter Sound File (e.g., flaps.wav):"));
        QCOMPARE(
            control<WrapCheckBox>(dialog, "chkSeparator")->text(),
            QStringLiteral("Add Separator (Note: If checked, a separator will be inserted just before this "
                           "Checklist in Fly! II)"));
        QCOMPARE(control<QPushButton>(dialog, "OK")->text(), QStringLiteral("OK"));
        QCOMPARE(control<QPushButton>(dialog, "Cancel")->text(), QStringLiteral("Cancel"));
        // The default button is the one Return presses, which enterOnlyWhileOkIsEnabled() relies
        // on.
        QVERIFY(control<QPushButton>(dialog, "OK")->isDefault());
    }

    void unknownModeChangesNothing()
    {
        frmNew dialog;
        // A known mode comes first to give a recognisable state. The numbers 7 and -1 lie above
        // and below the range 0 to 3, and the title, the height and the hidden sound file must all
        // survive both.
        dialog.initialize(frmNew::RenameAircraft);
        dialog.initialize(7);
        dialog.initialize(-1);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Edit Aircraft"));
        QCOMPARE(Twips::windowRect(&dialog).height(), 1845);
        QVERIFY(!control<QLineEdit>(dialog, "soundfile")->isVisibleTo(&dialog));
    }

    void okFollowsTheName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("empty") << "" << false;
        // The name isn't trimmed before the check, so three blanks are enough to enable OK.
        QTest::newRow("blanks count as a name") << "   " << true;
        QTest::newRow("name") << "Socata TBM-700" << true;
    }
    void okFollowsTheName()
    {
        QFETCH(QString, name);
        QFETCH(bool, okEnabled);
        frmNew dialog;
        dialog.initialize(frmNew::AddChecklist);
        // QLineEdit signals textChanged only when the text really differs. Without the "x",
        // setting "" on the empty field would signal nothing, and the row "empty" would show just
        // the initial state instead of OK being switched off again.
        control<QLineEdit>(dialog, "aircraft")->setText(QStringLiteral("x"));
        control<QLineEdit>(dialog, "aircraft")->setText(name);
        QCOMPARE(control<QPushButton>(dialog, "OK")->isEnabled(), okEnabled);
    }

    void givenNameIsFixed()
    {
        frmNew dialog;
        dialog.initialize(frmNew::AddChecklist);
        // The name can't be edited afterwards, so OK has to be enabled by the given name itself,
        // without any typing.
        dialog.setChecklist({"Takeoff", "", false}, frmNew::NameEntry::Fixed);
        QVERIFY(!control<QLineEdit>(dialog, "aircraft")->isEnabled());
        QVERIFY(control<QPushButton>(dialog, "OK")->isEnabled());
    }

    void focusStartsOnTheName()
    {
        frmNew dialog;
        dialog.initialize(frmNew::EditChecklist);
        dialog.show();
        // Waits for activation, not merely exposure, because QApplication::focusWidget() is null
        // while no window of the application has the focus.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(dialog, "aircraft"));
        QTest::keyClick(control<QLineEdit>(dialog, "aircraft"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(dialog, "soundfile"));
    }

    void enterOnlyWhileOkIsEnabled()
    {
        frmNew dialog;
        dialog.initialize(frmNew::NewDocument);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        control<QLineEdit>(dialog, "aircraft")->setFocus();

        // With an empty name OK is disabled, and QDialog doesn't click a disabled default button,
        // so Return leaves the dialog open.
        QTest::keyClick(control<QLineEdit>(dialog, "aircraft"), Qt::Key_Return);
        QVERIFY(dialog.isVisible());

        // The blanks around the name are deliberate: after Return has closed the dialog, the field
        // must still hold them untrimmed.
        QTest::keyClicks(control<QLineEdit>(dialog, "aircraft"), QStringLiteral("  Piper "));
        QTest::keyClick(control<QLineEdit>(dialog, "aircraft"), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.cancelled());
        QCOMPARE(control<QLineEdit>(dialog, "aircraft")->text(), QStringLiteral("  Piper "));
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
        control<QLineEdit>(dialog, "aircraft")->setText(name);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Runs once with OK disabled and once with it enabled, as Escape must close the dialog in
        // both cases. The flag is true from the start, so the check is that Escape doesn't clear
        // it.
        QTest::keyClick(control<QLineEdit>(dialog, "aircraft"), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.cancelled());
    }

    void okThenCancelSetTheFlag()
    {
        frmNew dialog;
        dialog.initialize(frmNew::RenameAircraft);
        control<QLineEdit>(dialog, "aircraft")->setText(QStringLiteral("Beech"));
        dialog.show();
        // A click on OK clears the flag and hides the dialog, which is why the same dialog is
        // shown again below. Cancel then has to set the flag anew, since the starting value is
        // gone.
        control<QPushButton>(dialog, "OK")->click();
        QVERIFY(!dialog.cancelled());
        dialog.show();
        control<QPushButton>(dialog, "Cancel")->click();
        QVERIFY(dialog.cancelled());
    }

    void separatorCaptionToggles()
    {
        frmNew dialog;
        dialog.initialize(frmNew::AddChecklist);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // WrapCheckBox is made of an inner QCheckBox and a separate QLabel for the caption. A
        // click on the label has to tick the box, and a click on the inner box unticks it again,
        // so both parts act on one state.
        auto* caption = control<WrapCheckBox>(dialog, "chkSeparator")->findChild<QLabel*>();
        QVERIFY(caption);
        QTest::mouseClick(caption, Qt::LeftButton);
        QVERIFY(control<WrapCheckBox>(dialog, "chkSeparator")->isChecked());
        QTest::mouseClick(control<WrapCheckBox>(dialog, "chkSeparator")->findChild<QCheckBox*>(),
                          Qt::LeftButton);
        QVERIFY(!control<WrapCheckBox>(dialog, "chkSeparator")->isChecked());
    }

    void controlsCarryTheirNames_data()
    {
        addControlRows({{"Label1", "QLabel"},
                        {"aircraft", "QLineEdit"},
                        {"chkUseDefault", "QCheckBox"},
                        {"Label3", "QLabel"},
                        {"soundfile", "QLineEdit"},
                        {"chkSeparator", "WrapCheckBox"},
                        {"OK", "QPushButton"},
                        {"Cancel", "QPushButton"}});
    }
    void controlsCarryTheirNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        frmNew dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("frmNew"));
        // controlProblem() gives its finding as text, and an empty string means the control is as
        // expected. Comparing with QString() puts that text into the failure message.
        QCOMPARE(controlProblem(dialog, name, kind), QString());
    }

    void aircraftModesGiveTheName_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("name");     // set before showing
        QTest::addColumn<bool>("useDefaults"); // chosen by the user
        QTest::newRow("new document, defaults") << int(frmNew::NewDocument) << "" << true;
        QTest::newRow("new document, none") << int(frmNew::NewDocument) << "" << false;
        QTest::newRow("rename aircraft") << int(frmNew::RenameAircraft) << "Socata TBM-700" << true;
        QTest::newRow("rename aircraft of blanks") << int(frmNew::RenameAircraft) << "  " << true;
    }
    void aircraftModesGiveTheName()
    {
        QFETCH(int, mode);
        QFETCH(QString, name);
        QFETCH(bool, useDefaults);
        frmNew dialog;
        dialog.initialize(mode);
        // The rows without a name skip the setter, so they check what initialize() leaves behind:
        // an empty name and OK disabled.
        if (!name.isEmpty())
            dialog.setAircraftName(name);
        QCOMPARE(dialog.aircraftName(), name);
        QCOMPARE(control<QLineEdit>(dialog, "aircraft")->text(), name);
        QCOMPARE(control<QPushButton>(dialog, "OK")->isEnabled(), !name.isEmpty());
        // Default categories start ticked in both modes, also when renaming, where the box isn't
        // shown.
        QVERIFY(dialog.useDefaults());

        // The keys go straight to the field and are added at the end, so "Socata TBM-700" becomes
        // "Socata TBM-700X". This proves that the getters read the controls and not the values set
        // earlier.
        QTest::keyClicks(control<QLineEdit>(dialog, "aircraft"), QStringLiteral("X"));
        control<QCheckBox>(dialog, "chkUseDefault")->setChecked(useDefaults);
        QCOMPARE(dialog.aircraftName(), name + QStringLiteral("X"));
        QCOMPARE(dialog.useDefaults(), useDefaults);
    }

    void checklistModesGiveTheChecklist_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<ChecklistValues>("checklist");
        QTest::addColumn<bool>("fixedName");
        // An empty name must leave OK disabled even after setChecklist(), and the blanks around "
        // Landing " must come back unchanged.
        QTest::newRow("add checklist")
            << int(frmNew::AddChecklist) << ChecklistValues{"", "", false} << false;
        QTest::newRow("add checklist with a given name")
            << int(frmNew::AddChecklist) << ChecklistValues{"Takeoff", "", false} << true;
        QTest::newRow("edit checklist")
            << int(frmNew::EditChecklist) << ChecklistValues{"Engine Start", "start.wav", true} << false;
        QTest::newRow("edit checklist without sound")
            << int(frmNew::EditChecklist) << ChecklistValues{" Landing ", "", false} << false;
    }
    void checklistModesGiveTheChecklist()
    {
        QFETCH(int, mode);
        QFETCH(ChecklistValues, checklist);
        QFETCH(bool, fixedName);
        frmNew dialog;
        dialog.initialize(mode);
        dialog.setChecklist(checklist, fixedName ? frmNew::NameEntry::Fixed : frmNew::NameEntry::Editable);
        // Checks the round trip before any input: what setChecklist() put in comes out of
        // checklist() again. The lines below look at each control, so a value merely stored and
        // not displayed would be noticed.
        QCOMPARE(dialog.checklist(), checklist);
        QCOMPARE(control<QLineEdit>(dialog, "aircraft")->text(), checklist.name);
        QCOMPARE(control<QLineEdit>(dialog, "aircraft")->isEnabled(), !fixedName);
        QCOMPARE(control<QLineEdit>(dialog, "soundfile")->text(), checklist.sound);
        QCOMPARE(control<WrapCheckBox>(dialog, "chkSeparator")->isChecked(), checklist.separator);
        QCOMPARE(control<QPushButton>(dialog, "OK")->isEnabled(), !checklist.name.isEmpty());

        // What the user changes is what comes back.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(control<QLineEdit>(dialog, "soundfile"), QStringLiteral("x.wav"));
        // The click goes to the inner QCheckBox and reverses whatever the row started with.
        control<WrapCheckBox>(dialog, "chkSeparator")->findChild<QCheckBox*>()->click();
        if (!fixedName)
            QTest::keyClicks(control<QLineEdit>(dialog, "aircraft"), QStringLiteral("!"));
        // For "Engine Start" with "start.wav" and a separator this expects "Engine Start!",
        // "start.wavx.wav" and no separator. A fixed name got no typing, since its field is
        // disabled, and stays "Takeoff".
        const ChecklistValues entered{checklist.name + (fixedName ? "" : "!"), checklist.sound + "x.wav",
                                      !checklist.separator};
        QCOMPARE(dialog.checklist(), entered);
    }
};

QTEST_MAIN(TestNameDialog)
#include "tst_namedialog.moc"
