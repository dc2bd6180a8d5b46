// What a screen reader is told while the user works in the two lists. Qt sends accessibility
// events only while an assistive technology listens, which the offscreen platform never has: the
// test runs on a real display with an accessibility bus (tests/mainwindow/with-atspi-bus) and
// skips without one.
#include "mainwindow/ChecklistView.h"
#include "mainwindow/RowList.h"
#include "support/Documents.h"
#include "support/Editor.h"

#include <QAccessible>
#include <QComboBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QRegularExpression>
#include <QTest>

namespace {

// The events of the two lists, as a reader resolves them: the list that sent it and the name
// of the row it names ("" for the list itself, "?" for a row it cannot find).
struct ListEvent
{
    QAccessible::Event type;
    QString list;
    QString row;
};

QList<ListEvent>* recorded = nullptr;

// Records the lists' events while it lives.
struct Recording
{
    QList<ListEvent> events;
    Recording() { recorded = &events; }
    ~Recording() { recorded = nullptr; }
    Recording(const Recording&) = delete;
    Recording& operator=(const Recording&) = delete;
};

QStringList* chooserEvents = nullptr;

void recordEvent(QAccessibleEvent* event)
{
    if (chooserEvents && qobject_cast<QComboBox*>(event->object()) &&
        (event->type() == QAccessible::ValueChanged || event->type() == QAccessible::NameChanged)) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(event->object());
        chooserEvents->append(face->text(QAccessible::Name));
    }
    if (!recorded || !qobject_cast<RowList*>(event->object()))
        return;
    const QAccessible::Event type = event->type();
    if (type != QAccessible::Focus && type != QAccessible::SelectionAdd &&
        type != QAccessible::SelectionRemove && type != QAccessible::Selection)
        return;
    QString row;
    if (event->child() >= 0) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(event->object());
        QAccessibleInterface* child = list ? list->child(event->child()) : nullptr;
        row = child ? child->text(QAccessible::Name) : QStringLiteral("?");
    }
    recorded->append({type, event->object()->objectName(), row});
}

std::unique_ptr<Checklists> preflight()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Cessna 172");
    std::vector<ItemSpec> items = {
        {CheckitemKind::CR, "Seats and belts", "FASTENED"},
        {CheckitemKind::CR, "Fuel selector", "BOTH"},
        {CheckitemKind::CR, "PRIMING", "AS REQUIRED"},
    };
    // Enough rows that the lists scroll.
    for (int i = 4; i <= 24; ++i)
        items.push_back(
            {CheckitemKind::CR, QStringLiteral("Item %1").arg(i), QStringLiteral("CHECK %1").arg(i)});
    addChecklist(*document, QStringLiteral("Before Engine Start"), items);
    return document;
}

// There is no window manager on the test's display to activate a window that shows.
void activate(QWidget& window)
{
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

} // namespace

class TestScreenReader : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The platform turns accessibility on once it has found the bus and its registry.
        QElapsedTimer waited;
        waited.start();
        while (!QAccessible::isActive() && waited.elapsed() < 5000)
            QTest::qWait(20);
        if (!QAccessible::isActive())
            QSKIP("No accessibility bus: run under tests/mainwindow/with-atspi-bus (Xvfb, D-Bus, "
                  "at-spi2-core).");
        QAccessible::installUpdateHandler(recordEvent);
    }

    // An event that names a row no interface stands for.
    void init() { QTest::failOnWarning(QRegularExpression(QStringLiteral("Cannot create accessible"))); }

    // Moving through a list names the row that is selected, in the list the keyboard is in, as a
    // plain list does; the other list follows the selection without taking the focus.
    void movingNamesTheSelectedRow_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<int>("selected");
        const QList<int> down = {Qt::Key_Down, Qt::Key_Down};
        QTest::newRow("Down in Challenges") << "Challenges" << down << 2;
        QTest::newRow("Down in Responses") << "Responses" << down << 2;
        QTest::newRow("End and Up in Challenges")
            << "Challenges" << QList<int>{Qt::Key_End, Qt::Key_Up} << 22;
        QTest::newRow("Page Down in Responses") << "Responses" << QList<int>{Qt::Key_PageDown} << 15;
    }
    void movingNamesTheSelectedRow()
    {
        QFETCH(QString, list);
        QFETCH(QList<int>, keys);
        QFETCH(int, selected);
        Editor editor(preflight());
        activate(editor.form);
        ChecklistView& view = editor.form.view();
        RowList* focused = list == QLatin1String("Challenges") ? view.Challenges() : view.Responses();
        RowList* other = focused == view.Challenges() ? view.Responses() : view.Challenges();
        focused->setFocus();
        QTRY_VERIFY(focused->hasFocus());

        Recording recording;
        const QList<ListEvent>& events = recording.events;
        for (int key : keys) {
            recording.events.clear();
            QTest::keyClick(focused, Qt::Key(key));
            const int row = view.selectedRow().value();
            int focusEvents = 0;
            for (const ListEvent& event : std::as_const(events)) {
                if (event.type == QAccessible::Focus) {
                    ++focusEvents;
                    QCOMPARE(event.list, list);
                    QCOMPARE(event.row, focused->rowText(row));
                } else if (event.type == QAccessible::SelectionAdd) {
                    QCOMPARE(event.row, (event.list == list ? focused : other)->rowText(row));
                } else {
                    QVERIFY2(event.row != QLatin1String("?"), qPrintable(event.list));
                }
            }
            QCOMPARE(focusEvents, 1);
        }
        QCOMPARE(view.selectedRow(), DisplayRow(selected));
        // The row a reader asks for when the focus is in the list is the selected one.
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(focused)->focusChild();
        QVERIFY(face);
        QCOMPARE(face->text(QAccessible::Name), focused->rowText(selected));
        QVERIFY(face->state().focused && face->state().selected);
    }

    // A row chosen from code (a command, Find, the problem list) is announced in the list that
    // has the keyboard, and the other list stays silent about the focus.
    void rowChosenFromCodeIsAnnouncedOnce()
    {
        Editor editor(preflight());
        activate(editor.form);
        ChecklistView& view = editor.form.view();
        view.Responses()->setFocus();
        QTRY_VERIFY(view.Responses()->hasFocus());
        Recording recording;
        view.selectRow(DisplayRow(2));
        QStringList focus;
        for (const ListEvent& event : std::as_const(recording.events))
            if (event.type == QAccessible::Focus)
                focus.append(event.list + QLatin1Char(':') + event.row);
        QCOMPARE(focus, QStringList{QStringLiteral("Responses:AS REQUIRED")});
    }

    // Whoever changes the checklist on show or the aircraft's name, the chooser tells a reader its
    // new name.
    void chooserTellsEveryChange()
    {
        auto document = preflight();
        addChecklist(*document, QStringLiteral("Takeoff"));
        Editor editor(std::move(document));
        QStringList told;
        chooserEvents = &told;
        editor.context().showLine(Position(2), DisplayRow());
        editor.form.view().selectChecklistEntry(ChooserEntry(1));
        editor.action("mnuRemove")->trigger();
        answerName(editor.responder, QStringLiteral("Cessna 182"));
        editor.action("mnuRenameAircraft")->trigger();
        chooserEvents = nullptr;
        QVERIFY2(told.size() >= 3, qPrintable(told.join(QLatin1Char('|'))));
        QCOMPARE(told.first(), QStringLiteral("Aircraft: Cessna 172, Takeoff"));
        QVERIFY2(told.contains(QStringLiteral("Aircraft: Cessna 172, Before Engine Start")),
                 qPrintable(told.join(QLatin1Char('|'))));
        QVERIFY2(told.contains(QStringLiteral("Aircraft: Cessna 172")),
                 qPrintable(told.join(QLatin1Char('|'))));
        QCOMPARE(told.last(), QStringLiteral("Aircraft: Cessna 182"));
    }
};

QTEST_MAIN(TestScreenReader)
#include "tst_screenreader.moc"
