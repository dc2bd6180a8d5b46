/*
 * Drives the frmAuthor dialog, which asks for a name, an e-mail address and a description, and
 * checks when it can be confirmed and what it gives back. Tests reach the controls by object name,
 * or fill and read the dialog as a whole through setPrologue and prologue. The rule behind many
 * cases is that OK is enabled once the name or the description holds at least one character; the
 * e-mail address does not count. Tests that send keys or look at the focus call showAndWait first,
 * since a window has to be active to have the focus. Each test makes its own dialog, so they share
 * no state.
 */
#include "editing/MultiLineTextBox.h"
#include "editing/frmAuthor.h"
#include "support/Controls.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A failing QVERIFY returns from this helper alone: the test is marked as failed, but its
// remaining lines still run.
void showAndWait(QWidget& dialog)
{
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
}

} // namespace

class TestAuthorDialog : public QObject
{
    Q_OBJECT
private slots:
    void startsEmpty()
    {
        frmAuthor dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Author Information"));
        QCOMPARE(control<QLabel>(dialog, "Label1")->text(), QStringLiteral("Enter Author's Name:"));
        QCOMPARE(control<QLabel>(dialog, "Label2")->text(),
                 QStringLiteral("Enter Author's e-mail Addres (optional):"));
        QCOMPARE(control<QLabel>(dialog, "Label3")->text(), QStringLiteral("Enter Description:"));
        QVERIFY(control<QLineEdit>(dialog, "Author")->text().isEmpty());
        QVERIFY(control<QLineEdit>(dialog, "eMail")->text().isEmpty());
        QVERIFY(control<MultiLineTextBox>(dialog, "Description")->text().isEmpty());
        QVERIFY(!control<QPushButton>(dialog, "OK")->isEnabled());
        QVERIFY(control<QPushButton>(dialog, "OK")->isDefault());
        // The answer is false from the start and not just after OK, so a caller has to ask once
        // the dialog has closed.
        QVERIFY(!dialog.cancelled());
        // Without a close button in the title bar, the dialog is left through its own buttons or
        // their keys.
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
        // The size is given in twips, 1440 to the inch. At 96 dpi 15 twips make a pixel, so 5940
        // by 4710 comes to 396 by 314 pixels.
        QCOMPARE(dialog.size(), QSize(Twips::toPixelsX(5940), Twips::toPixelsY(4710)));
    }

    void okNeedsANameOrADescription_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("eMail");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("all empty") << ""
                                   << ""
                                   << "" << false;
        QTest::newRow("e-mail alone") << ""
                                      << "jane@example.com"
                                      << "" << false;
        QTest::newRow("name") << "Jane"
                              << ""
                              << "" << true;
        QTest::newRow("description") << ""
                                     << ""
                                     << "Checklists for the TBM" << true;
        // The text is not trimmed before the check: a single blank is enough to enable OK.
        QTest::newRow("name of blanks") << " "
                                        << ""
                                        << "" << true;
        // A line break alone counts as text too, although nothing of it can be seen in the box.
        QTest::newRow("description of a line break") << ""
                                                     << ""
                                                     << "\r\n"
                                                     << true;
    }
    void okNeedsANameOrADescription()
    {
        QFETCH(QString, author);
        QFETCH(QString, eMail);
        QFETCH(QString, description);
        QFETCH(bool, okEnabled);
        // Filled as the command fills it, from a block that had all three.
        frmAuthor dialog;
        // Starting from filled controls means OK is already enabled. The rows that expect it
        // disabled therefore show that it is switched off again when the texts go, and not just
        // that it starts that way.
        control<QLineEdit>(dialog, "Author")->setText(QStringLiteral("Old"));
        control<QLineEdit>(dialog, "eMail")->setText(QStringLiteral("old@example.com"));
        control<MultiLineTextBox>(dialog, "Description")->setText(QStringLiteral("Old"));
        control<QLineEdit>(dialog, "Author")->setText(author);
        control<QLineEdit>(dialog, "eMail")->setText(eMail);
        control<MultiLineTextBox>(dialog, "Description")->setText(description);
        QCOMPARE(control<QPushButton>(dialog, "OK")->isEnabled(), okEnabled);
    }

    void clearingBothDisablesOk()
    {
        frmAuthor dialog;
        control<QLineEdit>(dialog, "Author")->setText(QStringLiteral("Jane"));
        control<MultiLineTextBox>(dialog, "Description")->setText(QStringLiteral("TBM"));
        showAndWait(dialog);
        control<QLineEdit>(dialog, "Author")->selectAll();
        QTest::keyClick(control<QLineEdit>(dialog, "Author"), Qt::Key_Delete);
        // The description still holds "TBM", so emptying the name alone must leave OK enabled.
        QVERIFY(control<QPushButton>(dialog, "OK")->isEnabled());
        control<MultiLineTextBox>(dialog, "Description")->selectAll();
        QTest::keyClick(control<MultiLineTextBox>(dialog, "Description"), Qt::Key_Delete);
        QVERIFY(!control<QPushButton>(dialog, "OK")->isEnabled());
    }

    void focusStartsOnTheName()
    {
        frmAuthor dialog;
        showAndWait(dialog);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(dialog, "Author"));
        QTest::keyClick(control<QLineEdit>(dialog, "Author"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<QLineEdit>(dialog, "eMail"));
        QTest::keyClick(control<QLineEdit>(dialog, "eMail"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), control<MultiLineTextBox>(dialog, "Description"));
    }

    // In the description box Ctrl+Enter starts a new line, while plain Enter goes to the default
    // button. The dialog is still visible after the first and hidden after the second, and the
    // break inserted is CR LF.
    void ctrlEnterStartsALineAndEnterConfirms()
    {
        frmAuthor dialog;
        showAndWait(dialog);
        control<MultiLineTextBox>(dialog, "Description")->setFocus();
        QTest::keyClicks(control<MultiLineTextBox>(dialog, "Description"), QStringLiteral("Based on the"));
        QTest::keyClick(control<MultiLineTextBox>(dialog, "Description"), Qt::Key_Return,
                        Qt::ControlModifier);
        QTest::keyClicks(control<MultiLineTextBox>(dialog, "Description"), QStringLiteral("handbook"));
        QVERIFY(dialog.isVisible());
        QTest::keyClick(control<MultiLineTextBox>(dialog, "Description"), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.cancelled());
        QCOMPARE(control<MultiLineTextBox>(dialog, "Description")->text(),
                 QStringLiteral("Based on the\r\nhandbook"));
    }

    void enterDoesNothingWhileOkIsDisabled()
    {
        frmAuthor dialog;
        showAndWait(dialog);
        control<MultiLineTextBox>(dialog, "Description")->setFocus();
        QTest::keyClick(control<MultiLineTextBox>(dialog, "Description"), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        // The Enter that could not confirm must not end up in the text as a line break either.
        QVERIFY(control<MultiLineTextBox>(dialog, "Description")->text().isEmpty());
        // An e-mail address does not enable OK, so Enter in this box has nothing to confirm and
        // the dialog stays open.
        QTest::keyClicks(control<QLineEdit>(dialog, "eMail"), QStringLiteral("jane@example.com"));
        QTest::keyClick(control<QLineEdit>(dialog, "eMail"), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
    }

    void storedDescriptionComesBackUnchanged_data()
    {
        // The box has to keep the line breaks it was given: a lone LF comes back as LF, even
        // though a break typed into it is stored as CR LF.
        QTest::addColumn<QString>("description");
        QTest::newRow("CR LF") << "Line 1\r\nLine 2";
        QTest::newRow("lone LF") << "Line 1\nLine 2";
        QTest::newRow("blanks around") << "  TBM  ";
    }
    void storedDescriptionComesBackUnchanged()
    {
        QFETCH(QString, description);
        frmAuthor dialog;
        control<MultiLineTextBox>(dialog, "Description")->setText(description);
        showAndWait(dialog);
        control<QPushButton>(dialog, "OK")->click();
        QCOMPARE(control<MultiLineTextBox>(dialog, "Description")->text(), description);
    }

    void escapeCancels_data()
    {
        QTest::addColumn<QString>("author");
        QTest::newRow("OK disabled") << "";
        QTest::newRow("OK enabled") << "Jane";
    }
    void escapeCancels()
    {
        QFETCH(QString, author);
        frmAuthor dialog;
        control<QLineEdit>(dialog, "Author")->setText(author);
        showAndWait(dialog);
        // Sent to the description box, which takes Enter for itself in part; Escape has to get
        // through it to the dialog. This must work whether OK is enabled or not.
        QTest::keyClick(control<MultiLineTextBox>(dialog, "Description"), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.cancelled());
    }

    void controlsCarryTheirNames_data()
    {
        // This helper supplies the name and kind that the test fetches, one row for each control.
        addControlRows({{"Label1", "QLabel"},
                        {"Author", "QLineEdit"},
                        {"Label2", "QLabel"},
                        {"eMail", "QLineEdit"},
                        {"Label3", "QLabel"},
                        {"Description", "MultiLineTextBox"},
                        {"OK", "QPushButton"},
                        {"Cancel", "QPushButton"}});
    }
    void controlsCarryTheirNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        frmAuthor dialog;
        QCOMPARE(dialog.objectName(), QStringLiteral("frmAuthor"));
        // An empty string means that the control was found as expected; otherwise the returned
        // text appears in the failure.
        QCOMPARE(controlProblem(dialog, name, kind), QString());
    }

    void prologueComesBackAsSet_data()
    {
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("eMail");
        QTest::addColumn<QString>("description");
        QTest::addColumn<bool>("okEnabled");
        QTest::newRow("all three") << "Jane Doe"
                                   << "jane@example.com"
                                   << "For the TBM.\r\nSecond line" << true;
        QTest::newRow("name only") << "Jane Doe"
                                   << ""
                                   << "" << true;
        QTest::newRow("description only") << ""
                                          << ""
                                          << "Notes" << true;
        QTest::newRow("e-mail only") << ""
                                     << "jane@example.com"
                                     << "" << false;
        QTest::newRow("blanks") << " "
                                << " "
                                << " " << true;
    }
    void prologueComesBackAsSet()
    {
        QFETCH(QString, author);
        QFETCH(QString, eMail);
        QFETCH(QString, description);
        QFETCH(bool, okEnabled);
        frmAuthor dialog;
        // The three values are distinct in the first row, so a mix-up of their order would show in
        // the comparisons below.
        dialog.setPrologue({author, eMail, description});
        const Prologue read = dialog.prologue();
        QCOMPARE(read.Author, author);
        QCOMPARE(read.eMail, eMail);
        QCOMPARE(read.Description, description);
        QCOMPARE(control<QLineEdit>(dialog, "Author")->text(), author);
        QCOMPARE(control<QLineEdit>(dialog, "eMail")->text(), eMail);
        QCOMPARE(control<MultiLineTextBox>(dialog, "Description")->text(), description);
        // Filling the dialog through setPrologue has to update OK just as typing does.
        QCOMPARE(control<QPushButton>(dialog, "OK")->isEnabled(), okEnabled);

        showAndWait(dialog);
        // The letter is expected after the existing text, so the name must not be selected when
        // the dialog opens, or typing would replace it.
        QTest::keyClicks(control<QLineEdit>(dialog, "Author"), QStringLiteral("A"));
        QTest::keyClicks(control<QLineEdit>(dialog, "eMail"), QStringLiteral("E"));
        // Puts the cursor behind the text; otherwise the letter would go in wherever the cursor
        // happens to stand.
        control<MultiLineTextBox>(dialog, "Description")->moveCursor(QTextCursor::End);
        QTest::keyClicks(control<MultiLineTextBox>(dialog, "Description"), QStringLiteral("D"));
        const Prologue entered = dialog.prologue();
        QCOMPARE(entered.Author, author + QStringLiteral("A"));
        QCOMPARE(entered.eMail, eMail + QStringLiteral("E"));
        QCOMPARE(entered.Description, description + QStringLiteral("D"));
    }
};

QTEST_MAIN(TestAuthorDialog)
#include "tst_authordialog.moc"
