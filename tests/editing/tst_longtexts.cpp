/*
 * Opens dialogs that edit a document's texts, presses OK without typing, and checks that no text
 * was cut and the document isn't marked as changed. longDocument() and a Prologue supply ten
 * overlong texts, each built from its own letter, and a table row names the command, the box and
 * the letter expected there. The test takes a snapshot with texts(), runs the command, lets a
 * handler registered beforehand inspect and confirm the dialog, then compares the texts with the
 * snapshot.
 */
#include "editing/MultiLineTextBox.h"
#include "mainwindow/ChecklistView.h"
#include "support/Controls.h"
#include "support/Documents.h"
#include "support/Editor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Longer than QLineEdit's default limit of 32767 characters, and different for every field.
QString longText(char tag)
{
    // Gives 40002 characters: 39998 of the tag and a tail of four. A box that cut the text at its
    // limit would lose the tail, so comparing with the full text fails.
    return QString(39998, QLatin1Char(tag)) + QStringLiteral(" end");
}

std::unique_ptr<Checklists> longDocument()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = longText('a');
    Checklist& checklist = addChecklist(*document, longText('l'),
                                        {{CheckitemKind::CR, longText('c'), longText('r'), longText('n')}});
    checklist.sound = longText('w');
    // Item(1) is the one item given above, as the collection counts from 1.
    checklist.items->Item(1).sound = longText('s');
    return document;
}

// Every text the dialogs show, to tell that none of them changed.
QStringList texts(const Editor& editor)
{
    const ChecklistDocument& document = editor.form.document();
    const Checklist& checklist = document.checklists().Item(1);
    const Checkitem& item = checklist.items->Item(1);
    const Prologue& prologue = document.prologue();
    return {document.aircraft(), checklist.key, checklist.sound, item.challenge, item.response,
            item.sound,          item.notes,    prologue.Author, prologue.eMail, prologue.Description};
}

QString boxText(const QDialog& dialog, const QString& box)
{
    // findChild() gives null unless both type and name match, so each kind of box is tried in
    // turn. An unknown name ends in a message that fails the caller's comparison readably.
    if (const auto* line = dialog.findChild<QLineEdit*>(box))
        return line->text();
    if (const auto* lines = dialog.findChild<MultiLineTextBox*>(box))
        return lines->text();
    return QStringLiteral("<no box %1 in %2>")
        .arg(box, QString::fromLatin1(dialog.metaObject()->className()));
}

} // namespace

// A dialog confirmed without a change leaves every text as it was, however long.
class TestLongTexts : public QObject
{
    Q_OBJECT
private slots:
    void untouchedDialogChangesNothing_data()
    {
        // Box names repeat between dialogs, so the tag tells the texts apart: "aircraft" holds 'l'
        // for a checklist but 'a' for the aircraft.
        QTest::addColumn<QString>("command"); // a button or a menu item of the main window
        QTest::addColumn<QString>("box");
        QTest::addColumn<char>("tag"); // of the text the box shows
        QTest::newRow("Edit: challenge") << "modify"
                                         << "challenge" << 'c';
        QTest::newRow("Edit: response") << "modify"
                                        << "response" << 'r';
        QTest::newRow("Edit: sound file") << "modify"
                                          << "soundfile" << 's';
        QTest::newRow("Edit: notes") << "modify"
                                     << "notes" << 'n';
        QTest::newRow("Edit Checklist: name") << "mnuRenameChecklist"
                                              << "aircraft" << 'l';
        QTest::newRow("Edit Checklist: sound file") << "mnuRenameChecklist"
                                                    << "soundfile" << 'w';
        QTest::newRow("Rename Aircraft: name") << "mnuRenameAircraft"
                                               << "aircraft" << 'a';
        QTest::newRow("Author: name") << "mnuAuthor"
                                      << "Author" << 'u';
        QTest::newRow("Author: e-mail") << "mnuAuthor"
                                        << "eMail" << 'e';
        QTest::newRow("Author: description") << "mnuAuthor"
                                             << "Description" << 'd';
    }
    void untouchedDialogChangesNothing()
    {
        QFETCH(QString, command);
        QFETCH(QString, box);
        QFETCH(char, tag);
        Editor editor(longDocument(), Prologue{longText('u'), longText('e'), longText('d')});
        editor.form.view().selectRow(DisplayRow(0));
        // Only a document that starts unmodified gives the last check its meaning.
        QVERIFY(!editor.form.document().dirty());
        const QStringList before = texts(editor);

        // Registered before the command runs, so that the dialog finds its handler waiting. A
        // failed QCOMPARE leaves only the lambda, and OK is then not clicked.
        editor.responder.expect(box, [&](QDialog& dialog) {
            QCOMPARE(boxText(dialog, box), longText(tag));
            control<QPushButton>(dialog, "OK")->click();
        });
        if (QPushButton* button = editor.button(command.toLatin1().constData()))
            button->click();
        else
            editor.action(command.toLatin1().constData())->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(texts(editor), before);
        QVERIFY(!editor.form.document().dirty());
    }
};

QTEST_MAIN(TestLongTexts)
#include "tst_longtexts.moc"
