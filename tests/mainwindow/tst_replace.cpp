/*
 * Exercises Replace and Replace All through the real Find window, the matching of single texts on
 * its own, and the copying of a checklist between two windows. Most tests open the document made
 * by sample, press Ctrl+H through replaceByKeys, tick boxes with choose and compare the result as
 * one string from shown. That string starts out as untouched, so a change to sample must be made
 * there as well, and in the expected strings and counts of the data rows. Undo is checked through
 * the history's stack and the menu actions.
 */
#include "document/ChecklistDocument.h"
#include "document/DocumentHistory.h"
#include "document/DocumentReplace.h"
#include "mainwindow/CheckWindow.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/FindWindow.h"
#include "mainwindow/RowList.h"
#include "support/Controls.h"
#include "support/Documents.h"
#include "support/Editor.h"
#include "xmlfile/ChecklistWriter.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QUndoStack>

namespace {

// Shown in this order:
//   "Preflight": Flaps/UP, Lights/ON, link to "Climb", pause STOP UNTIL/"Tower clears"
//   "Takeoff":   Trim/SET with sound "trim.wav"
//   "Climb":     Climb power/SET, sound "climb.wav"
std::unique_ptr<Checklists> sample()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Cessna");
    addChecklist(*document, QStringLiteral("Preflight"),
                 {{CheckitemKind::CR, "Flaps", "UP"},
                  {CheckitemKind::CR, "Lights", "ON"},
                  {CheckitemKind::Link, "Climb", "COMPLETE"},
                  {CheckitemKind::Pause, "STOP UNTIL", "Tower clears"}});
    addChecklist(*document, QStringLiteral("Takeoff"), {{CheckitemKind::CR, "Trim", "SET"}});
    // Item counts from 1: this is the first item of the second checklist, Trim in "Takeoff".
    document->Item(2).items->Item(1).sound = QStringLiteral("trim.wav");
    addChecklist(*document, QStringLiteral("Climb"), {{CheckitemKind::CR, "Climb power", "SET"}});
    // Here the sound belongs to the checklist itself, not to an item, so the sample holds one of
    // each kind.
    document->Item(3).sound = QStringLiteral("climb.wav");
    return document;
}

// Ctrl+H in the main window, with the texts to find and to put in their place.
FindWindow& replaceByKeys(Editor& editor, const QString& find, const QString& with)
{
    // Key presses and shortcuts depend on the active window, and activation takes effect later,
    // which is why it is waited for.
    editor.form.activateWindow();
    // A tool window passes for active while its main window is: wait for the very window.
    if (!QTest::qWaitFor([&] { return QApplication::activeWindow() == &editor.form; }))
        qFatal("the main window did not become active");
    QTest::keyClick(editor.form.view().Challenges(), Qt::Key_H, Qt::ControlModifier);
    FindWindow* window = editor.findWindow();
    // qFatal and not QVERIFY: that macro returns without a value, which a function returning a
    // reference cannot do. Ending the run also keeps a null window from being dereferenced below.
    if (!window || !window->isVisible() || !window->isReplacing())
        qFatal("Ctrl+H did not open the replace window");
    control<QLineEdit>(*window, "findText")->setText(find);
    control<QLineEdit>(*window, "replaceText")->setText(with);
    return *window;
}

QString status(const FindWindow& window)
{
    return control<QLabel>(window, "findStatus")->text();
}

// Every checklist in display order, "name{sound}: challenge|response|sound, ...".
QString shown(const Editor& editor)
{
    const Checklists& document = editor.form.document().checklists();
    QStringList checklists;
    for (const Checklist* checklist : document.inZorder()) {
        QStringList lines;
        // A checklist may have no item list at all; it then shows as its name and sound with
        // nothing after the colon.
        if (checklist->items)
            for (const Checkitem* item : std::as_const(*checklist->items).inZorder())
                lines.append(item->challenge + u'|' + item->response + u'|' + item->sound);
        checklists.append(checklist->key + u'{' + checklist->sound + QStringLiteral("}: ") +
                          lines.join(QStringLiteral(", ")));
    }
    return checklists.join(QStringLiteral("; "));
}

// The bytes a save would write, with a fixed date put in, so that two calls differ only if the
// document does, even when midnight falls between them. The result is dereferenced unchecked: use
// it for documents that can be written.
QByteArray fileBytes(const Editor& editor)
{
    const ChecklistDocument& document = editor.form.document();
    return *checklistFileBytes(document.checklists(), document.aircraft(), document.prologue(),
                               QDate(2027, 1, 5));
}

// Bits to be combined with "|". The data rows wrap a single one in int(), because a value's type
// must match its column and an enumerator by itself is not an int; Texts | MatchCase already is.
enum Option { MatchCase = 1, WholeWords = 2, Texts = 4, Names = 8, Sounds = 16 };

// Sets every one of the five boxes, on or off, so that a test does not depend on how the window
// starts out.
void choose(FindWindow& window, int options)
{
    control<QCheckBox>(window, "matchCase")->setChecked(options & MatchCase);
    control<QCheckBox>(window, "wholeWords")->setChecked(options & WholeWords);
    control<QCheckBox>(window, "replaceItemTexts")->setChecked(options & Texts);
    control<QCheckBox>(window, "replaceChecklistNames")->setChecked(options & Names);
    control<QCheckBox>(window, "searchSoundFiles")->setChecked(options & Sounds);
}

// What shown gives for a fresh sample. As the expected result of a replaceAll row it also says
// that no undo step may be made.
const QString untouched = "Preflight{}: Flaps|UP|, Lights|ON|, Climb|COMPLETE|, STOP UNTIL|Tower clears|; "
                          "Takeoff{}: Trim|SET|trim.wav; Climb{climb.wav}: Climb power|SET|";

} // namespace

class TestReplace : public QObject
{
    Q_OBJECT
private slots:
    // The clipboard outlives a test, so it is emptied lest Paste find what an earlier one had
    // copied.
    void init() { QGuiApplication::clipboard()->clear(); }

    // Replace All with each option, through the window; one step, undone to the very bytes a
    // save would have written before.
    void replaceAll_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("after");
        // The five are Flaps, Lights, "Tower clears" and SET twice. The S in "STOP UNTIL" stays,
        // because a pause's challenge is fixed.
        QTest::newRow("texts, any case")
            << "s"
            << "z" << int(Texts) << "5 replacements made."
            << "Preflight{}: Flapz|UP|, Lightz|ON|, Climb|COMPLETE|, STOP UNTIL|Tower clearz|; "
               "Takeoff{}: Trim|zET|trim.wav; Climb{climb.wav}: Climb power|zET|";
        // With case matched just the two SETs are left; the small s of Flaps, Lights and clears no
        // longer counts.
        QTest::newRow("texts, match case") << "S"
                                           << "z" << (Texts | MatchCase) << "2 replacements made."
                                           << "Preflight{}: Flaps|UP|, Lights|ON|, Climb|COMPLETE|, STOP "
                                              "UNTIL|Tower clears|; Takeoff{}: Trim|zET|trim.wav; "
                                              "Climb{climb.wav}: Climb power|zET|";
        // "Climb power" alone changes. The checklist "Climb" keeps its name because Names is off,
        // and the link keeps its text because it has to match that name.
        QTest::newRow("texts, whole words") << "climb"
                                            << "Cruise" << (Texts | WholeWords) << "1 replacement made."
                                            << "Preflight{}: Flaps|UP|, Lights|ON|, Climb|COMPLETE|, STOP "
                                               "UNTIL|Tower clears|; Takeoff{}: Trim|SET|trim.wav; "
                                               "Climb{climb.wav}: Cruise power|SET|";
        // "Tow" does occur, in "Tower", but not as a whole word.
        QTest::newRow("whole words, none")
            << "Tow"
            << "T" << (Texts | WholeWords) << "\"Tow\" is not in the document." << untouched;
        // Tower, Trim and SET twice make four. The T's in "STOP UNTIL" and in the link's COMPLETE
        // are passed by.
        QTest::newRow("fixed texts stay") << "T"
                                          << "X" << (Texts | MatchCase) << "4 replacements made."
                                          << "Preflight{}: Flaps|UP|, Lights|ON|, Climb|COMPLETE|, STOP "
                                             "UNTIL|Xower clears|; Takeoff{}: Xrim|SEX|trim.wav; "
                                             "Climb{climb.wav}: Climb power|SEX|";
        // The link in "Preflight" is rewritten along with the name but not counted, hence one
        // replacement. "Climb power" stays, as Texts is off.
        QTest::newRow("names, their links follow")
            << "Climb"
            << "Ascent" << (Names | MatchCase) << "1 replacement made."
            << "Preflight{}: Flaps|UP|, Lights|ON|, Ascent|COMPLETE|, STOP UNTIL|Tower clears|; "
               "Takeoff{}: Trim|SET|trim.wav; Ascent{climb.wav}: Climb power|SET|";
        // One sound of an item and one of a checklist: the same option covers both.
        QTest::newRow("sound files")
            << ".wav"
            << ".ogg" << int(Sounds) << "2 replacements made."
            << "Preflight{}: Flaps|UP|, Lights|ON|, Climb|COMPLETE|, STOP UNTIL|Tower "
               "clears|; Takeoff{}: Trim|SET|trim.ogg; Climb{climb.ogg}: Climb power|SET|";
    }
    void replaceAll()
    {
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(int, options);
        QFETCH(QString, status);
        QFETCH(QString, after);
        Editor editor(sample());
        // Makes sure that the sample and the string describing it still agree before anything is
        // built on them.
        QCOMPARE(shown(editor), untouched);
        // Taken before the replacement, to be compared with the bytes after Undo.
        const QByteArray saved = fileBytes(editor);
        FindWindow& window = replaceByKeys(editor, find, with);
        choose(window, options);
        control<QPushButton>(window, "replaceAll")->click();
        QCOMPARE(shown(editor), after);
        // The "::" is needed because the fetched column called status hides the helper function of
        // that name.
        QCOMPARE(::status(window), status);
        QUndoStack& stack = editor.context().history().stack();
        // A search without a hit must not leave an empty step on the undo stack.
        if (after == untouched) {
            QCOMPARE(stack.count(), 0);
            return;
        }
        // However many texts were changed, they make a single step, so one Undo takes them all
        // back.
        QCOMPARE(stack.count(), 1);
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo Replace All"));
        editor.action("mnuUndo")->trigger();
        QCOMPARE(shown(editor), untouched);
        // Stricter than the line above: the bytes also cover what shown leaves out, such as the
        // prologue.
        QCOMPARE(fileBytes(editor), saved);
        editor.action("mnuRedo")->trigger();
        QCOMPARE(shown(editor), after);
    }

    // Matches of one text: units that fold to the ASCII letter sought count in any case only.
    void replaceMatchesInOneText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("find");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWords");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("count");
        QTest::newRow("any case") << "Set, set, SET"
                                  << "sEt" << false << false << "X, X, X" << 3;
        // U+017F, the long s, is outside ASCII but folds to "s", so a search that compared just
        // "s" and "S" would miss it.
        QTest::newRow("long s folds to s")
            << QStringLiteral("\u017Fet") << "SET" << false << false << "X" << 1;
        // U+212A, the kelvin sign, folds to "k". It stands second here, so folding must work past
        // the first character of a match too.
        QTest::newRow("kelvin sign folds to k")
            << QStringLiteral("o\u212Ay") << "OK" << false << false << "Xy" << 1;
        // With case matched the long s is a different character from "s": no match, and the text
        // comes back as it was.
        QTest::newRow("long s, match case")
            << QStringLiteral("\u017Fet") << "set" << true << false << QStringLiteral("\u017Fet") << 0;
        QTest::newRow("match case") << "Set set"
                                    << "set" << true << false << "Set X" << 1;
        // The match is the last character, so a search that stops one position early would miss
        // it.
        QTest::newRow("at the very end") << "ab"
                                         << "B" << false << false << "aX" << 1;
        // The text is shorter than what is sought, so there is no position at which a match could
        // start.
        QTest::newRow("shorter than sought") << "a"
                                             << "ab" << false << false << "a" << 0;
        // A digit has no second case, yet the letter after it still matches either way: "1a" and
        // "1A" count, "2a" does not.
        QTest::newRow("digit first") << "1a 2a 1A"
                                     << "1a" << false << false << "X 2a X" << 2;
        // "set" in "sets" is refused because a letter follows it; the search must then go on and
        // find the word at position 5.
        QTest::newRow("whole words after a part") << "sets set"
                                                  << "set" << false << true << "sets X" << 1;
        // Starts with a letter outside ASCII: the capital and the small form both match, which
        // makes two.
        QTest::newRow("not ASCII first")
            << QStringLiteral("\u00C9t\u00E9") << QStringLiteral("\u00E9") << false << false << "XtX" << 2;
    }
    void replaceMatchesInOneText()
    {
        QFETCH(QString, text);
        QFETCH(QString, find);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWords);
        QFETCH(QString, after);
        QFETCH(int, count);
        ReplaceOptions options;
        options.cs = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
        options.wholeWords = wholeWords;
        // Starts at a count no call can give, so that an expected 0 shows that replaceMatches
        // really set it.
        int made = -1;
        QCOMPARE(replaceMatches(text, find, QStringLiteral("X"), options, made), after);
        QCOMPARE(made, count);
    }

    // The lists hear of the rows Replace All changes, and of their undo, once, as one range.
    void replaceAllTellsTheListsOnce()
    {
        Editor editor(sample());
        ChecklistView& view = editor.form.view();
        // Entry 0 of the chooser is "(new)", so entry 1 is the first checklist, "Preflight".
        view.selectChecklistEntry(ChooserEntry(1));
        QCOMPARE(view.currentChecklistName(), QStringLiteral("Preflight"));
        QAbstractItemModel* rows = control<RowList>(editor.form, "Challenges")->model();
        // Attached after the checklist is chosen, so that the signals of filling the list are not
        // counted.
        QSignalSpy changed(rows, &QAbstractItemModel::dataChanged);
        FindWindow& window = replaceByKeys(editor, "s", "z");
        choose(window, Texts);
        control<QPushButton>(window, "replaceAll")->click();
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed[0][0].toModelIndex().row(), 0);
        // Rows 0, 1 and 3 change (Flaps, Lights, Tower clears). Row 2, the link, does not, but
        // lies within the one range from 0 to 3.
        QCOMPARE(changed[0][1].toModelIndex().row(), 3);
        // The rows checked next are those of "Preflight", so it is put on show again before Undo.
        view.selectChecklistEntry(ChooserEntry(1));
        editor.action("mnuUndo")->trigger();
        QCOMPARE(changed.count(), 2);
        QCOMPARE(changed[1][0].toModelIndex().row(), 0);
        QCOMPARE(changed[1][1].toModelIndex().row(), 3);
        QCOMPARE(rows->index(0, 0).data().toString(), QStringLiteral("Flaps"));
    }

    // Replace changes the match on show, then shows the next; the first press only finds.
    void replaceGoesFromMatchToMatch()
    {
        Editor editor(sample());
        FindWindow& window = replaceByKeys(editor, QStringLiteral("SET"), QStringLiteral("CHECK"));
        choose(window, Texts);
        auto* replace = control<QPushButton>(window, "replaceOne");
        // Nothing has been found yet, so this press changes nothing and goes to the first SET, in
        // "Takeoff".
        replace->click();
        QCOMPARE(::status(window), QStringLiteral("Found in line 1 of \"Takeoff\"."));
        QCOMPARE(shown(editor), untouched);
        // Replaces the SET on show in "Takeoff" and moves on to the next, in "Climb", which must
        // still be unchanged below.
        replace->click();
        QCOMPARE(::status(window), QStringLiteral("1 replacement made. Found in line 1 of \"Climb\"."));
        QCOMPARE(editor.itemsOf(QStringLiteral("Takeoff")), QStringList{"Trim|CHECK"});
        QCOMPARE(editor.itemsOf(QStringLiteral("Climb")), QStringList{"Climb power|SET"});
        QCOMPARE(editor.action("mnuUndo")->text(), QStringLiteral("&Undo Replace"));
        // Replaces the last SET. The search after it finds none, and the status tells both in one
        // line.
        replace->click();
        QCOMPARE(editor.itemsOf(QStringLiteral("Climb")), QStringList{"Climb power|CHECK"});
        QCOMPARE(::status(window), QStringLiteral("1 replacement made. \"SET\" is not in the document."));
        // Three presses but two changes, and so two steps: each Replace can be undone by itself.
        QCOMPARE(editor.context().history().stack().count(), 2);
    }

    // While replacing, the search passes by what Replace never changes: a link's challenge and
    // response, a pause's challenge.
    void replaceFindsOnlyWhatItCanChange_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("status");
        QTest::newRow("a link's response") << "COMPLETE"
                                           << "\"COMPLETE\" is not in the document.";
        QTest::newRow("a pause's challenge") << "UNTIL"
                                             << "\"UNTIL\" is not in the document.";
        QTest::newRow("a pause's response") << "clears"
                                            << "Found in line 4 of \"Preflight\".";
        QTest::newRow("a link's challenge, passed by") << "Climb"
                                                       << "Found in line 1 of \"Climb\".";
    }
    void replaceFindsOnlyWhatItCanChange()
    {
        QFETCH(QString, find);
        QFETCH(QString, status);
        Editor editor(sample());
        FindWindow& window = replaceByKeys(editor, find, QStringLiteral("x"));
        choose(window, Texts);
        control<QPushButton>(window, "replaceOne")->click();
        QCOMPARE(::status(window), status);
        // The first press merely finds, so the document must be as it was even where there is a
        // hit.
        QCOMPARE(shown(editor), untouched);
        // Find alone still finds them.
        editor.action("mnuFind")->trigger();
        // The sought text is still in the window, which Find and Replace share. The check below
        // looks just at the start of the status, as the place of the hit differs from row to row.
        control<QPushButton>(window, "findNext")->click();
        QVERIFY2(::status(window).startsWith(QStringLiteral("Found in line ")), qPrintable(::status(window)));
    }

    // A name left empty or taken, or a text too long for a file: a message, and nothing changes.
    void replaceAllRefused_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("with");
        QTest::addColumn<int>("options");
        QTest::addColumn<QString>("message");
        // Replacing the whole of "Takeoff" with nothing would leave the checklist without a name.
        QTest::newRow("empty name") << "Takeoff"
                                    << "" << int(Names)
                                    << "Nothing was replaced: checklist \"Takeoff\" would have no name.";
        // Names have to stay distinct, because a link refers to its checklist by name.
        QTest::newRow("taken name")
            << "Takeoff"
            << "Climb" << int(Names)
            << "Nothing was replaced: checklist \"Takeoff\" would be named \"Climb\", "
               "the name of another checklist.";
    }
    void replaceAllRefused()
    {
        QFETCH(QString, find);
        QFETCH(QString, with);
        QFETCH(int, options);
        QFETCH(QString, message);
        Editor editor(sample());
        FindWindow& window = replaceByKeys(editor, find, with);
        choose(window, options);
        // Has to be queued before the click: the message is modal, so click does not return until
        // it has been answered.
        editor.responder.expectMessage(message, QStringLiteral("Replace All"), QMessageBox::Critical,
                                       QMessageBox::Ok, QMessageBox::Ok);
        control<QPushButton>(window, "replaceAll")->click();
        QCOMPARE(editor.responder.pending(), 0);
        // Refusal is all or nothing: no text changed, no undo step made, and the status repeats
        // the message.
        QCOMPARE(shown(editor), untouched);
        QCOMPARE(editor.context().history().stack().count(), 0);
        QCOMPARE(::status(window), message);
    }

    // Find's window keeps its own look; Replace adds its part and Find takes it away again.
    void findAndReplaceShareTheWindow()
    {
        // The reference window is used on both sides of the switch, so this also relies on Find
        // reusing the very window that Replace had opened.
        Editor editor(sample());
        FindWindow& window = replaceByKeys(editor, QStringLiteral("a"), QStringLiteral("b"));
        QCOMPARE(window.windowTitle(), QStringLiteral("Replace"));
        QVERIFY(control<QPushButton>(window, "replaceAll")->isVisible());
        // The aircraft's name can be searched but not replaced here, so its box is hidden while
        // replacing.
        QVERIFY(!control<QCheckBox>(window, "searchAircraft")->isVisible());
        editor.action("mnuFind")->trigger();
        QCOMPARE(window.windowTitle(), QStringLiteral("Find"));
        QVERIFY(!control<QPushButton>(window, "replaceAll")->isVisible());
        QVERIFY(control<QCheckBox>(window, "searchAircraft")->isVisible());
    }

    // Copy Checklist, then Paste in another window: the checklist whole, after the others,
    // under a free name, its link to a checklist the target lacks kept.
    void copyChecklistIntoAnotherWindow_data()
    {
        QTest::addColumn<QString>("targetName");
        QTest::addColumn<QString>("pastedName");
        QTest::newRow("name free") << "Landing"
                                   << "Preflight";
        QTest::newRow("name taken") << "Preflight"
                                    << "Preflight (2)";
    }
    void copyChecklistIntoAnotherWindow()
    {
        QFETCH(QString, targetName);
        QFETCH(QString, pastedName);
        Editor source(sample());
        // Copy Checklist works on the checklist on show, so "Preflight" is chosen first; it has a
        // plain item, a link and a pause to carry over.
        source.form.view().selectChecklistEntry(ChooserEntry(1));
        QVERIFY(source.action("mnuCopyChecklist")->isEnabled());
        source.action("mnuCopyChecklist")->trigger();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        // The clipboard also holds the checklist as text in the L:, C:, R: line format. Just the
        // beginning is compared.
        QVERIFY(data->text().startsWith(QStringLiteral("L:Preflight\r\nC:Flaps\r\nR:UP\r\nC:Lights\r\n")));

        auto document = std::make_unique<Checklists>();
        document->aircraft = QStringLiteral("Piper");
        addChecklist(*document, targetName, {{CheckitemKind::CR, "Fuel", "ON"}});
        // The editor takes ownership; document is null from here on.
        Editor target(std::move(document));
        QVERIFY(target.action("mnuPaste")->isEnabled());
        target.action("mnuPaste")->trigger();
        // The pasted checklist comes last. Where the target already has a "Preflight", the new one
        // is called "Preflight (2)" and the old one keeps its name.
        QCOMPARE(target.comboEntries(), QStringList({"(new)", targetName, pastedName}));
        QCOMPARE(target.form.view().currentChecklistName(), pastedName);
        // The list shows a link's challenge as <link="Climb">, so this tells a kept link from a
        // plain item called Climb.
        QCOMPARE(target.challenges(), QStringList({"Flaps", "Lights", "<link=\"Climb\">", "STOP UNTIL"}));
        QCOMPARE(target.responses(), QStringList({"UP", "ON", "COMPLETE", "Tower clears"}));
        // The link to a checklist this document lacks is kept, and Check Checklists lists it.
        ProblemModel problems;
        problems.check(target.form.document());
        QStringList listed;
        for (int row = 0; row < problems.rowCount(); ++row)
            listed.append(problems.index(row, ProblemModel::ProblemColumn).data().toString());
        // Looks for this one message among the listed problems, so others found in the document
        // don't matter.
        QVERIFY2(listed.contains(QStringLiteral("Links to \"Climb\", but no checklist has that name.")),
                 qPrintable(listed.join(u'|')));
        QCOMPARE(target.action("mnuUndo")->text(), QStringLiteral("&Undo Paste Checklist"));
        // Pasting is one step, however many items came with the checklist: a single Undo removes
        // it whole.
        target.action("mnuUndo")->trigger();
        QCOMPARE(target.comboEntries(), QStringList({"(new)", targetName}));
    }
};

QTEST_MAIN(TestReplace)
#include "tst_replace.moc"
