#include "editing/MultiLineTextBox.h"
#include "editing/frmAuthor.h"
#include "mainwindow/Twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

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
        QCOMPARE(dialog.Label1()->text(), QStringLiteral("Enter Author's Name:"));
        QCOMPARE(dialog.Label2()->text(), QStringLiteral("Enter Author's e-mail Addres (optional):"));
        QCOMPARE(dialog.Label3()->text(), QStringLiteral("Enter Description:"));
        QVERIFY(dialog.Author()->text().isEmpty());
        QVERIFY(dialog.eMail()->text().isEmpty());
        QVERIFY(dialog.Description()->text().isEmpty());
        QVERIFY(!dialog.OK()->isEnabled());
        QVERIFY(dialog.OK()->isDefault());
        QVERIFY(!dialog.cancelled());
        QVERIFY(!(dialog.windowFlags() & Qt::WindowCloseButtonHint));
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
        QTest::newRow("name of blanks") << " "
                                        << ""
                                        << "" << true;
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
        dialog.Author()->setText(QStringLiteral("Old"));
        dialog.eMail()->setText(QStringLiteral("old@example.com"));
        dialog.Description()->setText(QStringLiteral("Old"));
        dialog.Author()->setText(author);
        dialog.eMail()->setText(eMail);
        dialog.Description()->setText(description);
        QCOMPARE(dialog.OK()->isEnabled(), okEnabled);
    }

    void clearingBothDisablesOk()
    {
        frmAuthor dialog;
        dialog.Author()->setText(QStringLiteral("Jane"));
        dialog.Description()->setText(QStringLiteral("TBM"));
        showAndWait(dialog);
        dialog.Author()->selectAll();
        QTest::keyClick(dialog.Author(), Qt::Key_Delete);
        QVERIFY(dialog.OK()->isEnabled());
        dialog.Description()->selectAll();
        QTest::keyClick(dialog.Description(), Qt::Key_Delete);
        QVERIFY(!dialog.OK()->isEnabled());
    }

    void focusStartsOnTheName()
    {
        frmAuthor dialog;
        showAndWait(dialog);
        QCOMPARE(QApplication::focusWidget(), dialog.Author());
        QTest::keyClick(dialog.Author(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.eMail());
        QTest::keyClick(dialog.eMail(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.Description());
    }

    void ctrlEnterStartsALineAndEnterConfirms()
    {
        frmAuthor dialog;
        showAndWait(dialog);
        dialog.Description()->setFocus();
        QTest::keyClicks(dialog.Description(), QStringLiteral("Based on the"));
        QTest::keyClick(dialog.Description(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(dialog.Description(), QStringLiteral("handbook"));
        QVERIFY(dialog.isVisible());
        QTest::keyClick(dialog.Description(), Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.cancelled());
        QCOMPARE(dialog.Description()->text(), QStringLiteral("Based on the\r\nhandbook"));
    }

    void enterDoesNothingWhileOkIsDisabled()
    {
        frmAuthor dialog;
        showAndWait(dialog);
        dialog.Description()->setFocus();
        QTest::keyClick(dialog.Description(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.Description()->text().isEmpty());
        QTest::keyClicks(dialog.eMail(), QStringLiteral("jane@example.com"));
        QTest::keyClick(dialog.eMail(), Qt::Key_Return);
        QVERIFY(dialog.isVisible());
    }

    void storedDescriptionComesBackUnchanged_data()
    {
        QTest::addColumn<QString>("description");
        QTest::newRow("CR LF") << "Line 1\r\nLine 2";
        QTest::newRow("lone LF") << "Line 1\nLine 2";
        QTest::newRow("blanks around") << "  TBM  ";
    }
    void storedDescriptionComesBackUnchanged()
    {
        QFETCH(QString, description);
        frmAuthor dialog;
        dialog.Description()->setText(description);
        showAndWait(dialog);
        dialog.OK()->click();
        QCOMPARE(dialog.Description()->text(), description);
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
        dialog.Author()->setText(author);
        showAndWait(dialog);
        QTest::keyClick(dialog.Description(), Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        QVERIFY(dialog.cancelled());
    }
};

QTEST_MAIN(TestAuthorDialog)
#include "tst_authordialog.moc"
