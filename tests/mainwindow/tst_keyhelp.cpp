/*
 * Checks the keyboard reference window and the free function that places it beside the main
 * window. Tests build their own frmKeyHelp, reach its two labels by object name, and compare the
 * text after splitting it at CR LF, one line per row. The two columns belong together by line
 * number alone, so both must keep the same number of lines, empty ones included. The placement
 * test needs no window: it feeds sizes in twips to sideBySide and compares the two corners.
 */
#include "mainwindow/frmKeyHelp.h"
#include "support/Controls.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QTest>

namespace {

const QString crLf = QStringLiteral("\r\n");
// Section rows in shortcutRows_data are compared with this text whole, so window() also checks its
// length of 30 to catch a dash lost in editing.
const QString rule = QStringLiteral("------------------------------");

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data only fills the table
// for the slot of the same name, which then runs once per row.
class TestKeyHelp : public QObject
{
    Q_OBJECT
private slots:
    // Pins the window as designed, before any row is added: caption, buttons, size and the two
    // columns.
    void window()
    {
        frmKeyHelp reference;
        QCOMPARE(reference.windowTitle(), QStringLiteral("Keyboard Reference"));
        QVERIFY(reference.isWindow());
        QVERIFY(!(reference.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(reference.windowFlags() & Qt::WindowCloseButtonHint);
        // The labels fit inside this size: the right one ends at 2040 + 1335 = 3375 of 3510 twips,
        // and both end at 240 + 5295 = 5535 of 5760.
        QCOMPARE(Twips::windowRect(&reference).size(), QSize(3510, 5760));
        // Equal minimum and maximum sizes mean the user cannot resize the window.
        QCOMPARE(reference.minimumSize(), reference.maximumSize());
        QCOMPARE(rule.size(), 30);

        struct Column
        {
            QLabel* label;
            QRect twips;
        };
        for (const Column& column :
             {Column{control<QLabel>(reference, "lblFunction"), {120, 240, 1695, 5295}},
              Column{control<QLabel>(reference, "lblShortcut"), {2040, 240, 1335, 5295}}}) {
            // The expected pixels come from the same conversion, applied to each edge and extent
            // on its own, so the comparison holds at other screen resolutions too.
            QCOMPARE(column.label->geometry(),
                     QRect(Twips::toPixelsX(column.twips.x()), Twips::toPixelsY(column.twips.y()),
                           Twips::toPixelsX(column.twips.width()), Twips::toPixelsY(column.twips.height())));
            QCOMPARE(column.label->font().pointSizeF(), 6.75);
            QCOMPARE(column.label->font().family(), QStringLiteral("Arial"));
            // The mask drops the vertical flags, which share the same value; without it the
            // comparison would depend on them as well.
            QCOMPARE(column.label->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        }
    }

    void addKeyHelpRow_data()
    {
        QTest::addColumn<QString>("heldFunction");
        QTest::addColumn<QString>("heldShortcut");
        QTest::addColumn<QStringList>("rows"); // function, shortcut, function, shortcut, ...
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("shortcut");
        // The function column alone decides whether a row is the first. It is empty here, so the
        // row replaces the shortcut column as well, and "stale" disappears.
        QTest::newRow("first row replaces both columns") << ""
                                                         << "stale" << QStringList({"New", "CTRL+N"}) << "New"
                                                         << "CTRL+N";
        // The empty pair in the middle still adds its line break, so "New", "" and "Save" give
        // "New", CR LF, CR LF, "Save". This is how blank rows between sections keep the columns
        // level.
        QTest::newRow("later rows join with CR LF")
            << ""
            << "" << QStringList({"New", "CTRL+N", "", "", "Save", "CTRL+S"}) << "New\r\n\r\nSave"
            << "CTRL+N\r\n\r\nCTRL+S";
        // With "Project" already held the row is appended to both columns. The empty shortcut
        // column therefore gets a leading CR LF, which puts CTRL+O on the second line beside
        // "Open".
        QTest::newRow("appends to what the columns hold")
            << "Project"
            << "" << QStringList({"Open", "CTRL+O"}) << "Project\r\nOpen"
            << "\r\nCTRL+O";
        // After the pair "" and "x" the function column is still empty, so "Add" counts as the
        // first row again and its shortcut overwrites "x".
        QTest::newRow("an empty first function leaves the next row first")
            << ""
            << "" << QStringList({"", "x", "Add", "CTRL+A"}) << "Add"
            << "CTRL+A";
    }
    void addKeyHelpRow()
    {
        QFETCH(QString, heldFunction);
        QFETCH(QString, heldShortcut);
        QFETCH(QStringList, rows);
        QFETCH(QString, function);
        QFETCH(QString, shortcut);
        frmKeyHelp reference;
        control<QLabel>(reference, "lblFunction")->setText(heldFunction);
        control<QLabel>(reference, "lblShortcut")->setText(heldShortcut);
        // Takes the list two entries at a time; the bound keeps rows[i + 1] inside the list.
        for (qsizetype i = 0; i + 1 < rows.size(); i += 2)
            reference.addKeyHelpRow(rows[i], rows[i + 1]);
        QCOMPARE(control<QLabel>(reference, "lblFunction")->text(), function);
        QCOMPARE(control<QLabel>(reference, "lblShortcut")->text(), shortcut);
    }

    void shortcutRows_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("shortcut");
        // The complete expected content in display order, 60 rows. A section is a rule, its title
        // and another rule, and an empty row parts it from the next one. Inserting a row shifts
        // those below it and changes the count that shortcutRows checks.
        const std::pair<QString, QString> rows[] = {
            {rule, ""},
            {"Project", ""},
            {rule, ""},
            {"New", "CTRL+N"},
            {"Open", "CTRL+O"},
            {"Print", "CTRL+P"},
            {"Save", "CTRL+S"},
            {"", ""},
            {rule, ""},
            {"Aircraft", ""},
            {rule, ""},
            {"Rename", "CTRL+R"},
            {"", ""},
            {rule, ""},
            {"Checklist", ""},
            {rule, ""},
            {"Add", "SHIFT+CTRL+A"},
            {"Edit", "SHIFT+CTRL+E"},
            {"Organize", "SHIFT+CTRL+O"},
            {"Remove", "SHIFT+CTRL+X"},
            {"", ""},
            {rule, ""},
            {"Check Item", ""},
            {rule, ""},
            {"Add", "CTRL+A"},
            {"Edit", "CTRL+E"},
            {"Move Down", "CTRL+D"},
            {"Move Up", "CTRL+U"},
            {"Remove", "CTRL+X"},
            {"", ""},
            {rule, ""},
            {"Edit", ""},
            {rule, ""},
            {"Undo", "CTRL+Z"},
            {"Redo", "CTRL+Y"},
            {"Redo", "SHIFT+CTRL+Z"},
            {"Copy", "CTRL+C"},
            {"Paste", "CTRL+V"},
            {"Find", "CTRL+F"},
            {"Find Next", "F3"},
            {"Find Previous", "SHIFT+F3"},
            {"Replace", "CTRL+H"},
            {"", ""},
            {rule, ""},
            {"File", ""},
            {rule, ""},
            {"Close", "CTRL+W"},
            {"Save As", "SHIFT+CTRL+S"},
            {"Exit", "CTRL+Q"},
            {"", ""},
            {rule, ""},
            {"Help", ""},
            {rule, ""},
            {"Keyboard Reference", "F1"},
            {"", ""},
            {rule, ""},
            {"Check Item", ""},
            {rule, ""},
            {"Insert", "INS"},
            {"Remove", "DEL"},
        };
        int row = 0;
        for (const auto& [function, shortcut] : rows) {
            // The tag counts from 1 and the stored index from 0, so "row 1" checks element 0 after
            // the split.
            QTest::addRow("row %d", row + 1) << row << function << shortcut;
            ++row;
        }
    }
    void shortcutRows()
    {
        QFETCH(int, row);
        QFETCH(QString, function);
        QFETCH(QString, shortcut);
        frmKeyHelp reference;
        control<QLabel>(reference, "lblFunction")->setText(QStringLiteral("left over"));
        control<QLabel>(reference, "lblShortcut")->setText(QStringLiteral("left over"));
        // Filled at every request: the second filling shows the rows once.
        reference.fillShortcuts();
        reference.fillShortcuts();
        const QStringList functions = control<QLabel>(reference, "lblFunction")->text().split(crLf);
        const QStringList shortcuts = control<QLabel>(reference, "lblShortcut")->text().split(crLf);
        // The counts are compared before indexing, because a failed QCOMPARE leaves the test and
        // so keeps row from reaching past the end of a shorter list.
        QCOMPARE(functions.size(), 60);
        QCOMPARE(shortcuts.size(), 60);
        QCOMPARE(functions[row], function);
        QCOMPARE(shortcuts[row], shortcut);
    }

    // The rows after the first sections make the window taller, once, and every row shows.
    void everyRowShows()
    {
        frmKeyHelp reference;
        // The unfilled size is the yardstick: filling may add height but must leave the width
        // alone.
        const QSize designed = reference.size();
        reference.fillShortcuts();
        const QSize filled = reference.size();
        reference.fillShortcuts();
        QCOMPARE(reference.size(), filled);
        QCOMPARE(filled.width(), designed.width());
        QVERIFY(filled.height() >= designed.height());
        for (QLabel* column :
             {control<QLabel>(reference, "lblFunction"), control<QLabel>(reference, "lblShortcut")}) {
            // A label lower than its size hint would cut off its last rows. The next check asks
            // the same of the window: the text, measured from the label's top, must end within it.
            QVERIFY(column->height() >= column->sizeHint().height());
            QVERIFY(column->y() + column->sizeHint().height() <= reference.height());
            QCOMPARE(column->y(), Twips::toPixelsY(240));
        }
    }

    // The two windows are centred as one block. For "halves" the free width is 12000 - 7965 - 3510
    // = 525, half of it 262.5, so the main window starts at 262 and the reference at 262 + 7965 =
    // 8227. The height uses the main window alone: (9000 - 8295) / 2 = 352.5, giving 352.
    void sideBySide_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("mainWindow");
        QTest::addColumn<int>("referenceWidth");
        QTest::addColumn<QPoint>("mainAt");
        QTest::addColumn<QPoint>("referenceAt");
        // 262.5 and 352.5 round to the even neighbour.
        QTest::newRow("halves") << QSize(12000, 9000) << QSize(7965, 8295) << 3510 << QPoint(262, 352)
                                << QPoint(8227, 352);
        // Two twips more on each side give 263.5 and 353.5, whose even neighbours lie above: 264
        // and 354.
        QTest::newRow("halves rounding up")
            << QSize(12002, 9002) << QSize(7965, 8295) << 3510 << QPoint(264, 354) << QPoint(8229, 354);
        QTest::newRow("whole numbers")
            << QSize(12000, 9000) << QSize(7966, 8296) << 3510 << QPoint(262, 352) << QPoint(8228, 352);
        // A block wider than the screen is still centred, not pushed to the edge: (9000 - 7965 -
        // 3510) / 2 = -1237.5 becomes -1238, and the reference starts at -1238 + 7965 = 6727.
        QTest::newRow("wider than the screen")
            << QSize(9000, 6000) << QSize(7965, 6450) << 3510 << QPoint(-1238, -225) << QPoint(6727, -225);
    }
    void sideBySide()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, mainWindow);
        QFETCH(int, referenceWidth);
        QFETCH(QPoint, mainAt);
        QFETCH(QPoint, referenceAt);
        // The leading :: is needed, since inside the class the plain name finds this test slot and
        // not the function under test.
        const SideBySide places = ::sideBySide(screen, mainWindow, referenceWidth);
        QCOMPARE(places.mainWindow, mainAt);
        QCOMPARE(places.reference, referenceAt);
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included below it
// for the slots to be found.
QTEST_MAIN(TestKeyHelp)
#include "tst_keyhelp.moc"
