#include "mainwindow/CheckWindow.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/FindWindow.h"
#include "mainwindow/RowList.h"
#include "mainwindow/frmKeyHelp.h"
#include "support/Documents.h"
#include "support/Editor.h"

#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <cmath>

// The windows as a user sees them at the scale and on the screen the test is run with (ctest
// runs it at 100 %, 150 % and 200 %, each on a screen of its own size).
class TestScaling : public QObject
{
    Q_OBJECT

    static QRect available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    static std::unique_ptr<Checklists> document()
    {
        auto doc = std::make_unique<Checklists>();
        doc->aircraft = QStringLiteral("Cessna 172");
        std::vector<ItemSpec> items;
        for (int i = 0; i < 40; ++i)
            items.push_back({CheckitemKind::CR, QString::number(i), QString::number(i)});
        addChecklist(*doc, QStringLiteral("Long"), items);
        return doc;
    }

private slots:
    void initTestCase()
    {
        qInfo("screen %dx%d, available %dx%d, device pixel ratio %g",
              QGuiApplication::primaryScreen()->size().width(),
              QGuiApplication::primaryScreen()->size().height(), available().width(), available().height(),
              QGuiApplication::primaryScreen()->devicePixelRatio());
    }

    // Each list's frame shows whole on the screen's pixels: its bottom line as its top one.
    void listsShowTheirWholeFrame()
    {
        Editor editor(document());
        QVERIFY(QTest::qWaitForWindowExposed(&editor.form));
        const QImage image = editor.form.grab().toImage();
        const double ratio = image.devicePixelRatio();
        for (RowList* list : {editor.form.view().Challenges(), editor.form.view().Responses()}) {
            const QRect logical(list->mapTo(&editor.form, QPoint(0, 0)), list->size());
            const int x = int(std::lround((logical.left() + logical.width() / 3) * ratio));
            const int top = int(std::ceil(logical.top() * ratio));
            const int bottom = int(std::floor((logical.bottom() + 1) * ratio)) - 1;
            const QColor frame = image.pixelColor(x, top);
            QVERIFY2(image.pixelColor(x, top + list->frameWidth() * ratio + 1) != frame,
                     list->objectName().toLatin1());
            // The frame's bottom line: in the last screen pixel, or the one above it where the
            // line is narrower than a pixel of the layout.
            QVERIFY2(image.pixelColor(x, bottom) == frame || image.pixelColor(x, bottom - 1) == frame,
                     qPrintable(list->objectName()));
            // The rows fill the list to the frame: a page of whole rows.
            QCOMPARE(list->viewport()->height() % list->rowHeight(), 0);
        }
    }

    // Check Checklists and Find open beside the main window where the screen has room, and
    // always whole on the screen, wherever the main window stands.
    void toolWindowOpensBesideTheMainWindowOnTheScreen_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<double>("across");
        QTest::addColumn<double>("down");
        for (const char* command : {"mnuCheck", "mnuFind"}) {
            QTest::addRow("%s, top left", command) << command << 0.0 << 0.0;
            QTest::addRow("%s, centre", command) << command << 0.5 << 0.5;
            QTest::addRow("%s, top right", command) << command << 1.0 << 0.0;
            QTest::addRow("%s, bottom right", command) << command << 1.0 << 1.0;
        }
    }
    void toolWindowOpensBesideTheMainWindowOnTheScreen()
    {
        QFETCH(QString, command);
        QFETCH(double, across);
        QFETCH(double, down);
        Editor editor(document());
        QVERIFY(QTest::qWaitForWindowExposed(&editor.form));
        const QSize room = available().size() - editor.form.frameGeometry().size();
        editor.form.move(available().topLeft() + QPoint(int(std::max(0, room.width()) * across),
                                                        int(std::max(0, room.height()) * down)));
        const QRect main = editor.form.frameGeometry();
        editor.action(qPrintable(command))->trigger();
        QWidget* window = editor.checkWindow();
        if (command == QLatin1String("mnuFind"))
            window = editor.findWindow();
        QVERIFY(window);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QRect placed = window->frameGeometry();
        QVERIFY2(available().contains(placed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(placed.x())
                                                              .arg(placed.y())
                                                              .arg(placed.width())
                                                              .arg(placed.height())));
        const bool roomBeside = main.left() - available().left() >= placed.width() ||
                                available().right() - main.right() >= placed.width();
        if (roomBeside)
            QVERIFY(!placed.intersects(main));
    }

    // Every row of the keyboard reference can be brought into view on the screen.
    void keyboardReferenceRowsCanAllBeReached()
    {
        Editor editor(document());
        QVERIFY(QTest::qWaitForWindowExposed(&editor.form));
        editor.action("mnuKeyHelp")->trigger();
        frmKeyHelp* reference = editor.keyHelpWindow();
        QVERIFY(QTest::qWaitForWindowExposed(reference));
        QVERIFY(reference->frameGeometry().bottom() <= available().bottom());
        auto* rows = reference->findChild<QLabel*>(QStringLiteral("lblFunction"));
        auto* area = reference->findChild<QScrollArea*>();
        if (area)
            area->verticalScrollBar()->setValue(area->verticalScrollBar()->maximum());
        // The last row's bottom, below the margin above the rows, is inside the window.
        const QPoint lastRow = rows->mapTo(reference, QPoint(0, rows->sizeHint().height() - 1));
        QVERIFY2(reference->rect().contains(QPoint(rows->width() / 2, lastRow.y())),
                 qPrintable(QStringLiteral("row bottom %1 in a window %2 high")
                                .arg(lastRow.y())
                                .arg(reference->height())));
    }
};

QTEST_MAIN(TestScaling)
#include "tst_scaling.moc"
