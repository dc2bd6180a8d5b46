/*
 * Runs the checklist view inside a real MainForm and checks that its two lists, the notes label
 * and the command buttons agree after clicks, keys, scrolling, edits and changes of checklist. A
 * Fixture shows the form and then loads a document, which selects the first checklist and its
 * first row. Tests act through widgets, through the view's own methods or through the document,
 * and read the result back from both lists. Chooser entries and document items count from 1,
 * display rows from 0, and -1 stands for none. Dialogs are answered by a scripted responder set up
 * before the click that opens them.
 */
#include "editing/frmNewItem.h"
#include "mainwindow/ChecklistItemModel.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/RowList.h"
#include "support/Controls.h"
#include "support/Documents.h"
#include "support/Lists.h"
#include "support/ScriptedResponder.h"
#include "ui/Twips.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <map>

namespace {

// Challenge, response and notes of item i are all the number i. Shown in the order of adding, row
// 20 has the text 20 and the key CI20, so an expected row number also gives the expected text and
// key.
std::vector<ItemSpec> numberedItems(int count)
{
    std::vector<ItemSpec> items;
    items.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i) {
        const QString text = QString::number(i);
        items.push_back({CheckitemKind::CR, text, text, text});
    }
    return items;
}

// Shows the form first and loads the document afterwards, so the tests see the lists refilled in a
// window that is already visible. The shortcuts find buttons and actions by object name and return
// null for a name the form does not have.
class Fixture
{
public:
    explicit Fixture(std::unique_ptr<Checklists> document) : form(&responder)
    {
        form.show();
        form.document().reset(std::move(document), {}, false);
    }
    ChecklistView& view() { return form.view(); }
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(QLatin1String(name)); }
    QAction* action(const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }

    // Both lists on the same selected row and the same top row.
    void verifyInStep()
    {
        // A comparison that fails here leaves this helper and marks the test as failed, but the
        // calling test goes on with its next line.
        QCOMPARE(currentRow(view().Responses()), currentRow(view().Challenges()));
        QCOMPARE(view().Responses()->verticalScrollBar()->value(),
                 view().Challenges()->verticalScrollBar()->value());
    }

    // Declared before the form because the form is constructed with its address; members are
    // destroyed in reverse, so the responder also outlives the form.
    ScriptedResponder responder;
    MainForm form;
};

// The chooser lists Before Takeoff as entry 1, Takeoff as 2 and Empty as 3. In the first one the
// line break is added first and gets CI0 but row 4, while Flaps gets CI4 and row 0. Each kind of
// item appears once there, with notes that tell the rows apart.
std::unique_ptr<Checklists> kindsDocument()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Test");
    // Added in reverse, so collection order and display order differ.
    addChecklist(*document, QStringLiteral("Before Takeoff"),
                 {{CheckitemKind::Break, "Engine Failure", "", "break notes"},
                  {CheckitemKind::Query, "Aircraft Is Powered", "Engine Failure", "query notes"},
                  {CheckitemKind::Pause, "STOP UNTIL", "Transition Level/FL180", "pause notes"},
                  {CheckitemKind::Link, "Takeoff", "COMPLETE", "link notes"},
                  {CheckitemKind::CR, "Flaps", "UP", "flaps\r\nnotes"}},
                 {4, 3, 2, 1, 0});
    addChecklist(*document, QStringLiteral("Takeoff"), {{CheckitemKind::CR, "Throttle", "FULL", ""}});
    addChecklist(*document, QStringLiteral("Empty"), {});
    return document;
}

// A dark desktop palette: light text on dark windows, and title-bar text as light as the text.
QPalette darkPalette()
{
    // The two-colour constructor takes button and window colour and derives the remaining roles;
    // the lines below then override those that matter for text, input background and selection.
    QPalette dark(QColor(0x31, 0x36, 0x3b), QColor(0x31, 0x36, 0x3b));
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText,
                            QPalette::HighlightedText})
        dark.setColor(role, QColor(0xfc, 0xfc, 0xfc));
    dark.setColor(QPalette::Base, QColor(0x23, 0x26, 0x29));
    dark.setColor(QPalette::Highlight, QColor(0x3d, 0xae, 0xe9));
    return dark;
}

// Title-bar text darker than the windows, as some high-contrast themes have it.
QPalette inversePalette()
{
    QPalette inverse{QColor(Qt::white), QColor(Qt::black)};
    inverse.setColor(QPalette::WindowText, Qt::white);
    inverse.setColor(QPalette::HighlightedText, Qt::black);
    inverse.setColor(QPalette::Highlight, Qt::yellow);
    return inverse;
}

// Relative luminance as the web accessibility guidelines define it: each channel is made linear,
// then weighted by how bright the eye sees it. Black gives 0 and white gives 1.
double luminance(const QColor& colour)
{
    const auto linear = [](double c) {
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// The order of the arguments does not matter, as the lighter colour is always the numerator. Equal
// colours give 1; black and white give (1 + 0.05) / (0 + 0.05) = 21, the highest ratio there is.
double contrast(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colours a label is drawn in, read from its pixels inside the frame: the commonest one and
// the one that stands out most from it.
std::pair<QColor, QColor> drawnColours(QLabel* label)
{
    const QImage image = label->grab().toImage();
    // Leaves out the frame and one more pixel on each side, so that frame colours are not counted.
    // The label has to be larger than twice this inset, or there would be no pixel to choose from.
    const int inset = label->frameWidth() + 1;
    std::map<QRgb, int> counts;
    for (int y = inset; y < image.height() - inset; ++y)
        for (int x = inset; x < image.width() - inset; ++x)
            ++counts[image.pixel(x, y)];
    // Text covers less of the label than the ground it stands on, so the most frequent colour is
    // taken as the background.
    const QColor background(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                return a.second < b.second;
                            })->first);
    // Starts at a contrast of 1 against itself. Smoothed edges of the letters are blends of both
    // colours and lose to the pixels drawn in the full text colour. If no text is drawn, both
    // returned colours are the same.
    QColor text = background;
    for (const auto& [rgb, count] : counts)
        if (contrast(QColor(rgb), background) > contrast(text, background))
            text = QColor(rgb);
    return {background, text};
}

// Asks for the names the way a screen reader does, child by child. The placeholder texts turn a
// missing interface into a readable mismatch in the comparison instead of a null access.
QStringList accessibleNames(RowList* list)
{
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
    if (!accessible)
        return {QStringLiteral("<no accessible interface>")};
    QStringList names;
    for (int row = 0; row < accessible->childCount(); ++row) {
        QAccessibleInterface* cell = accessible->child(row);
        names.append(cell ? cell->text(QAccessible::Name) : QStringLiteral("<no child>"));
    }
    return names;
}

} // namespace

// Each test builds a Fixture of its own, so no selection or scroll position carries over. The
// application palette is shared by the whole process, and the test that changes it puts it back.
class TestChecklistView : public QObject
{
    Q_OBJECT
private slots:
    void showsItemsInDisplayOrder()
    {
        Fixture f(kindsDocument());
        QCOMPARE(f.view().currentChecklistName(), QStringLiteral("Before Takeoff"));
        QCOMPARE(rows(f.view().Challenges()), QStringList({"Flaps", "<link=\"Takeoff\">", "STOP UNTIL",
                                                           "Aircraft Is Powered", "Engine Failure"}));
        QCOMPARE(rows(f.view().Responses()),
                 QStringList({"UP", "COMPLETE", "Transition Level/FL180", "Engine Failure", ""}));
        // The keys run backwards against the rows, which shows that the view follows the display
        // order and not the order of adding.
        QCOMPARE(itemKeys(f.view()), QStringList({"CI4", "CI3", "CI2", "CI1", "CI0"}));
        QCOMPARE(f.view().selectedRow(), DisplayRow(0));
        f.verifyInStep();
        QCOMPARE(f.view().Notes()->text(), QStringLiteral("flaps\r\nnotes"));
    }

    void choosingAChecklistRefillsTheLists()
    {
        Fixture f(kindsDocument());
        // Moves off the first row beforehand, so that row 0 after the switch is a fresh selection
        // and not a leftover.
        setCurrentRow(f.view().Challenges(), 3);
        f.view().selectChecklistEntry(ChooserEntry(2));
        QCOMPARE(rows(f.view().Challenges()), QStringList({"Throttle"}));
        QCOMPARE(rows(f.view().Responses()), QStringList({"FULL"}));
        QCOMPARE(f.view().selectedRow(), DisplayRow(0));
        f.verifyInStep();

        f.view().selectChecklistEntry(ChooserEntry(3));
        QCOMPARE(rowCount(f.view().Challenges()), 0);
        QCOMPARE(rowCount(f.view().Responses()), 0);
        QVERIFY(itemKeys(f.view()).isEmpty());
        // A chosen checklist without items can still take a new one, so Add stays enabled while
        // the commands that need a selected row do not.
        QVERIFY(f.button("add")->isEnabled());
        for (const char* name : {"remove", "modify", "moveUp", "moveDown"})
            QVERIFY2(!f.button(name)->isEnabled(), name);
        // With no row selected the notes keep what they showed.
        QCOMPARE(f.view().Notes()->text(), QString());
    }

    void clickingOneListSelectsTheSameRowInTheOther_data()
    {
        QTest::addColumn<bool>("inResponses");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("notes");
        QTest::newRow("challenges") << false << 2 << "pause notes";
        QTest::newRow("responses") << true << 3 << "query notes";
        QTest::newRow("responses, last row") << true << 4 << "break notes";
    }
    void clickingOneListSelectsTheSameRowInTheOther()
    {
        QFETCH(bool, inResponses);
        QFETCH(int, row);
        QFETCH(QString, notes);
        Fixture f(kindsDocument());
        RowList* list = inResponses ? f.view().Responses() : f.view().Challenges();
        // Item views receive mouse events on their viewport, and the rectangle of a row is in
        // viewport coordinates too.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowRect(list, row).center());
        QCOMPARE(f.view().selectedRow(), DisplayRow(row));
        f.verifyInStep();
        QCOMPARE(selectedKey(f.view()), itemKeys(f.view()).at(row));
        QCOMPARE(f.view().Notes()->text(), notes);
    }

    // A click that picks no row leaves the selection of both lists as it was, so the commands
    // keep acting on the row both lists show.
    void clickThatPicksNoRowKeepsTheSelection_data()
    {
        QTest::addColumn<bool>("inResponses");
        QTest::addColumn<bool>("onSelectedRow");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("challenges, below the last row") << false << false << Qt::KeyboardModifiers();
        QTest::newRow("responses, below the last row") << true << false << Qt::KeyboardModifiers();
        QTest::newRow("challenges, ctrl below the last row")
            << false << false << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("challenges, ctrl on the selected row")
            << false << true << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("responses, ctrl on the selected row")
            << true << true << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void clickThatPicksNoRowKeepsTheSelection()
    {
        QFETCH(bool, inResponses);
        QFETCH(bool, onSelectedRow);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Fixture f(kindsDocument());
        // A row in the middle differs from the initial row 0 and has neighbours on both sides, so
        // each of the five buttons is expected to stay enabled.
        f.view().selectRow(DisplayRow(2));
        RowList* list = inResponses ? f.view().Responses() : f.view().Challenges();
        const QRect last = rowRect(list, rowCount(list) - 1);
        // The click below needs free space under the last row. Five rows in a page of sixteen
        // leave plenty; this check fails plainly if the layout ever stops doing so.
        QVERIFY(last.bottom() + 20 < list->viewport()->height());
        const QPoint at =
            onSelectedRow ? rowRect(list, 2).center() : QPoint(last.center().x(), last.bottom() + 20);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, at);

        // Current row and selected rows are separate things in Qt: a ctrl click could clear the
        // selection and leave the current row alone. Both are therefore checked, in both lists.
        for (RowList* shown : {f.view().Challenges(), f.view().Responses()}) {
            QCOMPARE(currentRow(shown), 2);
            QCOMPARE(selectedRows(shown), QList<int>({2}));
        }
        QCOMPARE(f.view().selectedRow(), DisplayRow(2));
        f.verifyInStep();
        QCOMPARE(f.view().Notes()->text(), QStringLiteral("pause notes"));
        for (const char* name : {"add", "remove", "modify", "moveUp", "moveDown"})
            QVERIFY2(f.button(name)->isEnabled(), name);
    }

    void refreshControls_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("enabled");
        // entry: combo box entry to choose (-1 none); row: row to select (-1 none).
        QTest::newRow("first of five") << 1 << 0 << "add remove modify moveDown";
        QTest::newRow("middle of five") << 1 << 2 << "add remove modify moveUp moveDown";
        QTest::newRow("last of five") << 1 << 4 << "add remove modify moveUp";
        QTest::newRow("only item") << 2 << 0 << "add remove modify";
        QTest::newRow("empty checklist") << 3 << -1 << "add";
        // An empty text means that none of the five buttons may be enabled.
        QTest::newRow("no checklist chosen") << -1 << -1 << "";
    }
    void refreshControls()
    {
        QFETCH(int, entry);
        QFETCH(int, row);
        QFETCH(QString, enabled);
        Fixture f(kindsDocument());
        f.view().selectChecklistEntry(ChooserEntry(entry));
        if (row >= 0)
            f.view().selectRow(DisplayRow(row));
        // Skipping empty parts turns the empty text into an empty list; otherwise it would split
        // into one empty name.
        const QStringList expected = enabled.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const char* name : {"add", "remove", "modify", "moveUp", "moveDown"})
            QCOMPARE(f.button(name)->isEnabled(), expected.contains(QLatin1String(name)));
        // Renaming and removing a checklist need a chosen checklist but no selected row, the same
        // condition as for Add, so the Add entry serves as their expectation.
        QCOMPARE(f.action("mnuRenameChecklist")->isEnabled(), expected.contains("add"));
        QCOMPARE(f.action("mnuRemove")->isEnabled(), expected.contains("add"));
        // Organize, Save and the notes toggle do not depend on the chooser or the selected row:
        // they stay enabled even with no checklist chosen.
        QVERIFY(f.action("mnuOrganize")->isEnabled());
        QVERIFY(f.action("mnuSave")->isEnabled());
        QVERIFY(f.button("VHNotes")->isEnabled());
    }

    void organizeNeedsOneChecklist_data()
    {
        QTest::addColumn<int>("checklists");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("none") << 0 << false;
        QTest::newRow("one") << 1 << true;
    }
    void organizeNeedsOneChecklist()
    {
        QFETCH(int, checklists);
        QFETCH(bool, enabled);
        auto document = std::make_unique<Checklists>();
        if (checklists)
            addChecklist(*document, QStringLiteral("Only"), {});
        Fixture f(std::move(document));
        QCOMPARE(f.action("mnuOrganize")->isEnabled(), enabled);
        // Loading a document chooses its first checklist by itself; without checklists the chooser
        // has no entry to stand on.
        QCOMPARE(f.view().currentChecklistEntry(), ChooserEntry(checklists ? 1 : -1));
        QCOMPARE(f.button("add")->isEnabled(), checklists > 0);
        QVERIFY(f.form.findChild<QMenu*>("mnuProject")->menuAction()->isEnabled());
    }

    void listsShowAPageOfSixteenRows()
    {
        auto document = std::make_unique<Checklists>();
        addChecklist(*document, QStringLiteral("Long"), numberedItems(40));
        Fixture f(std::move(document));
        QCOMPARE(f.view().pageRows(), 16);
        const RowList* list = f.view().Challenges();
        // The lowest pixel line of the viewport still belongs to row 15, so rows 0 to 15 fill the
        // page and no seventeenth row peeks in.
        QCOMPARE(list->indexAt(QPoint(5, list->viewport()->height() - 1)).row(), 15);
    }

    void scrollingKeepsTheSelectionInView_data()
    {
        QTest::addColumn<bool>("scrollResponses");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("expected");
        // With row 10 on top the page shows 10 to 25. Row 3 has left it upwards, so the selection
        // moves to the nearest row in view, 10.
        QTest::newRow("left upwards") << false << 3 << 10 << 10;
        // With row 5 on top the page shows 5 to 20. Row 30 lies below, so the selection moves to
        // the last row in view, 20.
        QTest::newRow("left downwards") << false << 30 << 5 << 20;
        QTest::newRow("still in view") << false << 12 << 5 << 12;
        // Scrolling with no selection picks the new top row.
        QTest::newRow("nothing selected") << false << -1 << 7 << 7;
        QTest::newRow("responses, left upwards") << true << 3 << 10 << 10;
        QTest::newRow("responses, left downwards") << true << 30 << 5 << 20;
    }
    void scrollingKeepsTheSelectionInView()
    {
        QFETCH(bool, scrollResponses);
        QFETCH(int, selected);
        QFETCH(int, top);
        QFETCH(int, expected);
        auto document = std::make_unique<Checklists>();
        addChecklist(*document, QStringLiteral("Long"), numberedItems(40));
        Fixture f(std::move(document));
        f.view().selectRow(DisplayRow(selected));
        // Starts with the selected row in view. Forty rows less a page of sixteen make 24 the
        // highest top row, so for row 30 the list starts at 24 and shows 24 to 39. In each case
        // this differs from the later top, so the scroll bar does move.
        setTopRow(f.view(), selected < 0 ? 0 : std::min(selected, 24));
        // Scrolling may itself select a row, as the case without a selection shows, so the
        // selection is cleared again once the top row is set.
        if (selected < 0) {
            f.view().selectRow(DisplayRow(-1));
            QCOMPARE(f.view().selectedRow(), DisplayRow(-1));
        }

        RowList* list = scrollResponses ? f.view().Responses() : f.view().Challenges();
        // The lists scroll by whole rows, so the scroll bar's value is the number of the top row.
        list->verticalScrollBar()->setValue(top);

        QCOMPARE(f.view().Challenges()->verticalScrollBar()->value(), top);
        QCOMPARE(f.view().selectedRow(), DisplayRow(expected));
        f.verifyInStep();
        QCOMPARE(selectedKey(f.view()), QStringLiteral("CI%1").arg(expected));
        QCOMPARE(f.view().Notes()->text(), QString::number(expected));
        QCOMPARE(f.button("moveUp")->isEnabled(), expected > 0);
    }

    // Remove selects the row that takes the removed one's place, which is in view already: the
    // lists stay where they were.
    void removeKeepsTheTopRow_data()
    {
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("selected");
        QTest::newRow("bottom row in view") << 0 << 15;
        // A page starting at row 10 ends at 10 + 15 = 25.
        QTest::newRow("bottom row in view, scrolled") << 10 << 25;
        QTest::newRow("top row in view") << 10 << 10;
        QTest::newRow("middle row") << 10 << 17;
    }
    void removeKeepsTheTopRow()
    {
        QFETCH(int, top);
        QFETCH(int, selected);
        auto document = std::make_unique<Checklists>();
        addChecklist(*document, QStringLiteral("Long"), numberedItems(40));
        Fixture f(std::move(document));
        f.view().selectRow(DisplayRow(selected));
        setTopRow(f.view(), top);
        QCOMPARE(f.view().topRow(), top);
        f.button("remove")->click();
        // Views put off part of their layout and scrolling to the event loop. Letting it run first
        // means that a late jump of the lists would show in the checks.
        QCoreApplication::processEvents();
        QCOMPARE(f.view().topRow(), top);
        f.verifyInStep();
        QCOMPARE(f.view().selectedRow(), DisplayRow(selected));
        // The selection keeps its row number but holds the following item: after removing CI15
        // from row 15, CI16 stands there.
        QCOMPARE(selectedKey(f.view()), QStringLiteral("CI%1").arg(selected + 1));
    }

    void keyboardInOneListMovesBoth()
    {
        auto document = std::make_unique<Checklists>();
        addChecklist(*document, QStringLiteral("Long"), numberedItems(40));
        Fixture f(std::move(document));
        RowList* responses = f.view().Responses();
        responses->setFocus();
        // Twenty steps down from row 0 pass the end of the first page at row 15, so the lists have
        // to scroll along.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(responses, Qt::Key_Down);
        QCOMPARE(f.view().selectedRow(), DisplayRow(20));
        f.verifyInStep();
        QVERIFY(f.view().topRow() > 0);
        QTest::keyClick(responses, Qt::Key_End);
        QCOMPARE(f.view().selectedRow(), DisplayRow(39));
        f.verifyInStep();
        QVERIFY(!f.button("moveDown")->isEnabled());
    }

    // The keys move through the rows as they do in a list, whichever list has the focus; Tab
    // moves to no other row.
    void keysMoveAsInAList_data()
    {
        QTest::addColumn<bool>("inResponses");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("top");
        for (const bool inResponses : {false, true}) {
            const char* list = inResponses ? "Responses" : "Challenges";
            // The columns after the key are the expected selection and top row, starting from row
            // 20 with row 5 on top. End reaches row 39 and, with sixteen rows shown, top 24.
            QTest::addRow("%s: Home", list) << inResponses << int(Qt::Key_Home) << 0 << 0;
            QTest::addRow("%s: End", list) << inResponses << int(Qt::Key_End) << 39 << 24;
            // A page step moves by fifteen rows, one less than the page shows: 20 + 15 = 35, which
            // becomes the bottom row, so the top is 35 - 15 = 20.
            QTest::addRow("%s: Page Down", list) << inResponses << int(Qt::Key_PageDown) << 35 << 20;
            // 20 - 15 = 5, and row 5 is the top row already, so nothing scrolls.
            QTest::addRow("%s: Page Up", list) << inResponses << int(Qt::Key_PageUp) << 5 << 5;
            QTest::addRow("%s: Left", list) << inResponses << int(Qt::Key_Left) << 20 << 5;
            QTest::addRow("%s: Right", list) << inResponses << int(Qt::Key_Right) << 20 << 5;
            QTest::addRow("%s: Tab", list) << inResponses << int(Qt::Key_Tab) << 20 << 5;
        }
    }

    void keysMoveAsInAList()
    {
        QFETCH(bool, inResponses);
        QFETCH(int, key);
        QFETCH(int, expected);
        QFETCH(int, top);
        auto document = std::make_unique<Checklists>();
        addChecklist(*document, QStringLiteral("Long"), numberedItems(40));
        Fixture f(std::move(document));
        RowList* list = inResponses ? f.view().Responses() : f.view().Challenges();
        list->setFocus();
        // Scrolls no further than needed: row 20 comes in at the bottom of the page, which puts
        // row 5 on top.
        f.view().selectRow(DisplayRow(20));
        QTest::keyClick(list, Qt::Key(key));
        QCOMPARE(f.view().selectedRow(), DisplayRow(expected));
        QCOMPARE(f.view().topRow(), top);
        f.verifyInStep();
    }

    void notesPaneToggles()
    {
        Fixture f(kindsDocument());
        QPushButton* toggle = f.button("VHNotes");
        QCOMPARE(heightTwips(f.form), 8295);
        toggle->click();
        QCOMPARE(toggle->text(), QStringLiteral("View Notes"));
        QCOMPARE(heightTwips(f.form), 6450);
        // Hiding the notes takes the label and its caption away and makes the form 8295 - 6450 =
        // 1845 twips lower. isVisibleTo asks about the widgets' own state below the form, whether
        // or not the form itself is on screen.
        QVERIFY(!f.view().Notes()->isVisibleTo(&f.form));
        QVERIFY(!f.view().Label1()->isVisibleTo(&f.form));
        toggle->click();
        QCOMPARE(toggle->text(), QStringLiteral("Hide Notes"));
        QCOMPARE(heightTwips(f.form), 8295);
        QVERIFY(f.view().Notes()->isVisibleTo(&f.form));
        QVERIFY(f.view().Label1()->isVisibleTo(&f.form));
    }

    // Both lists show the rows of one model through one selection: whatever selects a row in
    // one has selected it in the other.
    // A screen reader reads out what each list shows on the row, also after rows come and go.
    // The notes are drawn on the colour of title-bar text in a colour that reads on it, under the
    // palette the editor starts with and under one the desktop changes to while it runs.
    void notesReadUnderAnyPalette_data()
    {
        QTest::addColumn<QPalette>("atStart");
        QTest::addColumn<QPalette>("whileRunning");
        // Taken before any row runs, so this is the palette the application started with.
        const QPalette light = QApplication::palette();
        QTest::newRow("light") << light << light;
        QTest::newRow("dark from the start") << darkPalette() << darkPalette();
        QTest::newRow("dark while running") << light << darkPalette();
        QTest::newRow("light again") << darkPalette() << light;
        QTest::newRow("title-bar text darker than the windows") << light << inversePalette();
    }
    void notesReadUnderAnyPalette()
    {
        QFETCH(QPalette, atStart);
        QFETCH(QPalette, whileRunning);
        const QPalette original = QApplication::palette();
        // A failing QCOMPARE returns from the test at once, and the guard restores the palette on
        // that way out too. The Fixture is declared later and so is destroyed before the palette
        // changes back.
        const auto restore = qScopeGuard([&original] { QApplication::setPalette(original); });
        QApplication::setPalette(atStart);
        auto document = std::make_unique<Checklists>();
        // The label must have visible text, since drawnColours judges by pixels: an empty label
        // would give the background twice and a contrast of 1.
        addChecklist(
            *document, QStringLiteral("Notes"),
            {{CheckitemKind::CR, "Fuel", "ON", "WWWW MMMM HHHH WWWW MMMM\nBoth tanks, full travel"}});
        Fixture f(std::move(document));
        QCOMPARE(f.view().Notes()->text(),
                 QStringLiteral("WWWW MMMM HHHH WWWW MMMM\nBoth tanks, full travel"));
        QApplication::setPalette(whileRunning);
        // Widgets learn of a new application palette through events, so these have to be delivered
        // before the label is drawn.
        QCoreApplication::processEvents();

        const auto [background, text] = drawnColours(f.view().Notes());
        // HighlightedText serves as the label's ground, so the text colour cannot simply be the
        // palette's usual text colour: in the dark palette both are the same light grey.
        QCOMPARE(background, whileRunning.color(QPalette::Active, QPalette::HighlightedText));
        // 4.5 to 1 is the least contrast the web accessibility guidelines ask for with text of
        // normal size.
        QVERIFY2(contrast(text, background) >= 4.5,
                 qPrintable(QStringLiteral("%1 on %2").arg(text.name(), background.name())));
    }

    void accessibleRowsNameWhatTheListShows()
    {
        Fixture f(kindsDocument());
        const auto verifyNames = [&f] {
            for (RowList* list : {f.view().Challenges(), f.view().Responses()}) {
                QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
                QVERIFY(accessible);
                QCOMPARE(accessible->childCount(), rowCount(list));
                QCOMPARE(accessibleNames(list), rows(list));
                if (rowCount(list) > 0) {
                    // Asking twice must give the same interface object; a new one for each call
                    // would leave a screen reader with children it cannot recognise again.
                    QCOMPARE(accessible->child(0), accessible->child(0));
                    // indexOfChild must undo child(), checked on the last row, where a shift by
                    // one would show.
                    QCOMPARE(accessible->indexOfChild(accessible->child(rowCount(list) - 1)),
                             rowCount(list) - 1);
                }
            }
        };
        verifyNames();
        QCOMPARE(rows(f.view().Responses()).constFirst(), QStringLiteral("UP"));

        // The answer is queued before the click, because the dialog opens while the click is being
        // handled and needs its script by then.
        f.responder.expectDialog<frmNewItem>([](frmNewItem& dialog) {
            kindOption(dialog, CheckitemKind::CR)->click();
            control<QLineEdit>(dialog, "challenge")->setText(QStringLiteral("Mixture"));
            control<QLineEdit>(dialog, "response")->setText(QStringLiteral("RICH"));
            control<QPushButton>(dialog, "OK")->click();
        });
        f.button("add")->click();
        // No script left over means that the dialog really was opened and answered.
        QCOMPARE(f.responder.pending(), 0);
        QVERIFY(rows(f.view().Responses()).contains(QStringLiteral("RICH")));
        verifyNames();

        // Row 0 is still Flaps, the new item having gone in elsewhere, so the removal takes away
        // the first row and shifts the accessible children after it.
        f.view().selectRow(DisplayRow(0));
        f.button("remove")->click();
        QVERIFY(!rows(f.view().Challenges()).contains(QStringLiteral("Flaps")));
        verifyNames();
    }

    void focusEventNamesTheSelectedRow_data()
    {
        QTest::addColumn<bool>("responses");
        QTest::newRow("Challenges") << false;
        QTest::newRow("Responses") << true;
    }

    void focusEventNamesTheSelectedRow()
    {
        QFETCH(bool, responses);
        Fixture f(kindsDocument());
        RowList* list = responses ? f.view().Responses() : f.view().Challenges();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(list);
        QVERIFY(accessible);
        f.form.activateWindow();
        // A widget gets the keyboard focus only in an active window, and activation may take a
        // while to arrive.
        QVERIFY(QTest::qWaitForWindowActive(&f.form));
        list->setFocus();
        QVERIFY(list->hasFocus());
        f.view().selectRow(DisplayRow(2));

        // The focused child has to be the current row of this very list, named by the text this
        // list shows: STOP UNTIL among the challenges, Transition Level/FL180 among the responses.
        QAccessibleInterface* focused = accessible->focusChild();
        QVERIFY(focused);
        QCOMPARE(focused->text(QAccessible::Name), list->rowText(2));
        QVERIFY(focused->state().focused);
        QVERIFY(focused->state().selected);
        QCOMPARE(accessible->indexOfChild(focused), 2);
        // The list view numbers the row of its focus and selection events by its place in the
        // list; headless there is no platform accessibility to deliver them, so the event is
        // built as the view builds it.
        QAccessibleEvent event(list, QAccessible::Focus);
        // The event carries only the number of the child; accessibleInterface() looks it up
        // through child(). A different numbering of the children would make the event name another
        // row.
        event.setChild(list->currentIndex().row());
        QVERIFY(event.accessibleInterface());
        QCOMPARE(event.accessibleInterface()->text(QAccessible::Name), list->rowText(2));
    }

    void bothListsShareOneModelAndSelection()
    {
        Fixture f(kindsDocument());
        QCOMPARE(f.view().Responses()->model(), f.view().Challenges()->model());
        QCOMPARE(f.view().Responses()->selectionModel(), f.view().Challenges()->selectionModel());
        // Goes past mouse and keyboard straight to the shared selection model, so the view must
        // react to the selection itself and not to input on one of the lists.
        f.view().Responses()->selectionModel()->setCurrentIndex(f.view().items()->index(3),
                                                                QItemSelectionModel::ClearAndSelect);
        QCOMPARE(currentRow(f.view().Challenges()), 3);
        QCOMPARE(selectedRows(f.view().Challenges()), QList<int>({3}));
        QCOMPARE(f.view().selectedRow(), DisplayRow(3));
        QCOMPARE(f.view().Notes()->text(), QStringLiteral("query notes"));
    }

    void choosingAChecklistResetsTheRowsOnce_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("rows");
        QTest::newRow("one item") << 2 << 1;
        QTest::newRow("no items") << 3 << 0;
        QTest::newRow("no checklist") << -1 << 0;
    }
    void choosingAChecklistResetsTheRowsOnce()
    {
        QFETCH(int, entry);
        QFETCH(int, rows);
        Fixture f(kindsDocument());
        // Attached after the Fixture has loaded its document, so the log covers the change of
        // checklist alone.
        ModelChanges changes(*f.view().items());
        f.view().selectChecklistEntry(ChooserEntry(entry));
        QCOMPARE(changes.log, QStringList({"reset"}));
        QCOMPARE(f.view().rowCount(), rows);
        QCOMPARE(f.view().selectedRow(), DisplayRow(rows > 0 ? 0 : -1));
    }

    // Typing the start of a text in a list selects the next row whose text, as that list shows
    // it, starts so.
    void typingSearchesTheListsOwnTexts_data()
    {
        QTest::addColumn<bool>("inResponses");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("selected");
        // Matching ignores case and begins after the current row 0: "a" finds Aircraft Is Powered
        // on row 3.
        QTest::newRow("challenges") << false << "a" << 3;
        // No challenge starts with t as shown: the link to Takeoff reads <link="Takeoff">, so the
        // selection stays on row 0.
        QTest::newRow("challenges, a response typed") << false << "t" << 0;
        QTest::newRow("responses") << true << "t" << 2;
        QTest::newRow("responses, a challenge typed") << true << "a" << 0;
        // The keys follow each other quickly enough to form one search text, "en", which finds
        // Engine Failure on row 3 of the responses.
        QTest::newRow("responses, two letters") << true << "en" << 3;
    }
    void typingSearchesTheListsOwnTexts()
    {
        QFETCH(bool, inResponses);
        QFETCH(QString, typed);
        QFETCH(int, selected);
        Fixture f(kindsDocument());
        RowList* list = inResponses ? f.view().Responses() : f.view().Challenges();
        list->setFocus();
        QTest::keyClicks(list, typed);
        QCOMPARE(f.view().selectedRow(), DisplayRow(selected));
        f.verifyInStep();
        // Searching by responses must not change what the shared model returns for the display
        // role, or the challenges list would show responses.
        QCOMPARE(f.view().items()->index(0).data(Qt::DisplayRole).toString(), QStringLiteral("Flaps"));
    }

    // A changed row is repainted, not laid out again with all the others: the rows must stand
    // at the heights where a full layout puts them. (Their width follows the first row's text
    // as of the last layout, as Qt sizes uniform rows.)
    void changedRowsStandWhereAFullLayoutPutsThem()
    {
        auto document = std::make_unique<Checklists>();
        addChecklist(*document, QStringLiteral("Long"), numberedItems(40));
        Fixture f(std::move(document));
        f.view().selectRow(DisplayRow(20));
        // Finishes the first layout before the edits; a layout still waiting would place the
        // changed rows as well and hide a mistake in the repaint.
        QCoreApplication::processEvents();
        // The first row, the selected row and the last one, so both ends and the visible part are
        // covered. The document counts items from 1, hence row + 1.
        for (int row : {0, 20, 39}) {
            CheckitemValues values = f.form.document().itemValues(1, row + 1);
            // A challenge far wider than the list and an empty response are the likeliest texts to
            // upset the row heights, one in each list.
            values.challenge = QString(200, QLatin1Char('W'));
            values.response = QString();
            QVERIFY(f.form.document().editItem(1, row + 1, values));
        }
        QCoreApplication::processEvents();
        for (RowList* list : {f.view().Challenges(), f.view().Responses()}) {
            QList<std::pair<int, int>> rows;
            for (int row = 0; row < 40; ++row)
                rows.append({rowRect(list, row).top(), rowRect(list, row).height()});
            const int top = list->verticalScrollBar()->value();
            const int maximum = list->verticalScrollBar()->maximum();
            // Forces the full layout. Positions were recorded before it and are compared after it,
            // together with the scroll bar's value and range.
            list->doItemsLayout();
            for (int row = 0; row < 40; ++row)
                QCOMPARE(std::pair(rowRect(list, row).top(), rowRect(list, row).height()), rows.at(row));
            QCOMPARE(list->verticalScrollBar()->value(), top);
            QCOMPARE(list->verticalScrollBar()->maximum(), maximum);
        }
        QCOMPARE(f.view().Challenges()->rowText(20), QString(200, QLatin1Char('W')));
        QCOMPARE(f.view().Responses()->rowText(20), QString());
    }

    void largestChecklistFillsAsFastAsPlainRows()
    {
        const int count = 32767;
        // Item i goes to row count - 1 - i, so the fill has to handle the order as well as the
        // number of rows: row 0 shows the item added last.
        std::vector<int> reversed;
        for (int i = 0; i < count; ++i)
            reversed.push_back(count - 1 - i);
        auto document = std::make_unique<Checklists>();
        addChecklist(*document, QStringLiteral("Huge"), numberedItems(count), reversed);
        addChecklist(*document, QStringLiteral("Other"), {});
        Fixture f(std::move(document));
        QCOMPARE(rowCount(f.view().Challenges()), count);
        QCOMPARE(f.view().Challenges()->rowText(0), QString::number(count - 1));

        QStringList texts;
        for (int i = 0; i < count; ++i)
            texts.append(QString::number(i));
        // The yardstick is measured on the same machine in the same run: two plain list widgets
        // with uniform row sizes, each filled with as many short texts as the checklist has items.
        QElapsedTimer timer;
        timer.start();
        QListWidget plainChallenges;
        QListWidget plainResponses;
        plainChallenges.setUniformItemSizes(true);
        plainResponses.setUniformItemSizes(true);
        plainChallenges.addItems(texts);
        plainResponses.addItems(texts);
        // Counts as one millisecond at least, so the limit below cannot drop under 5 ms on a
        // machine where the plain rows take next to no time.
        const qint64 plain = std::max<qint64>(timer.nsecsElapsed(), 1'000'000);

        // Leaves the large checklist for the empty one before the timer restarts, so that choosing
        // entry 1 has to fill both lists anew and only that is timed.
        f.view().selectChecklistEntry(ChooserEntry(2));
        timer.restart();
        f.view().selectChecklistEntry(ChooserEntry(1));
        const qint64 filled = timer.nsecsElapsed();
        QCOMPARE(rowCount(f.view().Challenges()), count);
        qInfo("plain rows %.1f ms, fillItemLists %.1f ms", plain / 1e6, filled / 1e6);
        // A factor of five leaves room for chance delays yet catches work that grows with the
        // square of the row count.
        QVERIFY2(filled < 5 * plain, "filling the lists is far slower than adding the rows directly");
    }
};

// Unlike the model test this one needs a full widget application, as it shows real windows and
// reads their pixels.
QTEST_MAIN(TestChecklistView)
#include "tst_checklistview.moc"
