/*
 * Drives the dialog that creates or edits one check item and verifies its texts, layout, keyboard
 * handling and results. A typical test builds a dialog, picks the mode with initialize, fills the
 * boxes and chooses a kind, either through setKind or by clicks and keys once the window is shown.
 * It then reads back labels, enabled states, texts or the result of item(). Choosing a kind can
 * write a fixed text into the challenge or response box, so the order of filling and choosing
 * decides what a box ends up holding. No dialog is shared between tests, so they do not depend on
 * each other's state.
 */
#include "editing/MultiLineTextBox.h"
#include "editing/frmNewItem.h"
#include "support/Controls.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// Lets QVariant carry the struct, which the addColumn and QFETCH calls of itemComesBackAsSet need
// for their CheckitemValues columns.
Q_DECLARE_METATYPE(CheckitemValues)

namespace {

// Test tables store kinds as plain ints. The cast checks no range, and kindWrite relies on that to
// hand setKind values such as 5 and -1.
CheckitemKind kindOf(int code)
{
    return static_cast<CheckitemKind>(code);
}

// A click on the option's round indicator: a short caption leaves the middle of the button
// outside the area that takes clicks.
void clickOption(QRadioButton* option)
{
    // Half the height serves as both x and y, so the point stays near the left edge however wide
    // the button is: a button 20 pixels high is clicked at (10, 10).
    QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(option->height() / 2, option->height() / 2));
}

// Real mouse clicks, key events and isVisible() checks need a window that is on screen, so tests
// of that sort call this first. It returns void because QVERIFY leaves the function with a plain
// return when it fails.
void showAndWait(QWidget& dialog)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
}

} // namespace

// Qt Test runs each private slot as a test, except those ending in _data, which fill the table for
// the slot of the same name. QFETCH finds a column by the variable's name and type, so renaming a
// column means renaming the fetched variable too.
class TestItemDialog : public QObject
{
    Q_OBJECT
private slots:
    // Checks the state the constructor alone leaves behind, as initialize is not called here. A
    // dialog that has not been closed yet must already report that it was not cancelled.
    void startsEmptyWithChallengeResponse()
    {
        frmNewItem dialog;
        QCOMPARE(dialog.kind(), CheckitemKind::CR);
        QVERIFY(control<QRadioButton>(dialog, "chkCR")->isChecked());
        QVERIFY(control<QLineEdit>(dialog, "challenge")->text().isEmpty());
        QVERIFY(control<QLineEdit>(dialog, "response")->text().isEmpty());
        QVERIFY(control<QLineEdit>(dialog, "soundfile")->text().isEmpty());
        QVERIFY(control<MultiLineTextBox>(dialog, "notes")->text().isEmpty());
        // Challenge/Response needs text in both boxes, and both are still empty.
        QVERIFY(!control<QPushButton>(dialog, "OK")->isEnabled());
        QVERIFY(!dialog.cancelled());
        // Being the default button is what lets Return in a line edit confirm the dialog, which
        // enterOnlyWhileOkIsEnabled depends on.
        QVERIFY(control<QPushButton>(dialog, "OK")->isDefault());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        // The expected size is in twips, 1440 to the inch. At 96 dpi that is 15 twips per pixel,
        // so 5895 x 8055 stands for 393 x 537 pixels.
        QCOMPARE(Twips::windowRect(&dialog).size(), QSize(5895, 8055));
        QCOMPARE(control<QGroupBox>(dialog, "Frame1")->title(), QStringLiteral("Check Item Type"));
    }

    void optionsSitInTheFrame_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("top");
        // The number in the first column is the numeric value of the kind and also the index into
        // the options array of the test. The tops are 360 twips apart, which is 24 pixels at 96
        // dpi.
        QTest::newRow("CR") << 0 << "Challenge/Response Checkitem" << 360;
        QTest::newRow("Link") << 1 << "Checklist Link" << 720;
        QTest::newRow("Pause") << 2 << "Checklist Pause" << 1080;
        QTest::newRow("Query") << 3 << "Checklist Conditional" << 1440;
        QTest::newRow("Break") << 4 << "Checklist Line Break" << 1800;
    }
    void optionsSitInTheFrame()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(int, top);
        frmNewItem dialog;
        // The order must follow the numeric kinds 0 to 4, because the row's kind is used directly
        // as the index.
        QRadioButton* options[] = {
            control<QRadioButton>(dialog, "chkCR"), control<QRadioButton>(dialog, "chkLink"),
            control<QRadioButton>(dialog, "chkPause"), control<QRadioButton>(dialog, "chkQuery"),
            control<QRadioButton>(dialog, "chkBreak")};
        QRadioButton* option = options[kind];
        QCOMPARE(option->text(), caption);
        // The parent matters for the next check as well: pos() is relative to the parent widget,
        // so the expected coordinates count from the frame's corner and not from the dialog's.
        QCOMPARE(option->parentWidget(), control<QGroupBox>(dialog, "Frame1"));
        QCOMPARE(option->pos(), QPoint(Twips::toPixelsX(240), Twips::toPixelsY(top)));
    }

    void focusStartsOnTheKindAndTabsDownTheDialog()
    {
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Edit);
        // Both texts are needed to enable OK, since Tab skips disabled widgets. Query suits the
        // test because it leaves the challenge and response boxes visible and enabled, so no stop
        // in the list drops out.
        control<QLineEdit>(dialog, "challenge")->setText(QStringLiteral("Flaps"));
        control<QLineEdit>(dialog, "response")->setText(QStringLiteral("UP"));
        dialog.setKind(CheckitemKind::Query);
        dialog.show();
        // QApplication::focusWidget() gives null while no window of the application is active, so
        // waiting for exposure alone would not be enough here.
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(QApplication::focusWidget(), control<QRadioButton>(dialog, "chkQuery"));
        const QList<QWidget*> order = {
            control<QLineEdit>(dialog, "challenge"),  control<QLineEdit>(dialog, "response"),
            control<QLineEdit>(dialog, "soundfile"),  control<MultiLineTextBox>(dialog, "notes"),
            control<QPushButton>(dialog, "OK"),       control<QPushButton>(dialog, "Cancel"),
            control<QRadioButton>(dialog, "chkQuery")};
        // Each Tab goes to whichever widget has the focus at that moment, so one wrong stop fails
        // at once. The step from notes to OK also shows that the notes box passes Tab on instead
        // of inserting it. The list closes with chkQuery because the chain wraps around, and a
        // group of exclusive options is entered at its checked button, not at chkCR.
        for (QWidget* next : order) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    }

    void modes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("soundLabel");
        QTest::addColumn<QString>("notesLabel");
        QTest::addColumn<QString>("challengeLabel");
        // Mode 0 adds and mode 1 edits. The challenge label belongs to the Challenge/Response
        // kind, the one a new dialog starts with.
        QTest::newRow("add") << 0 << "New Check Item"
                             << "Enter Challenge Sound File (e.g., Flaps.wav):"
                             << "Enter Notes:"
                             << "Enter Checklist Challenge (e.g., Flaps):";
        QTest::newRow("edit") << 1 << "Edit Check Item"
                              << "Change Challenge Sound File:"
                              << "Change Notes:"
                              << "Change Checklist Challenge (e.g., Flaps):";
    }
    void modes()
    {
        QFETCH(int, mode);
        QFETCH(QString, caption);
        QFETCH(QString, soundLabel);
        QFETCH(QString, notesLabel);
        QFETCH(QString, challengeLabel);
        frmNewItem dialog;
        dialog.initialize(mode);
        // Modes other than 0 and 1 must change nothing. In the edit row the calls are
        // initialize(1), initialize(2) and initialize(-1), and the title has to remain "Edit Check
        // Item".
        dialog.initialize(2);
        dialog.initialize(-1);
        QCOMPARE(dialog.windowTitle(), caption);
        QCOMPARE(control<QLabel>(dialog, "Label3")->text(), soundLabel);
        QCOMPARE(control<QLabel>(dialog, "Label4")->text(), notesLabel);
        QCOMPARE(control<QLabel>(dialog, "Label1")->text(), challengeLabel);
        // Setting the mode changes captions and leaves the boxes empty, so OK stays disabled in
        // edit mode too until texts are filled in.
        QVERIFY(control<QLineEdit>(dialog, "challenge")->text().isEmpty());
        QVERIFY(!control<QPushButton>(dialog, "OK")->isEnabled());
    }

    // Covers both modes with each of the five kinds. The challenge and response columns hold what
    // the boxes must contain after "Flaps" and "UP" were entered and the kind was set, so any
    // other value there is a fixed text of the kind.
    void layoutForKind_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("label1");
        QTest::addColumn<QString>("label2"); // empty: Label2 and the response box are hidden
        QTest::addColumn<bool>("challengeEnabled");
        QTest::addColumn<bool>("responseEnabled");
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("response");

        QTest::newRow("add CR") << 0 << 0 << "Enter Checklist Challenge (e.g., Flaps):"
                                << "Enter Checklist Response (e.g., 20 deg.):" << true << true << "Flaps"
                                << "UP";
        QTest::newRow("edit CR") << 1 << 0 << "Change Checklist Challenge (e.g., Flaps):"
                                 << "Change Checklist Response (e.g., 20 deg.):" << true << true << "Flaps"
                                 << "UP";
        // A link keeps its challenge, while its response is overwritten with "COMPLETE" and
        // locked. Label2 is the same in both modes because there is nothing to enter or change in
        // that box.
        QTest::newRow("add Link") << 0 << 1 << "Enter Checklist Link (e.g., Before Takeoff Checklist):"
                                  << "Checklist Link Response is always:" << true << false << "Flaps"
                                  << "COMPLETE";
        QTest::newRow("edit Link") << 1 << 1 << "Change Checklist Link (e.g., Before Takeoff Checklist):"
                                   << "Checklist Link Response is always:" << true << false << "Flaps"
                                   << "COMPLETE";
        // Pause mirrors Link: here the challenge is fixed and locked, and the response holds the
        // condition the user enters.
        QTest::newRow("add Pause") << 0 << 2 << "Checklist Pause Challenge is always:"
                                   << "Enter Pause Condition (e.g., Transition Level/FL180):" << false << true
                                   << "STOP UNTIL"
                                   << "UP";
        QTest::newRow("edit Pause") << 1 << 2 << "Checklist Pause Challenge is always:"
                                    << "Change Pause Condition (e.g., Transition Level/FL180):" << false
                                    << true << "STOP UNTIL"
                                    << "UP";
        QTest::newRow("add Query") << 0 << 3 << "Enter Checklist Condition (e.g., Aircraft Is Powered):"
                                   << "Enter Checklist Line Break (e.g., Aircraft Powered):" << true << true
                                   << "Flaps"
                                   << "UP";
        QTest::newRow("edit Query") << 1 << 3 << "Change Checklist Condition (e.g., Aircraft Is Powered):"
                                    << "Change Checklist Line Break (e.g., Aircraft Powered):" << true << true
                                    << "Flaps"
                                    << "UP";
        // The response box of a line break is hidden but stays enabled, and it is filled with
        // "OK". That text is what lets the item pass the rule that both boxes need content.
        QTest::newRow("add Break") << 0 << 4 << "Enter Checklist Line Break (e.g., The Line):"
                                   << "" << true << true << "Flaps"
                                   << "OK";
        QTest::newRow("edit Break") << 1 << 4 << "Change Checklist Line Break (e.g., The Line):"
                                    << "" << true << true << "Flaps"
                                    << "OK";
    }
    void layoutForKind()
    {
        QFETCH(int, mode);
        QFETCH(int, kind);
        QFETCH(QString, label1);
        QFETCH(QString, label2);
        QFETCH(bool, challengeEnabled);
        QFETCH(bool, responseEnabled);
        QFETCH(QString, challenge);
        QFETCH(QString, response);

        // The way the edit command fills the dialog: texts first, then the kind.
        frmNewItem dialog;
        dialog.initialize(mode);
        control<QLineEdit>(dialog, "challenge")->setText(QStringLiteral("Flaps"));
        control<QLineEdit>(dialog, "response")->setText(QStringLiteral("UP"));
        // Must come after the texts. For a Link, "UP" is replaced by "COMPLETE" at this point;
        // with the order reversed, "UP" would overwrite the fixed text and the row would fail.
        dialog.setKind(kindOf(kind));

        QCOMPARE(static_cast<int>(dialog.kind()), kind);
        QCOMPARE(control<QLabel>(dialog, "Label1")->text(), label1);
        const bool responseShown = !label2.isEmpty();
        // The dialog is not shown in this test, so isVisible() would be false for all its
        // children. isVisibleTo() tells whether the widget would appear if the dialog were shown.
        QCOMPARE(control<QLabel>(dialog, "Label2")->isVisibleTo(&dialog), responseShown);
        QCOMPARE(control<QLineEdit>(dialog, "response")->isVisibleTo(&dialog), responseShown);
        // The text of a hidden Label2 is left open, as an empty label2 in the table means hidden
        // and not blank.
        if (responseShown)
            QCOMPARE(control<QLabel>(dialog, "Label2")->text(), label2);
        QCOMPARE(control<QLineEdit>(dialog, "challenge")->isEnabled(), challengeEnabled);
        QCOMPARE(control<QLineEdit>(dialog, "response")->isEnabled(), responseEnabled);
        QCOMPARE(control<QLineEdit>(dialog, "challenge")->text(), challenge);
        QCOMPARE(control<QLineEdit>(dialog, "response")->text(), response);
        // Holds for all rows: each box contains either the text entered above or the fixed text of
        // the kind.
        QVERIFY(control<QPushButton>(dialog, "OK")->isEnabled());
    }

    // Switching kinds does not clear what the earlier kind wrote. From Pause to Link, "STOP UNTIL"
    // remains as the challenge while Link puts "COMPLETE" in the response. From Link to CR nothing
    // is written, so "COMPLETE" remains as an ordinary, editable response.
    void fixedTextsStayBehind_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("response");
        QTest::newRow("Link to CR") << 1 << 0 << ""
                                    << "COMPLETE";
        QTest::newRow("Link to Query") << 1 << 3 << ""
                                       << "COMPLETE";
        QTest::newRow("Pause to CR") << 2 << 0 << "STOP UNTIL"
                                     << "";
        QTest::newRow("Pause to Link") << 2 << 1 << "STOP UNTIL"
                                       << "COMPLETE";
        QTest::newRow("Pause to Break") << 2 << 4 << "STOP UNTIL"
                                        << "OK";
        QTest::newRow("Break to CR") << 4 << 0 << ""
                                     << "OK";
    }
    void fixedTextsStayBehind()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, challenge);
        QFETCH(QString, response);

        frmNewItem dialog;
        dialog.initialize(frmNewItem::Add);
        showAndWait(dialog);
        QRadioButton* options[] = {
            control<QRadioButton>(dialog, "chkCR"), control<QRadioButton>(dialog, "chkLink"),
            control<QRadioButton>(dialog, "chkPause"), control<QRadioButton>(dialog, "chkQuery"),
            control<QRadioButton>(dialog, "chkBreak")};
        // Both choices are made by clicks, so this covers the path through the option buttons,
        // where layoutForKind covers setKind. For rows starting at Link, Pause or Break the first
        // click is what puts the fixed text in place.
        clickOption(options[from]);
        clickOption(options[to]);

        QCOMPARE(static_cast<int>(dialog.kind()), to);
        QCOMPARE(control<QLineEdit>(dialog, "challenge")->text(), challenge);
        QCOMPARE(control<QLineEdit>(dialog, "response")->text(), response);
        // No row ends at Pause, the one kind that locks the challenge, so a box locked by the
        // first click must be open again after the second.
        QVERIFY(control<QLineEdit>(dialog, "challenge")->isEnabled());
        // Kind 4 is Break, which hides the response box. The enabled check below is skipped for
        // it, and for the others it fails only for kind 1, Link, whose response is locked.
        QCOMPARE(control<QLineEdit>(dialog, "response")->isVisible(), to != 4);
        if (to != 4)
            QCOMPARE(control<QLineEdit>(dialog, "response")->isEnabled(), to != 1);
    }

    // Within a group of exclusive options an arrow key moves the focus and checks the button it
    // reaches. Two steps down lead from CR through Link to Pause, and the fixed challenge must
    // appear just as it does after a click.
    void arrowKeysSelectAKind()
    {
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Add);
        showAndWait(dialog);
        control<QRadioButton>(dialog, "chkCR")->setFocus();
        QTest::keyClick(control<QRadioButton>(dialog, "chkCR"), Qt::Key_Down);
        QTest::keyClick(control<QRadioButton>(dialog, "chkLink"), Qt::Key_Down);
        QCOMPARE(dialog.kind(), CheckitemKind::Pause);
        QCOMPARE(control<QLineEdit>(dialog, "challenge")->text(), QStringLiteral("STOP UNTIL"));
        QVERIFY(!control<QLineEdit>(dialog, "challenge")->isEnabled());
    }

    void kindWrite_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("read");
        // The five valid kinds read back unchanged. The rows after the loop lie outside 0 to 4 and
        // must end up as Pause, which is kind 2.
        for (int kind = 0; kind <= 4; ++kind)
            QTest::addRow("kind %d", kind) << kind << kind;
        QTest::newRow("5 selects Pause") << 5 << 2;
        QTest::newRow("-1 selects Pause") << -1 << 2;
        QTest::newRow("32767 selects Pause") << 32767 << 2;
    }
    void kindWrite()
    {
        QFETCH(int, written);
        QFETCH(int, read);
        frmNewItem dialog;
        // Starting from Link makes an ignored write visible: if setKind(5) did nothing, kind()
        // would read 1 instead of the expected 2.
        dialog.setKind(CheckitemKind::Link);
        dialog.setKind(kindOf(written));
        QCOMPARE(static_cast<int>(dialog.kind()), read);
        // Reading the kind is not proof enough, because kind() also gives Pause when no option is
        // checked. Counting the checked buttons tells a real selection from an empty one.
        const int checked = int(control<QRadioButton>(dialog, "chkCR")->isChecked()) +
                            control<QRadioButton>(dialog, "chkLink")->isChecked() +
                            control<QRadioButton>(dialog, "chkPause")->isChecked() +
                            control<QRadioButton>(dialog, "chkQuery")->isChecked() +
                            control<QRadioButton>(dialog, "chkBreak")->isChecked();
        QCOMPARE(checked, 1);
    }

    // The second setKind finds its option already checked, and Qt emits no toggled signal when the
    // state stays the same. The fixed text therefore has to be written by the call itself and not
    // just in response to a change.
    void rewritingTheKindPutsItsFixedTextBack()
    {
        frmNewItem dialog;
        dialog.setKind(CheckitemKind::Pause);
        control<QLineEdit>(dialog, "challenge")->setText(QStringLiteral("Flaps"));
        dialog.setKind(CheckitemKind::Pause);
        QCOMPARE(control<QLineEdit>(dialog, "challenge")->text(), QStringLiteral("STOP UNTIL"));
    }

    void kindReadsPauseWithoutASelection()
    {
        frmNewItem dialog;
        // Qt refuses to uncheck the checked button of an exclusive group, so exclusivity must be
        // switched off first to reach a state with no selection.
        control<QRadioButton>(dialog, "chkCR")->setAutoExclusive(false);
        control<QRadioButton>(dialog, "chkCR")->setChecked(false);
        QCOMPARE(dialog.kind(), CheckitemKind::Pause);
    }

    // One rule explains all rows: OK is enabled when neither box is empty once the kind has
    // written its fixed text. The text columns hold what is entered before the kind is set.
    void okRule_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("response");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("CR both empty") << 0 << ""
                                       << "" << false;
        QTest::newRow("CR without response") << 0 << "Flaps"
                                             << "" << false;
        QTest::newRow("CR without challenge") << 0 << ""
                                              << "UP" << false;
        // Blanks count as content, so the texts are not trimmed before the test for emptiness.
        QTest::newRow("CR of blanks") << 0 << " "
                                      << "  " << true;
        QTest::newRow("CR") << 0 << "Flaps"
                            << "UP" << true;
        QTest::newRow("Query without line break") << 3 << "Aircraft Is Powered"
                                                  << "" << false;
        QTest::newRow("Pause without condition") << 2 << ""
                                                 << "" << false;
        // Nothing is entered as the challenge here; Pause supplies "STOP UNTIL", so the condition
        // alone decides. Without a condition the response stays empty and OK stays disabled, as in
        // the row above.
        QTest::newRow("Pause") << 2 << ""
                               << "FL180" << true;
        QTest::newRow("Link without target") << 1 << ""
                                             << "" << false;
        QTest::newRow("Link") << 1 << "Takeoff"
                              << "" << true;
        // The response is left empty, but Break fills the hidden box with "OK", which leaves the
        // challenge as the deciding text.
        QTest::newRow("Break") << 4 << "The Line"
                               << "" << true;
        QTest::newRow("Break without text") << 4 << ""
                                            << "" << false;
    }
    void okRule()
    {
        QFETCH(int, kind);
        QFETCH(QString, challenge);
        QFETCH(QString, response);
        QFETCH(bool, okEnabled);
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Edit);
        control<QLineEdit>(dialog, "challenge")->setText(challenge);
        control<QLineEdit>(dialog, "response")->setText(response);
        dialog.setKind(kindOf(kind));
        QCOMPARE(control<QPushButton>(dialog, "OK")->isEnabled(), okEnabled);
    }

    // Checks that the rule is applied again on each edit and not just when the kind changes. Pause
    // already fills the challenge, so a single letter in the response enables OK and deleting it
    // disables OK again.
    void typingFollowsTheOkRule()
    {
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Add);
        showAndWait(dialog);
        clickOption(control<QRadioButton>(dialog, "chkPause"));
        QVERIFY(!control<QPushButton>(dialog, "OK")->isEnabled());
        QTest::keyClicks(control<QLineEdit>(dialog, "response"), QStringLiteral("F"));
        QVERIFY(control<QPushButton>(dialog, "OK")->isEnabled());
        QTest::keyClick(control<QLineEdit>(dialog, "response"), Qt::Key_Backspace);
        QVERIFY(!control<QPushButton>(dialog, "OK")->isEnabled());
    }

    void enterOnlyWhileOkIsEnabled()
    {
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Add);
        showAndWait(dialog);
        // With a challenge but no response OK is disabled, so Return must not close the dialog.
        QTest::keyClicks(control<QLineEdit>(dialog, "challenge"), QStringLiteral("Flaps"));
        QTest::keyClick(control<QLineEdit>(dialog, "challenge"), Qt::Key_Return);
        QVERIFY(dialog.isVisible());

        // The surrounding blanks must survive confirming, as the last check of this test compares
        // the untrimmed text.
        QTest::keyClicks(control<QLineEdit>(dialog, "response"), QStringLiteral(" UP "));
        QTest::keyClick(control<QLineEdit>(dialog, "response"), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.cancelled());
        QCOMPARE(control<QLineEdit>(dialog, "response")->text(), QStringLiteral(" UP "));
    }

    void escapeAlwaysCancels_data()
    {
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("OK disabled") << false;
        QTest::newRow("OK enabled") << true;
    }
    void escapeAlwaysCancels()
    {
        QFETCH(bool, okEnabled);
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Edit);
        // With the texts left empty OK stays disabled, which gives the first row its state. The
        // check after this block confirms the state before Escape is tried.
        if (okEnabled) {
            control<QLineEdit>(dialog, "challenge")->setText(QStringLiteral("Flaps"));
            control<QLineEdit>(dialog, "response")->setText(QStringLiteral("UP"));
        }
        QCOMPARE(control<QPushButton>(dialog, "OK")->isEnabled(), okEnabled);
        showAndWait(dialog);
        // The key goes to a line edit, which shows that Escape reaches the dialog from a box that
        // has the focus.
        QTest::keyClick(control<QLineEdit>(dialog, "challenge"), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.cancelled());
    }

    // A dialog object can be shown several times. Closing it must keep the kind, texts and labels,
    // while cancelled() has to follow the latest way of closing: false after OK, true after
    // Cancel, false again after another OK.
    void showingAgainKeepsEverything()
    {
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Add);
        dialog.setKind(CheckitemKind::Link);
        control<QLineEdit>(dialog, "challenge")->setText(QStringLiteral("Takeof"));
        control<QLineEdit>(dialog, "soundfile")->setText(QStringLiteral("link.wav"));
        control<MultiLineTextBox>(dialog, "notes")->setText(QStringLiteral("see\r\nbelow"));
        showAndWait(dialog);
        // click() does nothing on a disabled button. OK is enabled here because Link supplies
        // "COMPLETE" next to the challenge that was set.
        control<QPushButton>(dialog, "OK")->click();
        QVERIFY(!dialog.cancelled());

        showAndWait(dialog);
        QCOMPARE(dialog.kind(), CheckitemKind::Link);
        QCOMPARE(control<QLineEdit>(dialog, "challenge")->text(), QStringLiteral("Takeof"));
        QCOMPARE(control<QLineEdit>(dialog, "response")->text(), QStringLiteral("COMPLETE"));
        QCOMPARE(control<QLineEdit>(dialog, "soundfile")->text(), QStringLiteral("link.wav"));
        QCOMPARE(control<MultiLineTextBox>(dialog, "notes")->text(), QStringLiteral("see\r\nbelow"));
        QCOMPARE(control<QLabel>(dialog, "Label1")->text(),
                 QStringLiteral("Enter Checklist Link (e.g., Before Takeoff Checklist):"));
        control<QPushButton>(dialog, "Cancel")->click();
        QVERIFY(dialog.cancelled());
        showAndWait(dialog);
        control<QPushButton>(dialog, "OK")->click();
        QVERIFY(!dialog.cancelled());
    }

    void notesKeepTheirLineBreaks_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<int>("linesShown");
        // CR LF counts as one break and not two, so the box shows two lines. A trailing break also
        // gives two, the second being empty.
        QTest::newRow("CR LF") << "Check\r\nboth sides" << 2;
        QTest::newRow("lone LF") << "Check\nboth sides" << 2;
        QTest::newRow("lone CR") << "Check\rboth sides" << 2;
        QTest::newRow("trailing break") << "Check\r\n" << 2;
        // QTextDocument turns a no-break space into an ordinary one when it returns plain text, so
        // this row fails if text() merely passes that result on.
        QTest::newRow("no-break space and tab") << QStringLiteral("20\u00a0deg.\tleft") << 1;
        QTest::newRow("blanks") << "   " << 1;
    }
    void notesKeepTheirLineBreaks()
    {
        QFETCH(QString, written);
        QFETCH(int, linesShown);
        frmNewItem dialog;
        control<MultiLineTextBox>(dialog, "notes")->setText(written);
        // The number of blocks shows that the breaks were understood on the way in, whichever form
        // they had. The comparison after it shows that text() did not normalize them on the way
        // out.
        QCOMPARE(control<MultiLineTextBox>(dialog, "notes")->blockCount(), linesShown);
        // A box the user left alone gives back exactly what it was given.
        QCOMPARE(control<MultiLineTextBox>(dialog, "notes")->text(), written);
    }

    // Once the user has typed, the original string no longer applies and the text is built from
    // the box, with CR LF for each break. So "Check\nboth" comes back as "Check\r\nboth!", though
    // only the last character was typed.
    void editedNotesReadWithCrLf_data()
    {
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("read");
        QTest::newRow("typed into an empty box") << ""
                                                 << "!";
        QTest::newRow("CR LF kept") << "Check\r\nboth"
                                    << "Check\r\nboth!";
        QTest::newRow("lone LF becomes CR LF") << "Check\nboth"
                                               << "Check\r\nboth!";
        QTest::newRow("lone CR becomes CR LF") << "Check\rboth"
                                               << "Check\r\nboth!";
        QTest::newRow("no-break space kept")
            << QStringLiteral("20\u00a0deg.") << QStringLiteral("20\u00a0deg.!");
    }
    void editedNotesReadWithCrLf()
    {
        QFETCH(QString, written);
        QFETCH(QString, read);
        frmNewItem dialog;
        control<MultiLineTextBox>(dialog, "notes")->setText(written);
        showAndWait(dialog);
        // The expected texts end in "!", so the cursor must stand behind the last character before
        // typing.
        control<MultiLineTextBox>(dialog, "notes")->moveCursor(QTextCursor::End);
        QTest::keyClicks(control<MultiLineTextBox>(dialog, "notes"), QStringLiteral("!"));
        QCOMPARE(control<MultiLineTextBox>(dialog, "notes")->text(), read);
    }

    // As in the author dialog: Enter presses the default button, OK; Ctrl+Enter starts a line.
    void enterInTheNotes_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<bool>("confirms");
        QTest::addColumn<QString>("notes");
        // Rows that confirm expect "One" without a break, so the key must not also insert a line
        // before the dialog closes.
        QTest::newRow("Enter") << Qt::KeyboardModifiers(Qt::NoModifier) << true << "One";
        QTest::newRow("Enter on the keypad") << Qt::KeyboardModifiers(Qt::KeypadModifier) << true << "One";
        QTest::newRow("Ctrl+Enter") << Qt::KeyboardModifiers(Qt::ControlModifier) << false << "One\r\nTwo";
        QTest::newRow("Shift+Enter") << Qt::KeyboardModifiers(Qt::ShiftModifier) << false << "One\r\nTwo";
    }
    void enterInTheNotes()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(bool, confirms);
        QFETCH(QString, notes);
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Add);
        // Both texts are needed to enable OK; otherwise Enter could not confirm.
        control<QLineEdit>(dialog, "challenge")->setText(QStringLiteral("Flaps"));
        control<QLineEdit>(dialog, "response")->setText(QStringLiteral("UP"));
        showAndWait(dialog);
        auto* box = control<MultiLineTextBox>(dialog, "notes");
        box->setFocus();
        QTest::keyClicks(box, QStringLiteral("One"));
        // Qt reports the keypad's key as Key_Enter and the main one as Key_Return, so the
        // simulated key has to match the modifier.
        const Qt::Key key = modifiers & Qt::KeypadModifier ? Qt::Key_Enter : Qt::Key_Return;
        QTest::keyClick(box, key, modifiers);
        QCOMPARE(dialog.isVisible(), !confirms);
        if (confirms)
            QVERIFY(!dialog.cancelled());
        else {
            // Typing on shows that the cursor moved to the new line, giving "One\r\nTwo". Tab must
            // then leave the box, and the final comparison would also reveal a tab character
            // inserted into the notes.
            QTest::keyClicks(box, QStringLiteral("Two"));
            QTest::keyClick(box, Qt::Key_Tab);
            QVERIFY(!box->hasFocus());
        }
        QCOMPARE(box->text(), notes);
    }

    // With OK disabled Enter does nothing at all: no line, no closing.
    void enterInTheNotesWithOkDisabled()
    {
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Add);
        showAndWait(dialog);
        auto* box = control<MultiLineTextBox>(dialog, "notes");
        box->setFocus();
        // The boxes were left empty after initialize, which is what keeps OK disabled.
        QTest::keyClick(box, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(box->text().isEmpty());
    }

    void controlsCarryTheirNames_data()
    {
        // Pairs each object name with the widget class expected for it. The column called kind,
        // fetched by the test, therefore holds a class name and has nothing to do with
        // CheckitemKind.
        addControlRows({{"Frame1", "QGroupBox"},
                        {"chkCR", "QRadioButton"},
                        {"chkLink", "QRadioButton"},
                        {"chkPause", "QRadioButton"},
                        {"chkQuery", "QRadioButton"},
                        {"chkBreak", "QRadioButton"},
                        {"OK", "QPushButton"},
                        {"Cancel", "QPushButton"},
                        {"Label1", "QLabel"},
                        {"challenge", "QLineEdit"},
                        {"Label2", "QLabel"},
                        {"response", "QLineEdit"},
                        {"Label3", "QLabel"},
                        {"soundfile", "QLineEdit"},
                        {"Label4", "QLabel"},
                        {"notes", "MultiLineTextBox"}});
    }
    void controlsCarryTheirNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        frmNewItem dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("frmNewItem"));
        QCOMPARE(controlProblem(dialog, name, kind), QString());
    }

    // The values stand in the order challenge, response, sound file, notes, kind. A line break is
    // expected to come back with an empty response, even though its hidden box contains "OK".
    void itemComesBackAsSet_data()
    {
        QTest::addColumn<CheckitemValues>("set");
        QTest::addColumn<CheckitemValues>("read");
        const CheckitemValues cr{"Flaps", "20 deg.", "Flaps.wav", "Check\r\nboth sides", CheckitemKind::CR};
        const CheckitemValues link{"Takeoff", "COMPLETE", "link.wav", "", CheckitemKind::Link};
        const CheckitemValues pause{"STOP UNTIL", "FL180", "", "wait", CheckitemKind::Pause};
        const CheckitemValues query{"Aircraft Is Powered", "Aircraft Powered", "", "", CheckitemKind::Query};
        const CheckitemValues lineBreak{"The Line", "", "break.wav", "notes", CheckitemKind::Break};
        QTest::newRow("CR") << cr << cr;
        QTest::newRow("Link") << link << link;
        QTest::newRow("Pause") << pause << pause;
        QTest::newRow("Query") << query << query;
        QTest::newRow("Break") << lineBreak << lineBreak;
        QTest::newRow("blanks kept") << CheckitemValues{" ", "  ", " ", " \r\n ", CheckitemKind::CR}
                                     << CheckitemValues{" ", "  ", " ", " \r\n ", CheckitemKind::CR};
        // The kind's fixed text replaces what was stored in its box.
        QTest::newRow("Link's response")
            << CheckitemValues{"Takeoff", "DONE", "link.wav", "", CheckitemKind::Link} << link;
        // The stored "Flaps" gives way to "STOP UNTIL", so the item read back equals the plain
        // pause above.
        QTest::newRow("Pause's challenge")
            << CheckitemValues{"Flaps", "FL180", "", "wait", CheckitemKind::Pause} << pause;
        // The stored "UP" is lost: the box receives "OK" and item() reports an empty response.
        QTest::newRow("Break's response")
            << CheckitemValues{"The Line", "UP", "break.wav", "notes", CheckitemKind::Break} << lineBreak;
    }
    void itemComesBackAsSet()
    {
        QFETCH(CheckitemValues, set);
        QFETCH(CheckitemValues, read);
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Edit);
        dialog.setItem(set);
        QCOMPARE(dialog.kind(), set.kind);
        QVERIFY(kindOption(dialog, set.kind)->isChecked());
        QCOMPARE(dialog.item(), read);
        // What the user sees: a line break's hidden response box still holds the text that
        // satisfies the OK rule.
        QCOMPARE(control<QLineEdit>(dialog, "response")->text(),
                 set.kind == CheckitemKind::Break ? QStringLiteral("OK") : read.response);
        // Each row describes a complete item, so the dialog can be confirmed without any further
        // change.
        QVERIFY(control<QPushButton>(dialog, "OK")->isEnabled());
    }

    void itemReadsWhatTheUserEntered()
    {
        frmNewItem dialog;
        dialog.initialize(frmNewItem::Add);
        showAndWait(dialog);
        // Query has no fixed texts, so both boxes are open and item() must return exactly what is
        // typed.
        clickOption(control<QRadioButton>(dialog, "chkQuery"));
        QTest::keyClicks(control<QLineEdit>(dialog, "challenge"), QStringLiteral("Powered"));
        QTest::keyClicks(control<QLineEdit>(dialog, "response"), QStringLiteral("Skip"));
        QTest::keyClicks(control<QLineEdit>(dialog, "soundfile"), QStringLiteral("q.wav"));
        QTest::keyClicks(control<MultiLineTextBox>(dialog, "notes"), QStringLiteral("a"));
        // The extra parentheses keep the commas inside the braces from being taken as separate
        // arguments of the QCOMPARE macro.
        QCOMPARE(dialog.item(), (CheckitemValues{"Powered", "Skip", "q.wav", "a", CheckitemKind::Query}));

        // Turning the item into a line break drops its response.
        clickOption(control<QRadioButton>(dialog, "chkBreak"));
        // "Powered" and the other values survive the change of kind, while "Skip" is gone from the
        // result.
        QCOMPARE(dialog.item(), (CheckitemValues{"Powered", "", "q.wav", "a", CheckitemKind::Break}));
    }
};

// Supplies main() with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestItemDialog)
#include "tst_itemdialog.moc"
