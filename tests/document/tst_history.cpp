/*
 * Checks that edits to a checklist document can be undone, redone and saved without losing
 * anything. Two tables map a name to a function that builds an edit command for a given document;
 * the data-driven tests look commands up by that name and push them onto a DocumentHistory bound
 * to the document. Results are judged by comparing text dumps of the whole document before and
 * after. Each test loads its document before it builds the history, because the history takes the
 * loaded state as its starting point. A last test runs random steps against a simple mirror of the
 * undo stack.
 */
#include "DocumentTexts.h"

#include "document/CheckitemClipboard.h"
#include "document/CopyEdits.h"
#include "document/DocumentHistory.h"
#include "document/DocumentReplace.h"
#include "document/Edits.h"
#include "model/Limits.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <map>

namespace {

// Loads the same four checklists every time, so the expected strings in the tables can name fixed
// positions and rows. Passing true for dirty gives the state an import leaves: unsaved from the
// start, with nothing to undo.
void loadSample(ChecklistDocument& document, bool dirty = false)
{
    document.reset(sampleChecklists(), sampleAuthor(), dirty);
}

// Its challenge, "Mixture", is the word that several expected strings look for, so it must not
// occur in the sample.
const CheckitemValues someItem{QStringLiteral("Mixture"), QStringLiteral("RICH"), QStringLiteral("m.wav"),
                               QStringLiteral("a note"), CheckitemKind::CR};

using MakeEdit = std::function<std::unique_ptr<QUndoCommand>(ChecklistDocument&)>;

// The edits of the tables, on the sample document, by name.
const std::map<QString, MakeEdit>& edits()
{
    // The entries are functions, not ready commands, because a command belongs to the one document
    // it was created for. Several tests look entries up by these exact names, and at() throws on a
    // name that is missing, so a renamed entry has to be renamed in their tables too. Position
    // counts from 1 in collection order, DisplayRow from 0 in the order shown; the sample keeps
    // the two orders different so that mixing them up fails a test.
    static const std::map<QString, MakeEdit> all{
        {"add item to a checklist without items",
         [](auto& d) { return AddCheckItem::create(d, Position(3), someItem); }},
        {"add item", [](auto& d) { return AddCheckItem::create(d, Position(1), someItem); }},
        {"insert item before the first",
         [](auto& d) {
             // The last argument is the undo text. The same command serves inserting and pasting,
             // so the caller has to name the step.
             return InsertCheckItems::create(d, Position(1), DisplayRow(0), {someItem},
                                             QStringLiteral("Insert Check Item"));
         }},
        {"insert items before a middle line",
         [](auto& d) {
             return InsertCheckItems::create(d, Position(1), DisplayRow(2), {someItem, someItem},
                                             QStringLiteral("Paste Check Items"));
         }},
        {"remove a block of the middle rows",
         [](auto& d) { return RemoveCheckItems::create(d, Position(1), DisplayRow(1), 2); }},
        {"move a block down by one",
         [](auto& d) {
             // The target is the row of the block's first line after the move. The first checklist
             // shows CI0, CI2, CI1, CI3; moving two rows from row 0 to row 1 gives CI1, CI0, CI2,
             // CI3.
             return MoveCheckItems::create(d, Position(1), DisplayRow(0), 2, DisplayRow(1),
                                           QStringLiteral("Move Check Items Down"));
         }},
        {"move a block from the end to the top",
         [](auto& d) {
             // Here rows 2 and 3 go to the top, which gives CI1, CI3, CI0, CI2, so CI0 ends at row
             // 2.
             return MoveCheckItems::create(d, Position(1), DisplayRow(2), 2, DisplayRow(0),
                                           QStringLiteral("Move Check Items"));
         }},
        {"edit item", [](auto& d) { return EditCheckItem::create(d, Position(1), Position(2), someItem); }},
        {"remove item first in collection",
         [](auto& d) { return RemoveCheckItem::create(d, Position(2), Position(1)); }},
        {"remove item shown first",
         [](auto& d) { return RemoveCheckItem::create(d, Position(2), Position(2)); }},
        {"move item up",
         [](auto& d) { return MoveCheckItem::create(d, Position(1), Position(3), Position(1)); }},
        {"move item down",
         [](auto& d) { return MoveCheckItem::create(d, Position(1), Position(3), Position(2)); }},
        {"add checklist",
         [](auto& d) {
             return AddChecklist::create(d, {QStringLiteral("Cruise"), "c.wav", true});
         }},
        {"rename checklist onto a name in use",
         [](auto& d) {
             // Checklist 2 is "Takeoff" and checklist 4 is already "Climb", so afterwards two
             // checklists share a name. A plain edit permits that, while Replace All refuses it.
             return EditChecklist::create(d, Position(2), {QStringLiteral("Climb"), QString(), false});
         }},
        {"sound and separator of checklist",
         [](auto& d) {
             // The name stays "Climb", so this step changes just the sound, which becomes empty,
             // and the separator.
             return EditChecklist::create(d, Position(4), {QStringLiteral("Climb"), QString(), false});
         }},
        {"remove checklist first in collection",
         [](auto& d) { return RemoveChecklist::create(d, Position(1)); }},
        {"remove checklist without items", [](auto& d) { return RemoveChecklist::create(d, Position(3)); }},
        {"organize",
         [](auto& d) {
             // The list holds collection positions in the order they are to be shown: checklist 3,
             // "Landing", comes first and gets row 0.
             return OrganizeChecklists::create(d, {3, 4, 1, 2});
         }},
        {"rename aircraft", [](auto& d) { return RenameAircraft::create(d, QStringLiteral("Piper")); }},
        {"edit author",
         [](auto& d) {
             return EditAuthorInformation::create(d, {"Bob", "", "One line"});
         }},
        {"replace all, a name with its links",
         [](auto& d) {
             // The plan is dereferenced without asking whether it succeeded, so these arguments
             // must stay ones that the sample accepts. All five options are on: match case, whole
             // words, item texts, names and sounds.
             return ReplaceTexts::create(d, QStringLiteral("Replace All"),
                                         *planReplace(d, QStringLiteral("Takeoff"),
                                                      QStringLiteral("Departure"),
                                                      {Qt::CaseSensitive, true, true, true, true}));
         }},
        {"paste checklist under a name in use",
         [](auto& d) {
             // The name collides with the sample's "Climb", and the link points to a checklist
             // that does not exist. Neither stops the paste: the name gets a number and both items
             // arrive.
             const PastedChecklistValues pasted{
                 {QStringLiteral("Climb"), QStringLiteral("p.wav"), false},
                 {someItem,
                  {QStringLiteral("Nowhere"), QStringLiteral("COMPLETE"), {}, {}, CheckitemKind::Link}}};
             return PasteChecklist::create(d, pasted);
         }},
    };
    return all;
}

// Each checklist in collection order, "name{sound}: challenge/response/notes/sound, ...".
QString texts(const ChecklistDocument& document)
{
    // Much shorter than the full description, so whole documents fit in a table row. It leaves out
    // display order, kinds and separators, so a test that depends on those has to compare
    // describe() instead.
    QStringList checklists;
    for (const auto& checklist : document.checklists()) {
        QStringList lines;
        // A checklist may have no item collection at all. It then prints like one with an empty
        // collection, as in "Landing{}: ".
        if (checklist->items)
            for (const auto& item : *checklist->items)
                lines.append(
                    QStringList{item->challenge, item->response, item->notes, item->sound}.join(u'/'));
        checklists.append(checklist->key + u'{' + checklist->sound + QStringLiteral("}: ") +
                          lines.join(QStringLiteral(", ")));
    }
    return checklists.join(QStringLiteral("; "));
}

// Requests for which create() has to return null, because a step that changes nothing would still
// cost the user one undo.
const std::map<QString, MakeEdit>& noEdits()
{
    // Not all of these are unchanged values. The move is refused because items 1 and 2 are shown
    // at rows 0 and 2 and so are not neighbours, and checklist 4, "Climb", cannot be removed while
    // an item of "Takeoff" links to it.
    static const std::map<QString, MakeEdit> all{
        {"edit item, nothing changed",
         [](auto& d) { return EditCheckItem::create(d, Position(1), Position(2), d.itemValues(1, 2)); }},
        {"move item, no neighbour",
         [](auto& d) { return MoveCheckItem::create(d, Position(1), Position(1), Position(2)); }},
        {"remove linked checklist", [](auto& d) { return RemoveChecklist::create(d, Position(4)); }},
        {"edit checklist, nothing changed",
         [](auto& d) { return EditChecklist::create(d, Position(4), d.checklistValues(4)); }},
        {"organize, no move", [](auto& d) { return OrganizeChecklists::create(d, d.displayOrder()); }},
        {"organize, not an order",
         [](auto& d) {
             // Four numbers for four checklists, but 1 occurs twice and 4 is absent, so this is no
             // permutation.
             return OrganizeChecklists::create(d, {1, 1, 2, 3});
         }},
        {"rename aircraft, same name", [](auto& d) { return RenameAircraft::create(d, d.aircraft()); }},
        {"edit author, nothing changed",
         [](auto& d) { return EditAuthorInformation::create(d, sampleAuthor()); }},
    };
    return all;
}

} // namespace

// Qt Test pairs the slots by name: the one ending in _data fills a table, and its partner runs
// once for each row. Every run builds its own document and history, so rows don't affect each
// other.
class TestHistory : public QObject
{
    Q_OBJECT
private slots:
    // The rows repeat the names of the edits() table by hand because each needs its own expected
    // text. An edit added there is not covered by this test until it gets a row here.
    void undoRestoresRedoRepeats_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("changed"); // a part of the document's text only the edit makes
        // The marker spans a line break to tie the count to the first item: one item, numbered
        // CI1, at row 0. In a checklist that already has four items the next one is CI5.
        QTest::newRow("add item to a checklist without items") << "add item to a checklist without items"
                                                               << "Add Check Item"
                                                               << "items 1\n  CI1 z0";
        QTest::newRow("add item") << "add item"
                                  << "Add Check Item"
                                  << "CI5 z4";
        QTest::newRow("insert item before the first") << "insert item before the first"
                                                      << "Insert Check Item"
                                                      << "items 5\n  CI0 z1";
        // Two items go in before row 2 of a list of four. They become CI5 and CI6 at rows 2 and 3,
        // so finding CI6 at row 3 shows that both arrived and kept their order.
        QTest::newRow("insert items before a middle line") << "insert items before a middle line"
                                                           << "Paste Check Items"
                                                           << "CI6 z3 kind 0 \"Mixture\"";
        // Rows 1 and 2 are CI2 and CI1. What is left is CI0 and CI3, and CI3 moves up from row 3
        // to row 1, which shows that the rows close up while the keys stay as they were.
        QTest::newRow("remove a block of the middle rows")
            << "remove a block of the middle rows"
            << "Remove Check Items"
            << "items 2\n  CI0 z0 kind 0 \"Flaps\" \"UP\" sound \"\" notes \"\"\n  CI3 z1";
        QTest::newRow("move a block down by one") << "move a block down by one"
                                                  << "Move Check Items Down"
                                                  << "CI0 z1 kind 0 \"Flaps\"";
        QTest::newRow("move a block from the end to the top") << "move a block from the end to the top"
                                                              << "Move Check Items"
                                                              << "CI0 z2 kind 0 \"Flaps\"";
        QTest::newRow("edit item") << "edit item"
                                   << "Edit Check Item"
                                   << "CI1 z2 kind 0 \"Mixture\"";
        // In checklist 2 the first item of the collection is not the one shown first: CI1 is at
        // row 0 and CI0 at row 1. This row and the next remove one of each, to catch code that
        // takes a position for a row.
        QTest::newRow("remove item first in collection") << "remove item first in collection"
                                                         << "Remove Check Item"
                                                         << "items 2\n  CI1 z0";
        QTest::newRow("remove item shown first") << "remove item shown first"
                                                 << "Remove Check Item"
                                                 << "items 2\n  CI0 z0";
        QTest::newRow("move item up") << "move item up"
                                      << "Move Check Item Up"
                                      << "CI2 z0 kind 3";
        QTest::newRow("move item down") << "move item down"
                                        << "Move Check Item Down"
                                        << "CI2 z2 kind 3";
        QTest::newRow("add checklist")
            << "add checklist"
            << "Add Checklist"
            << "checklist \"Cruise\" z4 sound \"c.wav\" hidden 0 separator 1 items none";
        QTest::newRow("rename checklist onto a name in use") << "rename checklist onto a name in use"
                                                             << "Edit Checklist"
                                                             << "checklist \"Climb\" z0";
        QTest::newRow("sound and separator of checklist") << "sound and separator of checklist"
                                                          << "Edit Checklist"
                                                          << "\"Climb\" z2 sound \"\" hidden 0 separator 0";
        // The marker starts with the end of the author line, so it matches only when "Takeoff" is
        // the first checklist listed. Before the edit "Before Start" stands between the two.
        QTest::newRow("remove checklist first in collection") << "remove checklist first in collection"
                                                              << "Remove Checklist"
                                                              << "lines\"\nchecklist \"Takeoff\" z0";
        QTest::newRow("remove checklist without items") << "remove checklist without items"
                                                        << "Remove Checklist"
                                                        << "notes \"\"\nchecklist \"Climb\" z2";
        QTest::newRow("organize") << "organize"
                                  << "Organize Checklists"
                                  << "\"Landing\" z0";
        QTest::newRow("rename aircraft") << "rename aircraft"
                                         << "Rename Aircraft"
                                         << "aircraft \"Piper\"";
        QTest::newRow("edit author") << "edit author"
                                     << "Edit Author Information"
                                     << "author \"Bob\"";
        QTest::newRow("replace all, a name with its links") << "replace all, a name with its links"
                                                            << "Replace All"
                                                            << "kind 1 \"Departure\"";
        // "Climb" is taken, so the pasted checklist becomes "Climb (2)". It goes to row 4, after
        // the four that are there.
        QTest::newRow("paste checklist under a name in use")
            << "paste checklist under a name in use"
            << "Paste Checklist"
            << "checklist \"Climb (2)\" z4 sound \"p.wav\" hidden 0 separator 0 items 2";
    }
    // Takes one edit through push, undo and redo, and compares the complete document each time, so
    // a side effect far from the edited item is noticed as well.
    void undoRestoresRedoRepeats()
    {
        QFETCH(QString, edit);
        QFETCH(QString, text);
        QFETCH(QString, changed);
        ChecklistDocument document;
        loadSample(document);
        DocumentHistory history(document);
        const QString before = describe(document);
        // If the sample already held the marker, finding it after the edit would prove nothing.
        QVERIFY(!before.contains(changed));

        // The command is created from the document as it is now and pushed at once. A command
        // built earlier could hold positions that another edit has since changed.
        history.push(edits().at(edit)(document));
        const QString after = describe(document);
        QVERIFY2(after.contains(changed), qPrintable(after));
        QCOMPARE(history.stack().count(), 1);
        QCOMPARE(history.stack().undoText(), text);
        QVERIFY(document.dirty());

        // The second round catches a command that can be undone once but uses up its stored state
        // in doing so, for example by handing a removed item back without being able to take it
        // again.
        for (int round = 0; round < 2; ++round) {
            history.stack().undo();
            QCOMPARE(describe(document), before);
            QCOMPARE(history.stack().redoText(), text);
            QVERIFY(!document.dirty());
            history.stack().redo();
            QCOMPARE(describe(document), after);
            QVERIFY(document.dirty());
        }
    }

    // Undoing a rename carries back the links it carried, and no link that named the new name
    // before.
    void undoOfRenameRestoresEveryLink()
    {
        ChecklistDocument document;
        loadSample(document);
        DocumentHistory history(document);
        const QString links = linksAndQueries(document);
        history.push(edits().at("rename checklist onto a name in use")(document));
        // Items 1.2 and 2.2 followed the rename from "Takeoff" to "Climb". Item 1.3 did not, and
        // neither did 1.4, whose "takeoff" differs in case. Item 2.3 named "Climb" all along, so
        // an undo that turned every "Climb" back into "Takeoff" would spoil it.
        QCOMPARE(linksAndQueries(document), "1.2:Climb 1.3:Takeoff 1.4:takeoff 2.2:Climb 2.3:Climb");
        history.stack().undo();
        QCOMPARE(linksAndQueries(document), links);
    }

    // What Replace All changes, as the options say, and what it never touches: the texts a
    // kind fixes, a link's challenge but by a rename, the aircraft's name.
    void replaceAll_data()
    {
        // The options are packed as bits so that a row stays short: 9 is 8 + 1, names with
        // matching case, and 6 is 4 + 2, item texts as whole words.
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<int>("options"); // 1 match case, 2 whole words, 4 texts, 8 names, 16 sounds
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("texts");
        QTest::addColumn<QString>("links");
        const QString links = "1.2:Takeoff 1.3:Takeoff 1.4:takeoff 2.2:Takeoff 2.3:Climb";
        // "Takeoff" occurs in several challenges, yet the count is 1: just item 1.3 changes. The
        // links keep their challenge because it names a checklist, and the checklist's own name is
        // left alone without option 8.
        QTest::newRow("item texts, any case")
            << "takeoff"
            << "T/O" << 4 << 1
            << "Before Start{}: Flaps/UP//, Takeoff/COMPLETE//, T/O/Gear//, "
               "takeoff/COMPLETE//; Takeoff{}: Lights/ON//, Takeoff/COMPLETE//, "
               "Climb/COMPLETE//; Landing{}: ; Climb{climb.wav}: "
            << "1.2:Takeoff 1.3:T/O 1.4:takeoff 2.2:Takeoff 2.3:Climb";
        // Case is not matched here, so whole words alone protect the "on" inside other texts.
        QTest::newRow("item texts, whole words")
            << "ON"
            << "OFF" << 6 << 1
            << "Before Start{}: Flaps/UP//, Takeoff/COMPLETE//, Takeoff/Gear//, "
               "takeoff/COMPLETE//; Takeoff{}: Lights/OFF//, "
               "Takeoff/COMPLETE//, Climb/COMPLETE//; Landing{}: ; "
               "Climb{climb.wav}: "
            << links;
        QTest::newRow("part of a word, match case")
            << "p"
            << "pp" << 5 << 1
            << "Before Start{}: Flapps/UP//, Takeoff/COMPLETE//, Takeoff/Gear//, takeoff/COMPLETE//; "
               "Takeoff{}: Lights/ON//, Takeoff/COMPLETE//, Climb/COMPLETE//; Landing{}: ; Climb{climb.wav}: "
            << links;
        // Both "Flaps" and "UP" match, which makes two replacements. The new text goes in as
        // written, so "UP" becomes "Ub" and does not take over the capital.
        QTest::newRow("part of a word, any case")
            << "p"
            << "b" << 4 << 2
            << "Before Start{}: Flabs/Ub//, Takeoff/COMPLETE//, Takeoff/Gear//, takeoff/COMPLETE//; "
               "Takeoff{}: Lights/ON//, Takeoff/COMPLETE//, Climb/COMPLETE//; Landing{}: ; Climb{climb.wav}: "
            << links;
        // One replacement is counted, the checklist's name; the two links that follow it, 1.2 and
        // 2.2, are not counted. Item 1.3 keeps "Takeoff" because option 4 is off.
        QTest::newRow("names carry their links")
            << "Takeoff"
            << "Departure" << 9 << 1
            << "Before Start{}: Flaps/UP//, Departure/COMPLETE//, "
               "Takeoff/Gear//, takeoff/COMPLETE//; Departure{}: Lights/ON//, "
               "Departure/COMPLETE//, Climb/COMPLETE//; Landing{}: ; "
               "Climb{climb.wav}: "
            << "1.2:Departure 1.3:Takeoff 1.4:takeoff 2.2:Departure 2.3:Climb";
        // The checklist named "Climb" and the link to it stay as they are, since option 16 alone
        // reaches sound files.
        QTest::newRow("sound files") << "climb"
                                     << "up" << 16 << 1
                                     << "Before Start{}: Flaps/UP//, Takeoff/COMPLETE//, Takeoff/Gear//, "
                                        "takeoff/COMPLETE//; Takeoff{}: Lights/ON//, Takeoff/COMPLETE//, "
                                        "Climb/COMPLETE//; Landing{}: ; Climb{up.wav}: "
                                     << links;
        QTest::newRow("fixed texts stay") << "COMPLETE"
                                          << "DONE" << 4 << 0 << texts([] {
                                                 // The document is static because the lambda returns
                                                 // a reference to it, which has to outlive the call.
                                                 // Nothing should change in this row, so the expected
                                                 // text is taken from an untouched sample.
                                                 static ChecklistDocument sample;
                                                 loadSample(sample);
                                                 return std::cref(sample);
                                             }())
                                          << links;
    }
    void replaceAll()
    {
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(int, options);
        QFETCH(int, count);
        QFETCH(QString, texts);
        QFETCH(QString, links);
        ChecklistDocument document;
        loadSample(document);
        DocumentHistory history(document);
        const QString before = describe(document);
        // The fields are set by position: case, whole words, item texts, names, sounds. The order
        // has to agree with the bits described in the table.
        const ReplaceOptions chosen{options & 1 ? Qt::CaseSensitive : Qt::CaseInsensitive, (options & 2) != 0,
                                    (options & 4) != 0, (options & 8) != 0, (options & 16) != 0};
        const auto plan = planReplace(document, find, with, chosen);
        QVERIFY(plan.ok());
        QCOMPARE(plan->replacements, count);
        // A plan without replacements is still a success. Pushing what create() makes of it must
        // leave the history empty, as the check on the stack's count below shows.
        history.push(ReplaceTexts::create(document, QStringLiteral("Replace All"), *plan));
        // The leading colons are needed because the fetched column of the same name hides the
        // function.
        QCOMPARE(::texts(document), texts);
        QCOMPARE(linksAndQueries(document), links);
        QCOMPARE(document.aircraft(), QStringLiteral("Cessna 172"));
        QCOMPARE(history.stack().count(), count > 0 ? 1 : 0);
        if (count > 0) {
            history.stack().undo();
            QCOMPARE(describe(document), before);
        }
    }

    // A replacement that would leave what a file cannot hold, or a checklist unnamed or named as
    // another, is refused whole.
    void replaceRefused_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("reason");
        QTest::newRow("name left empty") << "Landing"
                                         << "" << 8 << "checklist \"Landing\" would have no name";
        // Unlike an edit of a single checklist, a replacement may not produce a second "Climb".
        QTest::newRow("name of another")
            << "Landing"
            << "Climb" << 8 << "would be named \"Climb\", the name of another checklist";
        // The euro sign takes three bytes in UTF-8, and the limit counts bytes, not characters.
        // With a limit of 300, say, this makes 101 characters and 303 bytes, just over.
        QTest::newRow("text too long") << "Flaps" << QString(maxXmlTextBytes / 3 + 1, QChar(0x20AC)) << 4
                                       << "line 1 of \"Before Start\" would take";
        // XML 1.0 has no way to write the control character U+0001, not even as a character
        // reference.
        QTest::newRow("character a file cannot hold") << "UP" << QString(QChar(0x1)) << 4 << "cannot store";
    }
    void replaceRefused()
    {
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(int, options);
        QFETCH(QString, reason);
        ChecklistDocument document;
        loadSample(document);
        // Case always matters here and whole words and sounds are off, so from the options column
        // just bits 4 and 8 are read; setting others in a row has no effect.
        const auto plan = planReplace(
            document, find, with, {Qt::CaseSensitive, false, (options & 4) != 0, (options & 8) != 0, false});
        QVERIFY(!plan.ok());
        QVERIFY2(plan.error().contains(reason), qPrintable(plan.error()));
    }

    void editThatChangesNothingIsNoStep_data()
    {
        QTest::addColumn<QString>("edit");
        // The rows come straight from the table, so a new entry in noEdits() is tested without
        // further work.
        for (const auto& [name, make] : noEdits())
            QTest::newRow(qPrintable(name)) << name;
    }
    void editThatChangesNothingIsNoStep()
    {
        QFETCH(QString, edit);
        ChecklistDocument document;
        loadSample(document);
        DocumentHistory history(document);
        const QString before = describe(document);
        std::unique_ptr<QUndoCommand> command = noEdits().at(edit)(document);
        QVERIFY(!command);
        // Callers may hand the result of create() to push() without looking at it, so null has to
        // be accepted and ignored.
        history.push(std::move(command));
        QCOMPARE(history.stack().count(), 0);
        QCOMPARE(describe(document), before);
        QVERIFY(!document.dirty());
    }

    void addAtTheLimitIsNoStep_data()
    {
        QTest::addColumn<bool>("checklists"); // else items
        QTest::newRow("items") << false;
        QTest::newRow("checklists") << true;
    }
    // Fills one collection up to maxElementCount and expects create() to refuse one more with
    // null, for items and for checklists in turn.
    void addAtTheLimitIsNoStep()
    {
        QFETCH(bool, checklists);
        auto full = std::make_unique<Checklists>();
        Checkitems& items = full->add(QStringLiteral("Full"), QString(), false, false).ensureItems();
        for (int i = 0; i < maxElementCount; ++i) {
            // "Full" already counts as the first checklist, so the loop skips 0 and the total
            // comes to exactly maxElementCount.
            if (checklists && i > 0)
                full->add(QStringLiteral("L%1").arg(i), QString(), false, false).zorder =
                    static_cast<qint16>(i);
            // The display order is set by hand because these collections are built directly and
            // not through the document's edits.
            if (!checklists)
                items
                    .add(QStringLiteral("CI%1").arg(i), QString(), QString(), QString(), QString(),
                         CheckitemKind::CR)
                    .zorder = static_cast<qint16>(i);
        }
        ChecklistDocument document;
        document.reset(std::move(full), {}, false);
        QVERIFY(checklists ? !AddChecklist::create(document, {QStringLiteral("One more"), {}, false})
                           : !AddCheckItem::create(document, Position(1), someItem));
    }

    // After each step, the dirty flag: the state last opened, made by New or saved is clean, the
    // state an Import made is dirty, every other state is dirty.
    void dirtyFollowsTheCleanState_data()
    {
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("dirty");
        // Two edits need two undos: after the first undo one edit is still applied, so the
        // document stays dirty.
        QTest::newRow("back to the opened state") << false << "edit edit undo undo redo"
                                                  << "1 1 1 0 1";
        QTest::newRow("saved state") << false << "edit save undo redo edit undo"
                                     << "1 0 1 0 1 0";
        // The save happens at index 1. After the undo, the new edit discards that step and puts
        // another state at index 1, so the saved state is gone. Reaching index 1 again, or index
        // 0, must not look clean.
        QTest::newRow("saved state can no longer be reached") << false << "edit save undo edit undo redo"
                                                              << "1 0 1 1 1 1";
        QTest::newRow("undo past the start does nothing") << false << "undo edit undo undo"
                                                          << "0 1 0 0";
        // An import has no clean state at first, so undoing back to it still gives 1. The save
        // after the redo makes index 1 clean, and from then on undo leads away from it and redo
        // back.
        QTest::newRow("imported") << true << "edit undo redo save undo redo"
                                  << "1 1 1 0 1 0";
        // Both undos find nothing to undo, because opening and importing empty the history. The
        // flag stays as the load set it: 0 after open, 1 after import.
        QTest::newRow("replaced: empty history") << false << "edit edit open undo edit import undo"
                                                 << "1 1 0 0 1 1 1";
        QTest::newRow("closed: empty history") << false << "edit close open undo"
                                               << "1 0 0 0";
    }
    void dirtyFollowsTheCleanState()
    {
        QFETCH(bool, imported);
        QFETCH(QString, steps);
        QFETCH(QString, dirty);
        ChecklistDocument document;
        loadSample(document, imported);
        DocumentHistory history(document);
        QCOMPARE(document.dirty(), imported);
        int names = 0;
        QStringList seen;
        for (const QString& step : steps.split(u' ')) {
            if (step == QLatin1String("edit")) {
                // Each edit needs a fresh name, since renaming to the present name gives null and
                // would add no step.
                history.push(RenameAircraft::create(document, QStringLiteral("Aircraft %1").arg(++names)));
            } else if (step == QLatin1String("undo")) {
                history.stack().undo();
            } else if (step == QLatin1String("redo")) {
                history.stack().redo();
            } else if (step == QLatin1String("save")) {
                history.markSaved();
            } else if (step == QLatin1String("close")) {
                // The test resets just the document. The empty stack shows that the history
                // follows the document by itself; steps left over from the old content would act
                // on checklists that no longer exist.
                document.reset(nullptr, {}, false);
                QCOMPARE(history.stack().count(), 0);
            } else {
                // Serves both remaining words, "open" and "import", which differ just in the dirty
                // flag. A misspelt step in the table would also end up here and count as an open.
                loadSample(document, step == QLatin1String("import"));
                QCOMPARE(history.stack().count(), 0);
            }
            seen.append(QString::number(document.dirty()));
        }
        QCOMPARE(seen.join(u' '), dirty);
    }

    void dirtyChangedFollowsUndo()
    {
        ChecklistDocument document;
        loadSample(document);
        DocumentHistory history(document);
        // Created after the document is loaded, so the signals of loading are not counted.
        QSignalSpy dirtyChanged(&document, &ChecklistDocument::dirtyChanged);
        history.push(RenameAircraft::create(document, QStringLiteral("Piper")));
        history.stack().undo();
        history.stack().redo();
        history.markSaved();
        // Push, undo, redo and save each flip the flag, so there is one signal for each and no
        // repeat of an unchanged value.
        QCOMPARE(dirtyChanged, (QList<QList<QVariant>>{{true}, {false}, {true}, {false}}));
    }

    // What a list model needs to follow undo: the rows that come back, go again or change.
    void undoTellsWhatChanged_data()
    {
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("signal");
        QTest::addColumn<int>("row");
        // Each row names the signal that the undo sends, which is the reverse of the edit: undoing
        // a removal reports an insertion.
        QTest::newRow("remove item") << "remove item shown first"
                                     << SIGNAL(itemInserted(const Checklist*, DisplayRow, const Checkitem*))
                                     << 0;
        QTest::newRow("add item") << "add item" << SIGNAL(itemRemoved(const Checklist*, DisplayRow)) << 4;
        // The edited item is the second in the collection but is shown at row 2, and the signal
        // has to carry the row.
        QTest::newRow("edit item") << "edit item"
                                   << SIGNAL(itemChanged(const Checklist*, DisplayRow, const Checkitem*))
                                   << 2;
        // The edit moved the item from row 1 to row 0, so its undo starts at row 0, the first of
        // the two rows in this signal.
        QTest::newRow("move item") << "move item up"
                                   << SIGNAL(itemMoved(const Checklist*, DisplayRow, DisplayRow)) << 0;
        QTest::newRow("remove checklist") << "remove checklist first in collection"
                                          << SIGNAL(checklistAdded(const Checklist*, DisplayRow)) << 1;
        QTest::newRow("add checklist")
            << "add checklist" << SIGNAL(checklistRemoved(const Checklist*, DisplayRow)) << 4;
        QTest::newRow("rename checklist")
            << "rename checklist onto a name in use"
            << SIGNAL(checklistRenamed(const Checklist*, DisplayRow, const QString&)) << 0;
    }
    void undoTellsWhatChanged()
    {
        QFETCH(QString, edit);
        QFETCH(QString, signal);
        QFETCH(int, row);
        ChecklistDocument document;
        loadSample(document);
        DocumentHistory history(document);
        history.push(edits().at(edit)(document));
        // Listening starts after the push, so the signals of the edit itself don't count. The
        // signal is given as text because a table column can't hold member pointers of different
        // types; the text has to match the declaration, or the spy stays empty.
        QSignalSpy spy(&document, qPrintable(signal));
        history.stack().undo();
        QCOMPARE(spy.count(), 1);
        // Argument 1 is the display row in each signal of the table. A signal with its row
        // elsewhere would not fit this test.
        QCOMPARE(spy.front().at(1).value<DisplayRow>(), DisplayRow(row));
    }

    // Random edits, undos and redos against a mirror of the history: the document's text at
    // every index of the stack, and the index that was saved last.
    void randomEditsUndoAndRedo()
    {
        // A fixed seed repeats the same steps on each run, so a failure can be reproduced.
        QRandomGenerator random(20261222);
        ChecklistDocument document;
        loadSample(document);
        DocumentHistory history(document);
        // One description for each index of the stack, with the loaded document at 0. The loaded
        // document is clean, so the saved index starts at 0 too.
        QStringList states{describe(document)};
        int index = 0;
        int clean = 0;
        // Gives 1 to count, as collection positions start at 1. The count must be at least 1,
        // which is why the item cases below first check that there are items.
        auto pick = [&](int count) { return 1 + static_cast<int>(random.bounded(count)); };
        for (int step = 0; step < 3000; ++step) {
            const Checklists& checklists = document.checklists();
            const int c = pick(checklists.Count());
            const int items = checklists.Item(c).itemCount();
            std::unique_ptr<QUndoCommand> command;
            switch (random.bounded(12)) {
            case 0:
            case 1:
                history.stack().undo();
                // An undo at the start or a redo at the end does nothing, so the mirror's index
                // stops at its ends instead of leaving the list.
                index = std::max(0, index - 1);
                break;
            case 2:
                history.stack().redo();
                index = std::min(static_cast<int>(states.size()) - 1, index + 1);
                break;
            case 3:
                history.markSaved();
                clean = index;
                break;
            case 4:
                command = AddCheckItem::create(document, Position(c),
                                               {QStringLiteral("C%1").arg(step), "R", "", "",
                                                random.bounded(2) ? CheckitemKind::Link : CheckitemKind::CR});
                break;
            case 5:
                if (items)
                    command = RemoveCheckItem::create(document, Position(c), Position(pick(items)));
                break;
            case 6:
                if (items)
                    command = MoveCheckItem::create(document, Position(c), Position(pick(items)),
                                                    Position(pick(items)));
                break;
            case 7:
                // The link gets the name of an existing checklist, so later renames have links to
                // carry along and later removals meet checklists that are still linked to.
                if (items)
                    command = EditCheckItem::create(document, Position(c), Position(pick(items)),
                                                    {checklists.Item(pick(checklists.Count())).key,
                                                     "COMPLETE", "", "", CheckitemKind::Link});
                break;
            case 8:
                command = AddChecklist::create(document, {QStringLiteral("L%1").arg(step), "", false});
                break;
            case 9:
                // Keeps the last checklist, because every step begins by picking one.
                if (checklists.Count() > 1)
                    command = RemoveChecklist::create(document, Position(c));
                break;
            case 10:
                // Adding a letter to a name that is in use, for example "Climb" to "Climbx", can
                // produce the same new name twice, so duplicate names get tested as well.
                command = EditChecklist::create(
                    document, Position(c),
                    {checklists.Item(pick(checklists.Count())).key + u'x', "", random.bounded(2) == 1});
                break;
            default: {
                QList<int> order = document.displayOrder();
                std::shuffle(order.begin(), order.end(), random);
                command = OrganizeChecklists::create(document, order);
            }
            }
            // Null is an ordinary result here: a move between items that are not neighbours, the
            // removal of a linked checklist or a shuffle that gives the old order. The mirror then
            // stays as it is, like the stack.
            if (command) {
                history.push(std::move(command));
                // A new step discards what could have been redone. With four states and index 1,
                // the index becomes 2, the list is cut to states 0 and 1, and the new description
                // is added as state 2.
                states.resize(++index);
                states.append(describe(document));
                // If the saved index was among those discarded, no index is clean until the next
                // save. With 3 saved and the new step at 2, the mark becomes -1, which no index
                // equals.
                if (clean >= index)
                    clean = -1;
            }
            QCOMPARE(history.stack().index(), index);
            QCOMPARE(describe(document), states[index]);
            // Checked after every step, so the first step that goes wrong is the one that fails,
            // not a later one that builds on it.
            QCOMPARE(document.dirty(), index != clean);
            QCOMPARE(brokenRule(document), QString());
        }
        // Goes back through every step still on the stack, which also shows that none was dropped
        // to limit its length.
        while (history.stack().canUndo())
            history.stack().undo();
        QCOMPARE(describe(document), states.front());
    }
};

QTEST_GUILESS_MAIN(TestHistory)
#include "tst_history.moc"
