/*
 * Checks copying, pasting and duplicating, from the clipboard's content through the document to
 * the undo history and the selected row. A copied item goes out in two forms, the editor's own
 * JSON format, which keeps all fields exactly, and LCR text, and a paste prefers the first if it
 * can be read. Tests put data on the clipboard, press the keys or trigger the action, and compare
 * descriptions of the whole document before and after. The clipboard is shared by all tests, so it
 * is cleared before each. A refused paste must leave document, dirty flag and history untouched.
 */
#include "DocumentTexts.h"
#include "document/CheckitemClipboard.h"
#include "lcr/LcrWriter.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/RowList.h"
#include "model/AppIdentity.h"
#include "model/Limits.h"
#include "support/Documents.h"
#include "support/Editor.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QPushButton>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>

namespace {

// Entries after "(new)": Preflight (three items), Takeoff (one), Landing (none yet).
std::unique_ptr<Checklists> document()
{
    auto doc = std::make_unique<Checklists>();
    doc->aircraft = QStringLiteral("Cessna 172");
    addChecklist(*doc, QStringLiteral("Preflight"),
                 {{CheckitemKind::CR, "Fuel", "ON"},
                  {CheckitemKind::CR, "Flaps", "UP"},
                  {CheckitemKind::CR, "Trim", "SET"}});
    addChecklist(*doc, QStringLiteral("Takeoff"), {{CheckitemKind::CR, "Lights", "ON"}});
    addChecklist(*doc, QStringLiteral("Landing"));
    return doc;
}

// Since "(new)" is entry 0, an index in the chooser's texts is also the entry number. A name that
// is not there gives -1, which chooses nothing, and of two equal names the first is taken.
void choose(Editor& editor, const QString& checklist)
{
    editor.form.view().selectChecklistEntry(ChooserEntry(editor.comboEntries().indexOf(checklist)));
}

// The keys as a user presses them, in the list that has the focus.
void press(Editor& editor, Qt::Key key)
{
    QWidget* list = editor.form.view().Challenges();
    list->setFocus();
    QTest::keyClick(list, key, Qt::ControlModifier);
}

// Takes the 1-based position in the collection. It dereferences the item collection, so it must
// not be used on a checklist without items, such as Landing before a paste.
const Checkitems& itemsOf(const Editor& editor, int checklist)
{
    return *editor.form.document().checklists().Item(checklist).items;
}

} // namespace

class TestClipboard : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before each test function and again before each of its data rows, so no
    // row can paste what an earlier one left behind.
    void init() { QGuiApplication::clipboard()->clear(); }

    // Every kind and every field goes over: spaces at the ends and line breaks in the notes too.
    void copyThenPasteKeepsEveryField_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("response");
        QTest::addColumn<QString>("sound");
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("text");
        // The text form loses what the editor's own format keeps: the line break in the notes
        // becomes a space in "N:Both tanks", yet the pasted item must still have the break.
        QTest::newRow("challenge and response") << int(CheckitemKind::CR) << " Fuel € "
                                                << "ON"
                                                << "fuel.wav"
                                                << "Both\r\ntanks"
                                                << "C: Fuel € \r\nR:ON\r\nS:fuel.wav\r\nN:Both tanks\r\n";
        QTest::newRow("link") << int(CheckitemKind::Link) << "Takeoff"
                              << "COMPLETE"
                              << ""
                              << ""
                              << "Z:Takeoff\r\n";
        // A pause writes only its response, since "STOP UNTIL" is fixed for the kind. The Chinese
        // character has no place in Windows-1252 and becomes "?" in the text, so getting it back
        // on paste proves that the text was not the source.
        QTest::newRow("pause") << int(CheckitemKind::Pause) << "STOP UNTIL"
                               << "Oil warm 中"
                               << ""
                               << "n"
                               << "P:Oil warm ?\r\nN:n\r\n";
        QTest::newRow("condition") << int(CheckitemKind::Query) << "Powered"
                                   << "Engine"
                                   << ""
                                   << ""
                                   << "Q:Powered\r\nR:Engine\r\n";
        QTest::newRow("line break") << int(CheckitemKind::Break) << "Engine"
                                    << ""
                                    << "b.wav"
                                    << ""
                                    << "B:            Engine\r\nS:b.wav\r\n";
    }
    // Copies one item, compares the clipboard text with a real export, then pastes into another
    // checklist and compares field by field.
    void copyThenPasteKeepsEveryField()
    {
        QFETCH(int, kind);
        QFETCH(QString, challenge);
        QFETCH(QString, response);
        QFETCH(QString, sound);
        QFETCH(QString, notes);
        QFETCH(QString, text);
        auto doc = document();
        Checkitem& copied = doc->Item(1).items->Item(2);
        // Replaces the item's content but keeps its key and zorder, so the document's numbering
        // stays intact. Item 2 has zorder 1 and is therefore row 1 below.
        copied = {copied.key, challenge, response, sound, notes, copied.zorder, CheckitemKind(kind)};
        // A copy of its own, so the comparisons below do not read from the document that the paste
        // changes.
        const Checkitem original = copied;
        Editor editor(std::move(doc));
        editor.form.view().selectRow(DisplayRow(1));
        press(editor, Qt::Key_C);

        // The text is what Export writes for the item.
        const QString clipboardText = QGuiApplication::clipboard()->text();
        // Builds the smallest document that can hold the item, one aircraft "A" with one checklist
        // "L". Its export then differs from the clipboard text only by the two header lines put in
        // front below.
        Checklists one;
        one.aircraft = QStringLiteral("A");
        Checklist& only = one.add(QStringLiteral("L"), QString(), false, false);
        only.ensureItems().insert(1, std::make_unique<Checkitem>(original)).zorder = 0;
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("one.txt"));
        QVERIFY(writeLcrFile(one, path).ok());
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The export is in Windows-1252, where the euro sign is byte 0x80. Reading the file as
        // Latin-1 or UTF-8 would not give it back.
        const QString exported = QStringDecoder("windows-1252").decode(file.readAll());
        QCOMPARE(QStringLiteral("A:A\r\nL:L\r\n") + clipboardText, exported);
        QCOMPARE(clipboardText, text);

        // Pasted at the end of another checklist with a key of its own there, shown selected.
        choose(editor, QStringLiteral("Takeoff"));
        press(editor, Qt::Key_V);
        const Checkitems& items = itemsOf(editor, 2);
        QCOMPARE(items.Count(), 2);
        const Checkitem& pasted = items.Item(2);
        // Takeoff held one item, so the pasted one is the second: key "CI2", zorder 1 and row 1.
        // The key it had in Preflight is not carried over.
        QCOMPARE(pasted.key, QStringLiteral("CI2"));
        QCOMPARE(pasted.zorder, 1);
        QCOMPARE(pasted.challenge, original.challenge);
        QCOMPARE(pasted.response, original.response);
        QCOMPARE(pasted.sound, original.sound);
        QCOMPARE(pasted.notes, original.notes);
        QCOMPARE(pasted.kind, original.kind);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(1));
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo Paste Check Item"));
        // Pasting adds a copy and takes nothing away from the checklist it came from.
        QCOMPARE(itemsOf(editor, 1).Count(), 3);
    }

    // LCR text from elsewhere pastes through the reader's rules, all of it one step.
    // Pasted lines follow the selected line, in the clipboard's order, and are selected.
    void pasteGoesAfterTheSelectedLine_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("challenges");
        QTest::addColumn<int>("selected");
        // Two items are pasted, and the last of them ends up selected. After row 0 they take rows
        // 1 and 2, so row 2 is selected.
        QTest::newRow("after the first")
            << 0 << QStringList{"Fuel", "Mixture", "Engine", "Flaps", "Trim"} << 2;
        QTest::newRow("after a middle line")
            << 1 << QStringList{"Fuel", "Flaps", "Mixture", "Engine", "Trim"} << 3;
        QTest::newRow("after the last")
            << 2 << QStringList{"Fuel", "Flaps", "Trim", "Mixture", "Engine"} << 4;
        // Row -1 clears the selection. The items then go to the end, as they do after the last
        // line.
        QTest::newRow("none selected")
            << -1 << QStringList{"Fuel", "Flaps", "Trim", "Mixture", "Engine"} << 4;
    }
    void pasteGoesAfterTheSelectedLine()
    {
        QFETCH(int, row);
        QFETCH(QStringList, challenges);
        QFETCH(int, selected);
        Editor editor(document());
        const QString before = describe(editor.form.document());
        QGuiApplication::clipboard()->setText(QStringLiteral("C: Mixture\r\nR: RICH\r\nB: Engine\r\n"));
        editor.form.view().selectRow(DisplayRow(row));
        press(editor, Qt::Key_V);
        QCOMPARE(editor.challenges(), challenges);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(selected));
        // Keys as Add would give them one by one.
        const Checkitems& items = itemsOf(editor, 1);
        // Whatever row the lines land on, the new items are positions 4 and 5 of the collection.
        // Only the zorders place them among the older lines, so the keys are the same for all data
        // rows.
        QCOMPARE(items.Item(4).key, QStringLiteral("CI4"));
        QCOMPARE(items.Item(5).key, QStringLiteral("CI5"));
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo Paste Check Items"));
        // A single undo has to remove both lines and restore the zorders of the lines that were
        // pushed down.
        editor.action("mnuUndo")->trigger();
        QCOMPARE(describe(editor.form.document()), before);
        editor.action("mnuRedo")->trigger();
        QCOMPARE(editor.challenges(), challenges);
    }

    // Pastes loosely written LCR text: leading blanks, all three kinds of line ends, a comment and
    // an empty line. It holds five items, because R, S and N lines belong to the item before them.
    void foreignTextPastes()
    {
        Editor editor(document());
        choose(editor, QStringLiteral("Takeoff"));
        const QString before = describe(editor.form.document());
        QGuiApplication::clipboard()->setText(
            QStringLiteral("  C:Fuel   \r\nR: ON\nS: a.wav\rN: note\r\n// comment\r\n\r\nZ: Landing\r\n"
                           "P: Engine cool\r\nQ: Powered\r\nR: Skip\r\nB:\r\n"));
        QVERIFY(editor.action("mnuPaste")->isEnabled());
        press(editor, Qt::Key_V);
        QCOMPARE(editor.responder.shown(), QStringList());
        // A link gets the response "COMPLETE" and a pause the challenge "STOP UNTIL", neither of
        // which is in the text. A bare "B:" is a valid line break with an empty challenge.
        QCOMPARE(editor.itemsOf(QStringLiteral("Takeoff")),
                 QStringList({"Lights|ON", "Fuel|ON", "Landing|COMPLETE", "STOP UNTIL|Engine cool",
                              "Powered|Skip", "|"}));
        const Checkitems& items = itemsOf(editor, 2);
        QStringList keys;
        for (const auto& item : items)
            keys.append(item->key);
        // The item already there keeps "CI0". The five new ones are named by their position in the
        // collection, 2 to 6, so no "CI1" appears.
        QCOMPARE(keys, QStringList({"CI0", "CI2", "CI3", "CI4", "CI5", "CI6"}));
        QCOMPARE(items.Item(2).sound, QStringLiteral("a.wav"));
        QCOMPARE(items.Item(2).notes, QStringLiteral("note"));
        QCOMPARE(items.Item(4).kind, CheckitemKind::Pause);
        QCOMPARE(items.Item(5).kind, CheckitemKind::Query);
        QCOMPARE(items.Item(6).kind, CheckitemKind::Break);
        // One old and five new lines fill rows 0 to 5, and the last of them is selected.
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(5));
        QCOMPARE(brokenRule(editor.form.document()), QString());

        QUndoStack& stack = editor.context().history().stack();
        // Five items went in, but the history must hold one command, so that one undo takes all of
        // them out.
        QCOMPARE(stack.count(), 1);
        QCOMPARE(stack.text(0), QStringLiteral("Paste Check Items"));
        const QString after = describe(editor.form.document());
        editor.action("mnuUndo")->trigger();
        QCOMPARE(describe(editor.form.document()), before);
        QCOMPARE(editor.challenges(), QStringList({"Lights"}));
        // Undo also brings back the row that was selected before the paste, and redo selects the
        // last pasted row again.
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(0));
        editor.action("mnuRedo")->trigger();
        QCOMPARE(describe(editor.form.document()), after);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(5));
    }

    // Text that is not LCR check items is refused with a message, and nothing changes.
    void invalidTextChangesNothing_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a checklist record") << "L: Takeoff\r\nC: A\r\nR: B"
                                            << "Was expecting 'C:' record type, but found 'L:'\r\n(Line = 1)";
        QTest::newRow("an aircraft record") << "A: Cessna"
                                            << "Was expecting 'C:' record type, but found 'A:'\r\n(Line = 1)";
        QTest::newRow("a challenge without response")
            << "C: Fuel\r\nR: ON\r\n\r\nC: Flaps"
            << "Was expecting 'R:' record type, but found 'Q'\r\n(Line = 4)";
        // The sound has to come before the notes. After an N line the item is finished, so "S:"
        // stands where a new item should begin and is reported as such.
        QTest::newRow("notes before the sound")
            << "C: Fuel\r\nR: ON\r\nN: n\r\nS: s.wav"
            << "Was expecting 'C:' record type, but found 'S:'\r\n(Line = 4)";
        QTest::newRow("prose") << "Hello there"
                               << "Was expecting 'C:' record type, but found 'He'\r\n(Line = 1)";
        QTest::newRow("only blanks and comments") << "  \r\n// a comment\r\nX"
                                                  << "There is no check item in the text.\r\n(Line = 3)";
        // What no checklist file can hold, Save would refuse later.
        QTest::newRow("NUL in a challenge")
            << QStringLiteral("C: Fuel\r\nR: ON\r\nC: a") + QChar(0) + QStringLiteral("b\r\nR: x")
            << "The character U+0000 cannot be stored in a checklist file.\r\n(Line = 3)";
        QTest::newRow("form feed in notes")
            << "B: Engine\r\nN: page\f"
            << "The character U+000C cannot be stored in a checklist file.\r\n(Line = 2)";
        QTest::newRow("lone surrogate in a response")
            << QStringLiteral("C: Fuel\r\nR: O") + QChar(0xD800) + QStringLiteral("N")
            << "The character U+D800 cannot be stored in a checklist file.\r\n(Line = 2)";
    }
    // Several rows have a good item ahead of the bad line. It must not be pasted either: the whole
    // text is read before the document is touched.
    void invalidTextChangesNothing()
    {
        QFETCH(QString, text);
        QFETCH(QString, reason);
        Editor editor(document());
        choose(editor, QStringLiteral("Takeoff"));
        // Clears the flag first, so that the check at the end can only fail because of the paste.
        editor.form.document().setDirty(false);
        const QString before = describe(editor.form.document());
        QGuiApplication::clipboard()->setText(text);
        editor.responder.expectMessage(
            QStringLiteral("The text on the clipboard cannot be pasted as check items: ") + reason,
            QString::fromLatin1(AppIdentity::title), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        press(editor, Qt::Key_V);
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(describe(editor.form.document()), before);
        QVERIFY(!editor.form.document().dirty());
        QCOMPARE(editor.context().history().stack().count(), 0);
    }

    // The editor's own format wins over the text beside it, unless it is broken.
    void ownFormatBeforeText_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("pasted");
        // The raw string leaves \n as two characters, which JSON then reads as a line break inside
        // the notes.
        const QByteArray sound =
            R"({"items":[{"kind":0,"challenge":" A ","response":"B","sound":"","notes":"x\ny"}]})";
        // The blanks around "A" show which form was used, and the text beside it would give
        // "Text|T" instead.
        QTest::newRow("sound") << sound << " A |B";
        QTest::newRow("not JSON") << QByteArray("{\"items\":[") << "Text|T";
        // Kinds are stored as numbers from 0 to 4, so 5 is the first one out of range.
        QTest::newRow("a kind beyond line break")
            << QByteArray(R"({"items":[{"kind":5,"challenge":"A","response":"B","sound":"","notes":""}]})")
            << "Text|T";
        QTest::newRow("a field missing")
            << QByteArray(R"({"items":[{"kind":0,"challenge":"A","sound":"","notes":""}]})") << "Text|T";
        QTest::newRow("no items") << QByteArray(R"({"items":[]})") << "Text|T";
    }
    // Puts both forms on the clipboard at once. Landing starts empty, so the single expected line
    // also proves that just one of the two was pasted.
    void ownFormatBeforeText()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, pasted);
        Editor editor(document());
        choose(editor, QStringLiteral("Landing"));
        // The clipboard takes ownership of the mime data in setMimeData, so the test must not
        // delete it.
        auto* mime = new QMimeData;
        mime->setText(QStringLiteral("C: Text\r\nR: T\r\n"));
        mime->setData(QLatin1String(checkitemsMimeType), data);
        QGuiApplication::clipboard()->setMimeData(mime);
        editor.action("mnuPaste")->trigger();
        QCOMPARE(editor.itemsOf(QStringLiteral("Landing")), QStringList{pasted});
    }

    // The editor's own format, refused with nothing beside it, gives its own reason; nothing
    // changes.
    void ownFormatRefusal_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("reason");
        const auto item = [](const QByteArray& challenge, const QByteArray& notes = QByteArray()) {
            return "{\"kind\":0,\"challenge\":\"" + challenge +
                   "\",\"response\":\"B\",\"sound\":\"\",\"notes\":\"" + notes + "\"}";
        };
        const auto items = [](const QByteArray& list) { return "{\"items\":[" + list + "]}"; };
        // The three places take the code point, the field and the number of the item, which counts
        // from 1.
        const QString unstorable =
            QStringLiteral("the character %1 in the %2 of check item %3 cannot be stored in "
                           "a checklist file");
        QTest::newRow("not JSON") << QByteArray("{\"items\":[") << "the editor's form of them is damaged";
        QTest::newRow("no list of items")
            << QByteArray("{\"things\":[]}") << "the editor's form of them is damaged";
        QTest::newRow("no items") << items("") << "there is no check item in the editor's form of them";
        QTest::newRow("a kind beyond line break")
            << items("{\"kind\":5,\"challenge\":\"A\",\"response\":\"B\",\"sound\":\"\",\"notes\":\"\"}")
            << "check item 1 is of no kind that a check item can be";
        // The first item is sound, so the message has to name item 2, the one without a response.
        QTest::newRow("a field missing")
            << items(item("A") + ",{\"kind\":0,\"challenge\":\"A\",\"sound\":\"\",\"notes\":\"\"}")
            << "check item 2 has no response";
        QTest::newRow("NUL in the notes")
            << items(item("A") + "," + item("B", "x\\u0000y")) << unstorable.arg("U+0000", "notes", "2");
        QTest::newRow("vertical tab in a challenge")
            << items(item("\\u000b")) << unstorable.arg("U+000B", "challenge", "1");
        QTest::newRow("lone surrogate in a challenge")
            << items(item("a\\ud800")) << unstorable.arg("U+D800", "challenge", "1");
        // One byte over the limit: 10000000 + 1 letters of one byte each give the 10000001 in the
        // message.
        QTest::newRow("a challenge longer than a file can hold")
            << items(item(QByteArray(maxXmlTextBytes + 1, 'x')))
            << "the challenge of check item 1 would take 10000001 bytes in a checklist file, which can hold "
               "at "
               "most 10000000 in one text";
        // Repeats an item with its comma 32767 times and adds one without, since JSON allows no
        // comma at the end. That makes 32768 items, one too many.
        QTest::newRow("more items than a checklist holds")
            << items((item("A") + ",").repeated(maxElementCount) + item("A"))
            << "there are more than 32767, the most that a checklist can hold";
    }
    // With no text beside the broken data there is nothing to fall back on, so the user has to be
    // told what is wrong with the data itself. The document and the history must stay as they
    // were.
    void ownFormatRefusal()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, reason);
        Editor editor(document());
        choose(editor, QStringLiteral("Takeoff"));
        editor.form.document().setDirty(false);
        const QString before = describe(editor.form.document());
        auto* mime = new QMimeData;
        mime->setData(QLatin1String(checkitemsMimeType), data);
        QGuiApplication::clipboard()->setMimeData(mime);
        // The reasons in the table have no full stop, as it is added here.
        editor.responder.expectMessage(
            QStringLiteral("The check items on the clipboard cannot be pasted: ") + reason + u'.',
            QString::fromLatin1(AppIdentity::title), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        press(editor, Qt::Key_V);
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(describe(editor.form.document()), before);
        QVERIFY(!editor.form.document().dirty());
        QCOMPARE(editor.context().history().stack().count(), 0);
    }

    // Each line gets the fixed texts of its kind, as the check item dialog and the readers give
    // them, whatever the editor's own format says: what the window shows is what Save writes.
    void pasteGivesTheKindsFixedTexts()
    {
        Editor editor(document());
        choose(editor, QStringLiteral("Landing"));
        auto* mime = new QMimeData;
        mime->setData(
            QLatin1String(checkitemsMimeType),
            "{\"items\":["
            "{\"kind\":1,\"challenge\":\"Takeoff\",\"response\":\"NOT "
            "COMPLETE\",\"sound\":\"\",\"notes\":\"\"},"
            "{\"kind\":2,\"challenge\":\"GO NOW\",\"response\":\"Tower\",\"sound\":\"\",\"notes\":\"\"},"
            "{\"kind\":4,\"challenge\":\"Engine\",\"response\":\"a response\",\"sound\":\"\",\"notes\":\"\"},"
            "{\"kind\":3,\"challenge\":\"Powered\",\"response\":\"Engine\",\"sound\":\"\",\"notes\":\"\"}]}");
        QGuiApplication::clipboard()->setMimeData(mime);
        press(editor, Qt::Key_V);
        QCOMPARE(editor.responder.shown(), QStringList());
        QCOMPARE(editor.itemsOf(QStringLiteral("Landing")),
                 QStringList({"Takeoff|COMPLETE", "STOP UNTIL|Tower", "Engine|", "Powered|Engine"}));
        QCOMPARE(brokenRule(editor.form.document()), QString());
    }

    void duplicateTakesTheNextFreeNumber_data()
    {
        QTest::addColumn<QStringList>("others");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("copy");
        QTest::newRow("first copy") << QStringList() << "Preflight"
                                    << "Preflight (2)";
        QTest::newRow("(2) exists") << QStringList{"Preflight (2)"} << "Preflight"
                                    << "Preflight (3)";
        // Numbers are tried upwards from 2 until one is free, whatever order the checklists are
        // in: 2 and 3 are taken, so 4 is used.
        QTest::newRow("(2) and (3) exist") << QStringList{"Preflight (3)", "Preflight (2)"} << "Preflight"
                                           << "Preflight (4)";
        // A gap is filled: with only (3) present the copy becomes (2), not (4).
        QTest::newRow("only (3) exists") << QStringList{"Preflight (3)"} << "Preflight"
                                         << "Preflight (2)";
        // None of these is exactly "Preflight (2)": a leading zero, another case, a missing blank
        // or a trailing one makes a different name, so 2 is still free.
        QTest::newRow("names that are not copies")
            << QStringList{"Preflight (02)", "preflight (2)", "Preflight(2)", "Preflight (2) "} << "Preflight"
            << "Preflight (2)";
        // The number is added to the whole name. An existing "(2)" is not counted up.
        QTest::newRow("a copy copied") << QStringList{"Preflight (2)"} << "Preflight (2)"
                                       << "Preflight (2) (2)";
    }
    // Duplicates the checklist on show and compares the copy with its source, then takes the step
    // back and repeats it.
    void duplicateTakesTheNextFreeNumber()
    {
        QFETCH(QStringList, others);
        QFETCH(QString, shown);
        QFETCH(QString, copy);
        auto doc = document();
        doc->Item(1).sound = QStringLiteral("pre.wav");
        doc->Item(1).separator = true;
        // Gives Trim zorder 0 and Fuel zorder 2, while Flaps keeps 1, so the lines show in reverse
        // of the collection. A copy that rebuilt its items in display order, or numbered them
        // afresh, would fail the comparisons below.
        doc->Item(1).items->Item(3).zorder = 0; // shown first, though added last
        doc->Item(1).items->Item(1).zorder = 2;
        for (const QString& name : others)
            addChecklist(*doc, name);
        Editor editor(std::move(doc));
        choose(editor, shown);
        // Remembers the source by its position, because the command moves the choice to the copy.
        const Position original = editor.context().shownChecklist();
        const QStringList entries = editor.comboEntries();
        const QString before = describe(editor.form.document());
        const QStringList rows = editor.challenges();
        editor.action("mnuDuplicate")->trigger();

        QCOMPARE(editor.comboEntries(), entries + QStringList{copy});
        QCOMPARE(editor.form.view().currentChecklistName(), copy);
        const Checklists& checklists = editor.form.document().checklists();
        const Checklist& made = checklists.Item(checklists.Count());
        const Checklist& from = checklists.Item(original);
        QCOMPARE(made.key, copy);
        QCOMPARE(made.zorder, checklists.Count() - 1);
        QCOMPARE(made.sound, from.sound);
        QCOMPARE(made.separator, from.separator);
        // A checklist without an item collection must give a copy without one. This is the case in
        // the last data row, where the loop below has nothing to compare.
        QCOMPARE(bool(made.items), bool(from.items));
        QCOMPARE(made.itemCount(), from.itemCount());
        for (int i = 1; i <= made.itemCount(); ++i) {
            const Checkitem& a = made.items->Item(i);
            const Checkitem& b = from.items->Item(i);
            // The items must be separate objects, or an edit in the copy would change the original
            // as well.
            QVERIFY(&a != &b);
            QCOMPARE(a.key, b.key);
            QCOMPARE(a.zorder, b.zorder);
            QCOMPARE(a.challenge, b.challenge);
            QCOMPARE(a.response, b.response);
            QCOMPARE(a.kind, b.kind);
        }
        QCOMPARE(editor.challenges(), rows);
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo Duplicate Checklist"));
        const QString after = describe(editor.form.document());
        editor.action("mnuUndo")->trigger();
        QCOMPARE(describe(editor.form.document()), before);
        QCOMPARE(editor.comboEntries(), entries);
        editor.action("mnuRedo")->trigger();
        QCOMPARE(describe(editor.form.document()), after);
        // Redo chooses the copy again, as the command did the first time.
        QCOMPARE(editor.form.view().currentChecklistName(), copy);
    }

    // Each command is offered only when it can run; the keys are the window's either way.
    void enabledOnlyWhenMeaningful()
    {
        Editor editor(document());
        choose(editor, QStringLiteral("Landing"));
        QVERIFY(!editor.action("mnuCopy")->isEnabled());
        // The clipboard was emptied before the test, so Paste has nothing to offer yet, though a
        // checklist is on show.
        QVERIFY(!editor.action("mnuPaste")->isEnabled());
        QVERIFY(editor.action("mnuDuplicate")->isEnabled());
        // Nothing selected: Ctrl+C copies nothing, not even the list's text.
        QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
        // Text of whatever content enables Paste, even "kept", which is no check item. Whether it
        // can be pasted is decided when the command runs.
        QVERIFY(editor.action("mnuPaste")->isEnabled());
        choose(editor, QStringLiteral("Takeoff"));
        editor.form.view().selectRow(DisplayRow(-1));
        QVERIFY(!editor.action("mnuCopy")->isEnabled());
        press(editor, Qt::Key_C);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));
        editor.form.view().selectRow(DisplayRow(0));
        QVERIFY(editor.action("mnuCopy")->isEnabled());

        // With no checklist chosen there is no target for a paste and no source for a copy or
        // duplicate, although the clipboard still holds text.
        editor.form.view().selectChecklistEntry(ChooserEntry(-1));
        QVERIFY(!editor.action("mnuPaste")->isEnabled());
        QVERIFY(!editor.action("mnuDuplicate")->isEnabled());
        QVERIFY(!editor.action("mnuCopy")->isEnabled());
        press(editor, Qt::Key_V);
        // Ctrl+V has to do nothing at all here: no message about the unsuitable text and no step
        // in the history.
        QCOMPARE(editor.responder.shown(), QStringList());
        QCOMPARE(editor.context().history().stack().count(), 0);
    }

    // A full checklist takes nothing; one item short, it takes no more than fits.
    void pasteKeepsTheItemCap_data()
    {
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::newRow("full") << maxElementCount
                              << QStringLiteral(
                                     "The checklist 'Long' already holds 32767 check items, the most "
                                     "that a checklist can hold. No check item can be added to it.")
                              << "Add Check Item";
        // 32766 and 2 would make 32768, one over the limit. The first of the two would fit, but
        // the paste is refused as a whole.
        QTest::newRow("one short")
            << maxElementCount - 1
            << QStringLiteral(
                   "The checklist 'Long' holds 32766 check items: the 2 on the clipboard would make "
                   "more than 32767, the most that a checklist can hold. No check item was pasted.")
            << "Add Check Item";
    }
    // Fills "Long" to the given size and pastes two items, a challenge with its response and a
    // line break. "Long" is the only checklist and is on show from the start.
    void pasteKeepsTheItemCap()
    {
        QFETCH(int, held);
        QFETCH(QString, message);
        QFETCH(QString, title);
        auto doc = std::make_unique<Checklists>();
        doc->aircraft = QStringLiteral("Big");
        Checklist& long_ = addChecklist(*doc, QStringLiteral("Long"));
        Checkitems& items = long_.ensureItems();
        // The zorder runs from 0 to held - 1, at most 32766, so the cast to qint16 loses nothing.
        for (int i = 0; i < held; ++i)
            items
                .add(QStringLiteral("CI%1").arg(i), QStringLiteral("C"), QStringLiteral("R"), {}, {},
                     CheckitemKind::CR)
                .zorder = static_cast<qint16>(i);
        Editor editor(std::move(doc));
        QGuiApplication::clipboard()->setText(QStringLiteral("C: a\r\nR: b\r\nB: c\r\n"));
        editor.responder.expectMessage(message, title, QMessageBox::Critical, QMessageBox::Ok,
                                       QMessageBox::Ok);
        press(editor, Qt::Key_V);
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.form.document().checklists().Item(1).itemCount(), held);
        QCOMPARE(editor.context().history().stack().count(), 0);
    }

    // Exactly as many as a checklist holds go in, and out again in one step, all rows at once.
    void pasteOfAFullChecklist()
    {
        Editor editor(document());
        choose(editor, QStringLiteral("Landing"));
        QGuiApplication::clipboard()->setText(QStringLiteral("B: -\r\n").repeated(maxElementCount));
        press(editor, Qt::Key_V);
        QCOMPARE(editor.form.document().checklists().Item(3).itemCount(), maxElementCount);
        QCOMPARE(editor.form.view().rowCount(), maxElementCount);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(maxElementCount - 1));
        QCOMPARE(brokenRule(editor.form.document()), QString());
        // Taking rows out one by one, with a pass over the rows for each, would need around 32767
        // times 32767 steps, about a billion. The limit of two seconds is there to notice that.
        QElapsedTimer timer;
        timer.start();
        editor.action("mnuUndo")->trigger();
        QVERIFY2(timer.elapsed() < 2000, "undoing a paste takes a pass over the rows for each row");
        // Landing had no item collection before the paste, and undo must bring that state back,
        // not leave an empty collection.
        QVERIFY(!editor.form.document().checklists().Item(3).items);
        QCOMPARE(editor.form.view().rowCount(), 0);
        QVERIFY(!editor.action("mnuCopy")->isEnabled());
        editor.action("mnuRedo")->trigger();
        QCOMPARE(editor.form.view().rowCount(), maxElementCount);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(maxElementCount - 1));
    }

    // One character over the limit is refused with the message about the size and not with one
    // about the record type, though the text is no valid LCR either.
    void hugeTextIsRefused()
    {
        Editor editor(document());
        QGuiApplication::clipboard()->setText(QString(maxLcrFileSize + 1, QLatin1Char('C')));
        editor.responder.expectMessage(
            QStringLiteral(
                "The text on the clipboard cannot be pasted as check items: it is larger than 16 MB."),
            QString::fromLatin1(AppIdentity::title), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        editor.action("mnuPaste")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.context().history().stack().count(), 0);
    }
};

// Supplies main() with the application object, which must exist before the clipboard can be used.
// The moc include has to follow the class, since that is defined in this .cpp file.
QTEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
