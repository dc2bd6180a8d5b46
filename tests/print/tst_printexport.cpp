// Print Preview and Export PDF through the File menu: the PDF as a reader sees it, the preview's
// pages, and exports that cannot be written.

#include "PdfText.h"
#include "PrintTestDocuments.h"
#include "mainwindow/ChecklistView.h"
#include "print/PrintAction.h"
#include "support/Documents.h"
#include "support/Editor.h"
#include "support/FileDialogs.h"
#include "support/SmallDisk.h"
#include "support/TestFiles.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QLineEdit>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>

#include <cmath>

namespace {

// Drives the print, preview and export commands of an editor window and checks what comes out,
// both as files and as dialogs. A test queues its answers with the editor's responder, then
// triggers the menu action; the queued lambdas run while that action is still busy, so they must
// be in place first, and pending() being 0 afterwards shows that none was left over. Printing the
// same checklists into a PDF with the same page layout gives the reference that exports and
// previews are compared with. The PDFs are read back as words, text runs, fonts and rendered
// images. The enumeration picks what goes wrong in the export that has to fail.
enum class Failure { FolderRemoved, TargetIsFolder, DiskFull };

using testfiles::readBytes;
using testfiles::snapshot;
using testfiles::writeBytes;

// One line of each kind with notes, and non-Latin names, texts and notes; one page.
std::unique_ptr<Checklists> shortDocument()
{
    // Other tests look up these texts by spelling: "Ту-134" finds the page title, "Перед" and
    // "Πτερύγια" prove that the scripts survive, and the pair "Flaps" and "UP" marks the ends of
    // the leader that is measured. Change one here and its lookups must follow.
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Ту-134 Socata");
    addChecklist(*document, QStringLiteral("Перед запуском"),
                 {{CheckitemKind::CR, QStringLiteral("Закрылки"), QStringLiteral("УБРАНЫ"),
                   QStringLiteral("Πτερύγια σε θέση μηδέν πριν από κάθε εκκίνηση")},
                  {CheckitemKind::Link, QStringLiteral("Takeoff"), QStringLiteral("COMPLETE")},
                  {CheckitemKind::Pause, QStringLiteral("STOP UNTIL"), QStringLiteral("Fuel Truck Departed")},
                  {CheckitemKind::Query, QStringLiteral("Aircraft Is Powered"), QStringLiteral("Ligne")},
                  {CheckitemKind::Break, QStringLiteral("Ligne"), QString()}});
    addChecklist(*document, QStringLiteral("Takeoff"),
                 {{CheckitemKind::CR, QStringLiteral("Flaps"), QStringLiteral("UP")}});
    return document;
}

// Three pages and more: the multi-page document with a non-Latin checklist after it.
std::unique_ptr<Checklists> longDocument()
{
    // The added lines are single words with a number, such as Шаг7 and ΝΑΙ7, so that each can be
    // found by its text alone and checked against its column's edges. ΝΑΙ40 is the last text of
    // the document; finding it shows that the output was not cut short. The export test also wants
    // a line with "Flaps" and "UP", which has to come from multiPageDocument().
    auto document = multiPageDocument();
    std::vector<ItemSpec> items;
    for (int i = 1; i <= 40; ++i)
        items.push_back({CheckitemKind::CR, QStringLiteral("Шаг%1").arg(i), QStringLiteral("ΝΑΙ%1").arg(i)});
    addChecklist(*document, QStringLiteral("Посадка"), items);
    return document;
}

// The longest checklist a file holds, twice, with notes: thousands of pages.
std::unique_ptr<Checklists> longestDocument()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Socata TBM-700");
    std::vector<ItemSpec> items;
    // Two checklists of 32767 lines, the largest signed 16-bit number, make 65534 lines, each with
    // a note. That keeps the program busy long enough for a progress window to be seen and
    // cancelled.
    for (int i = 1; i <= 32767; ++i)
        items.push_back({CheckitemKind::CR, QStringLiteral("Challenge %1").arg(i), QStringLiteral("Response"),
                         QStringLiteral("Confirm the setting with the co-pilot, then go on.")});
    addChecklist(*document, QStringLiteral("Long"), items);
    addChecklist(*document, QStringLiteral("Longer"), items);
    return document;
}

// Answers the preview's question before thousands of pages.
void answerPreviewQuestion(Editor& editor, QMessageBox::StandardButton press)
{
    // Queues the answer and returns; the lambda runs later, when the question appears, so it holds
    // press by value. The number of pages in the text is left unchecked, as only the start and the
    // end of the sentence are compared.
    editor.responder.expect(QStringLiteral("the question before the preview"), [press](QDialog& dialog) {
        auto* box = qobject_cast<QMessageBox*>(&dialog);
        QVERIFY(box);
        QCOMPARE(box->windowTitle(), QStringLiteral("Print Preview"));
        QVERIFY2(box->text().startsWith(QLatin1String("The preview lays out all of the pages, about ")) &&
                     box->text().endsWith(QLatin1String("Do you want to see the preview?")),
                 qPrintable(box->text()));
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        box->button(press)->click();
    });
}

// A name other than "long" gives the short document, so a misspelt data row would run with that
// one instead of failing.
std::unique_ptr<Checklists> documentNamed(const QString& name)
{
    return name == QLatin1String("long") ? longDocument() : shortDocument();
}

// What Print makes of the document on a PDF printer with this paper and margins.
QString printedPdf(const Checklists& model, const QPageLayout& layout, const QString& path)
{
    // Builds a second set of checklists and gives it to an editor of its own, so the editor under
    // test is not involved in making the reference. Kind, challenge, response and notes are copied
    // for a line; a further field that changes the printout would have to be added here, or the
    // reference would differ from the export. A checklist without items is copied as an empty one.
    auto document = std::make_unique<Checklists>();
    document->aircraft = model.aircraft;
    for (const Checklist* checklist : model.inZorder()) {
        std::vector<ItemSpec> items;
        if (checklist->items)
            for (const Checkitem* item : checklist->items->inZorder())
                items.push_back({item->kind, item->challenge, item->response, item->notes});
        addChecklist(*document, checklist->key, items);
    }
    Editor editor(std::move(document));
    // The callable supplies the printer, so no print dialog has to be answered. The layout is set
    // before the printer is handed over, because the pages are laid out for the paper and margins
    // it has by then.
    printChecklists(editor.form, [&] {
        auto printer = pdfPrinter(path);
        printer->setPageLayout(layout);
        return printer;
    });
    return path;
}

// Chooses path in the Export PDF dialog after checking what the dialog offers.
void answerExportDialog(Editor& editor, const QString& path, const QString& suggested)
{
    // The lambda outlives this call, so it captures path and suggested by value. The checks on the
    // dialog come before chooseFile(), which ends the user's part.
    editor.responder.expectDialog<QFileDialog>([=](QFileDialog& dialog) {
        QCOMPARE(dialog.acceptMode(), QFileDialog::AcceptSave);
        QCOMPARE(dialog.nameFilters(), QStringList{QStringLiteral("PDF Files (*.pdf)")});
        QCOMPARE(dialog.defaultSuffix(), QStringLiteral("pdf"));
        // This is the object name of the name field in Qt's own file dialog; a native platform
        // dialog has no such child, and the check below would fail.
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(name);
        QCOMPARE(name->text(), suggested);
        chooseFile(dialog, path);
    });
}

QString wordsText(const PdfText& pdf)
{
    // Turns the words into one string, a line for each, such as "Flaps@1:72.0,100.3-95.1,112.0"
    // for text, page, left, top, right and bottom. Comparing two such strings compares text, order
    // and place at once. Positions are rounded to a tenth of a point, which absorbs smaller noise
    // from reading the files.
    QStringList texts;
    for (const PdfWord& word : pdf.words)
        texts.append(QStringLiteral("%1@%2:%3,%4-%5,%6")
                         .arg(word.text)
                         .arg(word.page)
                         .arg(word.xMin, 0, 'f', 1)
                         .arg(word.yMin, 0, 'f', 1)
                         .arg(word.xMax, 0, 'f', 1)
                         .arg(word.yMax, 0, 'f', 1));
    return texts.join(QLatin1Char('\n'));
}

// The dark pixels of a row of a page image between two x positions, in points at 72 dpi.
int darkPixels(const QImage& image, double y, double from, double to, int dotsPerInch)
{
    // Converts points to pixels: at 100 dpi the scale is 1.389, so a line at y = 90 points is
    // looked for in row 125. The image must hold one byte a pixel, as the loop reads its rows
    // directly.
    const double scale = dotsPerInch / 72.0;
    int count = 0;
    const int row = int(std::lround(y * scale));
    // Rounding can put a line one row above or below the computed one, so three rows are tried.
    // Rows outside the image are skipped.
    for (int dy = -1; dy <= 1; ++dy) {
        if (row + dy < 0 || row + dy >= image.height())
            continue;
        int inRow = 0;
        for (int x = int(from * scale); x <= int(to * scale) && x < image.width(); ++x)
            inRow += image.constScanLine(row + dy)[x] < 128;
        // The fullest row counts, not the sum, so a line two pixels thick does not count double
        // and a result can be compared with a length in pixels.
        count = std::max(count, inRow);
    }
    return count;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot of the same name. QVERIFY, QCOMPARE and QSKIP return from the function they stand in;
// inside a scripted lambda that leaves only the lambda, and the test goes on after it. Hence
// results are often stored in locals and checked once the action has returned.
class TestPrintExport : public QObject
{
    Q_OBJECT
private slots:
    // Runs before each data row, so a test may change the default locale, which holds for the
    // whole process, without affecting the next one. The British locale stands for A4 paper in
    // these tests.
    void init() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom)); }
    void cleanup() { QLocale::setDefault(QLocale::system()); }

    void bothCommandsAreEnabledWhenPrintIs()
    {
        // Goes through three states: no document, a document loaded, and the document closed
        // again. The last one catches commands that are enabled on loading but never disabled.
        Editor editor;
        const char* names[] = {"mnuPrint", "mnuPrintPreview", "mnuExportPdf"};
        for (const char* name : names)
            QVERIFY2(!editor.action(name)->isEnabled(), name);
        editor.form.document().reset(shortDocument(), {}, false);
        for (const char* name : names)
            QVERIFY2(editor.action(name)->isEnabled(), name);
        editor.action("mnuClose")->trigger();
        // Makes sure that the close went through before the commands are looked at; otherwise a
        // close that was refused would show up as an error in the enabling of the commands.
        QVERIFY(!editor.form.document().isLoaded());
        for (const char* name : names)
            QVERIFY2(!editor.action(name)->isEnabled(), name);
    }

    void exportWritesThePagesOfPrint_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("document");
        QTest::addColumn<QSizeF>("page"); // in points
        QTest::addColumn<int>("paper");
        const QLocale britain(QLocale::English, QLocale::UnitedKingdom);
        const QLocale states(QLocale::English, QLocale::UnitedStates);
        for (const char* document : {"short", "long"}) {
            // Sizes are landscape and in whole points: A4 is 297 by 210 mm, or 841.89 by 595.28
            // points, and Letter is 11 by 8.5 inches, or 792 by 612. The char pointer goes into
            // the row as a QString, which matches the column's type.
            QTest::addRow("%s, A4", document)
                << britain << document << QSizeF(842, 595) << int(QPageSize::A4);
            QTest::addRow("%s, Letter", document)
                << states << document << QSizeF(792, 612) << int(QPageSize::Letter);
        }
    }

    void exportWritesThePagesOfPrint()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, document);
        QFETCH(QSizeF, page);
        QFETCH(int, paper);
        // Must come before the export, which picks its paper by the default locale, and stay in
        // force until pdfPageLayout() is called below, so that the reference gets the same paper.
        QLocale::setDefault(locale);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());

        Editor editor(documentNamed(document));
        // Puts the editor in a state that an export could disturb: unsaved changes, a selected
        // row, a known title and undo count. All four are compared again after the export.
        editor.form.document().setDirty(true);
        editor.form.view().selectRow(DisplayRow(2));
        const QString title = editor.form.windowTitle();
        const int steps = editor.context().history().stack().count();
        const QString path = folder.filePath(QStringLiteral("kneeboard.pdf"));
        answerExportDialog(editor, path, editor.form.document().aircraft());
        editor.action("mnuExportPdf")->trigger();
        // One dialog was shown and one answered. The folder is new, so there is no file to replace
        // and no second question is due.
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(editor.responder.shown().size(), 1);

        // Nothing in the editor changed.
        QVERIFY(editor.form.document().dirty());
        QCOMPARE(editor.context().history().stack().count(), steps);
        QCOMPARE(editor.form.windowTitle(), title);
        QCOMPARE(editor.form.view().selectedRow(), DisplayRow(2));

        // Landscape pages of the locale's paper, as many as Print makes of it on that paper.
        const PdfText exported = readPdfText(path);
        QVERIFY2(exported.error.isEmpty(), qPrintable(exported.error));
        const int pages = pdfPageCount(path);
        // Two separate ways of counting the pages have to agree, before the count is used to
        // compare the export with the reference.
        QCOMPARE(pages, int(exported.pages.size()));
        QVERIFY(document == QLatin1String("long") ? pages >= 3 : pages == 1);
        for (const QSizeF& size : exported.pages) {
            // The file may hold fractions, such as 841.89 for the long side of A4, so both sides
            // are rounded to whole points.
            QCOMPARE(qRound(size.width()), qRound(page.width()));
            QCOMPARE(qRound(size.height()), qRound(page.height()));
        }
        const QPageLayout layout = pdfPageLayout();
        // The reference is printed with this layout, so its paper is first held against the data
        // row. The left margin then stands for the right one too in the arithmetic below, which
        // takes it off the page's width twice.
        QVERIFY(layout.pageSize().isEquivalentTo(QPageSize(QPageSize::PageSizeId(paper))));
        const double margin = layout.margins(QPageLayout::Point).left();
        const QString printed = printedPdf(editor.form.document().checklists(), layout,
                                           folder.filePath(QStringLiteral("printed.pdf")));
        QCOMPARE(pdfPageCount(printed), pages);

        // Every text where Print puts it, in the same type.
        const PdfText expected = readPdfText(printed);
        QVERIFY2(expected.error.isEmpty(), qPrintable(expected.error));
        // A mismatch here is reported as text with positions, which says more than the comparison
        // of page images further down; that is why it comes first.
        QCOMPARE(wordsText(exported), wordsText(expected));
        QString error;
        const QList<PdfTextRun> runs = readPdfTextRuns(path, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<PdfTextRun> expectedRuns = readPdfTextRuns(printed, error);
        // The loop indexes both lists with the same i, so their lengths must be equal before it
        // starts.
        QCOMPARE(runs.size(), expectedRuns.size());
        for (qsizetype i = 0; i < runs.size(); ++i) {
            // Joins text and font so that a failure names both. The size is a floating-point
            // number and is compared with a small tolerance instead.
            const QString seen = runs.at(i).text + QLatin1Char(' ') + runs.at(i).font;
            QCOMPARE(seen, expectedRuns.at(i).text + QLatin1Char(' ') + expectedRuns.at(i).font);
            QVERIFY2(std::abs(runs.at(i).size - expectedRuns.at(i).size) < 0.01, qPrintable(seen));
        }
        // Each checklist's name centred over a column, each one-word challenge at a column's left
        // edge and its response flush with the column's right edge.
        const double width = (page.width() - 2 * margin) * 20; // twips
        // A point is 20 twips. The layout arithmetic works in twips from the left margin, and this
        // turns the result into a position on the page in points.
        const auto points = [&](double twips) { return margin + twips / 20; };
        // The outer edges are 720 twips (36 points) inside the margins, and the gap in the middle
        // is 360 twips to either side. On a page 792 points wide with margins of 36, width is
        // 14400 twips: the left column runs from 72 to 378 and the right one from 414 to 720, both
        // 306 wide, with the middle at 396.
        const double lefts[] = {points(720), points(std::round(width / 2 + 360))};
        const double rights[] = {points(std::round(width / 2 - 360)), points(width - 720)};
        const auto column = [&](double x) { return x > points(width / 2) ? 1 : 0; };
        for (const Checklist* checklist : editor.form.document().checklists().inZorder()) {
            QList<PdfWord> title;
            // Pages count from 1, and the search stops at the first one that has the name as a
            // line.
            for (int number = 1; number <= pages && title.isEmpty(); ++number)
                title = exported.line(checklist->key, number);
            QVERIFY2(!title.isEmpty(), qPrintable(checklist->key));
            const int at = column(title.first().xMin);
            // The middle of the name, from the left of its first word to the right of its last,
            // must be the middle of its column. With the edges worked out above that is (72 + 378)
            // / 2 = 225 for the left column.
            QVERIFY2(std::abs((title.first().xMin + title.last().xMax) / 2 - (lefts[at] + rights[at]) / 2) <
                         1.5,
                     qPrintable(checklist->key));
            for (const Checkitem* item : checklist->items->inZorder()) {
                // Only lines with a one-word challenge and a one-word response can be looked up
                // with word(); the others are passed over, as are the other kinds of line. In the
                // short document this leaves "Закрылки" with "УБРАНЫ" and "Flaps" with "UP".
                if (item->kind != CheckitemKind::CR || item->challenge.contains(QLatin1Char(' ')) ||
                    item->response.contains(QLatin1Char(' ')))
                    continue;
                const PdfWord* challenge = exported.word(item->challenge);
                const PdfWord* response = exported.word(item->response);
                QVERIFY2(challenge && response, qPrintable(item->challenge));
                // Nearly equal tops show that the two words stand on the same line. The challenge
                // then decides the column for both, so a response that strayed into the other
                // column fails on its right edge.
                QVERIFY2(std::abs(challenge->yMin - response->yMin) < 0.5, qPrintable(item->challenge));
                const int side = column(challenge->xMin);
                QVERIFY2(std::abs(challenge->xMin - lefts[side]) < 1, qPrintable(item->challenge));
                QVERIFY2(std::abs(response->xMax - rights[side]) < 1, qPrintable(item->response));
            }
        }
        // The non-Latin texts come out as written, not as boxes or question marks.
        const QString checklist =
            document == QLatin1String("long") ? QStringLiteral("Посадка") : QStringLiteral("Перед");
        // The lookup is for single words, so the first word stands in for the name "Перед
        // запуском". On failure the message lists all the words that were read.
        QVERIFY2(exported.word(checklist), qPrintable(wordsText(exported)));
        QVERIFY(exported.word(document == QLatin1String("long") ? QStringLiteral("ΝΑΙ40")
                                                                : QStringLiteral("Πτερύγια")));

        // Fonts go into the file, so it reads the same on a machine without them.
        const QList<PdfFont> fonts = readPdfFonts(path, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!fonts.isEmpty());
        for (const PdfFont& font : fonts)
            QVERIFY2(font.embedded, qPrintable(font.name));

        // Rules and leaders drawn as Print draws them: the pages look the same.
        constexpr int dotsPerInch = 100;
        for (int number = 1; number <= pages; ++number) {
            // Both files go through the same renderer at the same resolution, so the images can be
            // required to be equal pixel for pixel, with no tolerance.
            const QImage image = renderPdfPage(path, number, dotsPerInch, error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            const QImage expectedImage = renderPdfPage(printed, number, dotsPerInch, error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QVERIFY2(image == expectedImage, qPrintable(QStringLiteral("page %1 differs").arg(number)));

            // The rule under the title, 18 pt below its foot, from margin to margin.
            const QList<PdfWord> header = exported.lineStartingWith(
                document == QLatin1String("long") ? QStringLiteral("Socata") : QStringLiteral("Ту-134"),
                number);
            QVERIFY(!header.isEmpty());
            // The rule starts 36 points inside the margin, the same 720 twips as the outer edges
            // of the columns. With a page of 792 and margins of 36 it runs from 72 to 720, which
            // is 648 points or 900 pixels at 100 dpi; at least 898 must be dark, allowing for
            // rounding at the two ends.
            const double ruleFrom = margin + 36;
            const double ruleY = header.first().yMax + 18;
            const int ruleLength = int(std::lround((page.width() - 2 * ruleFrom) * dotsPerInch / 72));
            QVERIFY2(darkPixels(image, ruleY, ruleFrom, page.width() - ruleFrom, dotsPerInch) >=
                         ruleLength - 2,
                     qPrintable(QString::number(
                         darkPixels(image, ruleY, ruleFrom, page.width() - ruleFrom, dotsPerInch))));
        }
        // A dash-dot-dot leader between "Flaps" and "UP": partly inked along the foot of the line.
        const QList<PdfWord> flaps = exported.lineStartingWith(QStringLiteral("Flaps"));
        // Both words must be alone on their line, since first() and last() are used below as the
        // two ends of the leader.
        QVERIFY2(flaps.size() == 2 && flaps.last().text == QLatin1String("UP"),
                 qPrintable(wordsText(exported)));
        const QImage last = renderPdfPage(path, flaps.first().page, 288, error);
        // Ten points are left off at either end to keep the letters and the space beside them out
        // of the count. At 288 dpi a point is exactly 4 pixels, hence the factor in span.
        const int leader =
            darkPixels(last, flaps.first().yMax, flaps.first().xMax + 10, flaps.last().xMin - 10, 288);
        const int span = int((flaps.last().xMin - flaps.first().xMax - 20) * 4);
        // A solid line would fill the span and a missing one would leave it empty, so the ink must
        // lie between a quarter and three quarters. For a gap of 220 points, span is (220 - 20) *
        // 4 = 800, and between 200 and 600 pixels have to be dark.
        QVERIFY2(leader > span / 4 && leader < span * 3 / 4,
                 qPrintable(QStringLiteral("%1 of %2").arg(leader).arg(span)));
    }

    void previewShowsThePagesOfPrint_data()
    {
        QTest::addColumn<QString>("document");
        QTest::newRow("one page") << "short";
        QTest::newRow("pages and columns") << "long";
    }

    void previewShowsThePagesOfPrint()
    {
        QFETCH(QString, document);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Editor editor(documentNamed(document));
        const int steps = editor.context().history().stack().count();
        // No document has -1 pages, so the comparison below cannot succeed by chance if the script
        // never got as far as counting.
        int previewPages = -1;
        QPageLayout layout;
        editor.responder.expectDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            previewPages = preview->pageCount();
            // The layout is copied out while the dialog is open, so that the reference can be
            // printed later on the very paper and margins the preview used.
            layout = dialog.printer()->pageLayout();
            QCOMPARE(preview->orientation(), QPageLayout::Landscape);
            dialog.reject();
        });
        editor.action("mnuPrintPreview")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(!editor.form.document().dirty());
        QCOMPARE(editor.context().history().stack().count(), steps);

        const QString printed = printedPdf(editor.form.document().checklists(), layout,
                                           folder.filePath(QStringLiteral("printed.pdf")));
        QCOMPARE(previewPages, pdfPageCount(printed));
        QVERIFY(document == QLatin1String("long") ? previewPages >= 3 : previewPages == 1);
    }

    // On the default printer's paper the three commands make the same pages: Print on the
    // printer (here into a file), the preview of it, and Export PDF.
    void allThreeMakeTheSamePages()
    {
        const std::unique_ptr<QPrinter> printer = defaultPrinter();
        if (!printer)
            QSKIP("there is no default printer; scripts/start-cups makes one");
        // Print and the preview follow the printer's paper, but the export follows the locale. The
        // locale is therefore matched to the printer; A4 needs no change, as init() has already
        // chosen it. With another paper the three could not be compared.
        const QPageSize paper = printer->pageLayout().pageSize();
        if (paper.isEquivalentTo(QPageSize(QPageSize::Letter)))
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        else if (!paper.isEquivalentTo(QPageSize(QPageSize::A4)))
            QSKIP("the default printer's paper is neither A4 nor Letter");
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        auto document = std::make_unique<Checklists>();
        document->aircraft = QStringLiteral("Socata TBM-700");
        // 40 checklists of 30 lines make 1200 lines with distinct texts, from C1.1 to C40.30, so a
        // line that moved or went missing shows in the comparison of words.
        for (int c = 1; c <= 40; ++c) {
            std::vector<ItemSpec> items;
            for (int i = 1; i <= 30; ++i)
                items.push_back({CheckitemKind::CR, QStringLiteral("C%1.%2").arg(c).arg(i),
                                 QStringLiteral("R%1.%2").arg(c).arg(i)});
            addChecklist(*document, QStringLiteral("Checklist %1").arg(c), items);
        }
        Editor editor(std::move(document));

        const QString printed = folder.filePath(QStringLiteral("printed.pdf"));
        // Uses a fresh printer object with the default printer's settings and sends its output to
        // a file, so nothing goes to paper. The one fetched above served only to learn the paper
        // size.
        printChecklists(editor.form, [&] {
            std::unique_ptr<QPrinter> onPaper = defaultPrinter();
            onPaper->setOutputFormat(QPrinter::PdfFormat);
            onPaper->setOutputFileName(printed);
            return onPaper;
        });
        int previewPages = -1;
        editor.responder.expectDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
            previewPages = dialog.findChild<QPrintPreviewWidget*>()->pageCount();
            dialog.reject();
        });
        editor.action("mnuPrintPreview")->trigger();
        const QString exported = folder.filePath(QStringLiteral("exported.pdf"));
        answerExportDialog(editor, exported, editor.form.document().aircraft());
        editor.action("mnuExportPdf")->trigger();
        QCOMPARE(editor.responder.pending(), 0);

        const int pages = pdfPageCount(printed);
        // With many pages, a small difference in the room on a page adds up until the page counts
        // differ; a short document could hide it.
        QVERIFY2(pages >= 20, qPrintable(QString::number(pages)));
        QCOMPARE(pdfPageCount(exported), pages);
        QCOMPARE(previewPages, pages);
        const PdfText printedText = readPdfText(printed);
        const PdfText exportedText = readPdfText(exported);
        QVERIFY2(printedText.error.isEmpty() && exportedText.error.isEmpty(),
                 qPrintable(printedText.error + exportedText.error));
        QCOMPARE(wordsText(exportedText), wordsText(printedText));
    }

    // A long export or preview shows its progress, with Cancel, while events go on being
    // handled; Cancel writes no file, shows no preview and changes nothing. A print shows its
    // progress without Cancel and prints whole.
    void longPrintoutsShowProgressAndCancel_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Export PDF") << "mnuExportPdf";
        QTest::newRow("Print Preview") << "mnuPrintPreview";
        QTest::newRow("Print") << "mnuPrint";
    }

    void longPrintoutsShowProgressAndCancel()
    {
        QFETCH(QString, command);
        Editor editor(longestDocument());
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("long.pdf"));

        // The user waits a few moments with the progress on show, then cancels.
        int ticks = 0;
        // ticks counts the timer's firings, which need a running event loop, and ticksShown the
        // ones that found a progress window. Together they show that events were handled while the
        // pages were being made.
        int ticksShown = 0;
        bool cancelOffered = false;
        QString shown;
        QTimer user;
        user.setInterval(20);
        QObject::connect(&user, &QTimer::timeout, [&] {
            ++ticks;
            // The progress window does not pass through the responder, as the counts of shown
            // dialogs below confirm, so it is looked for among the application's top-level
            // windows.
            for (QWidget* window : QApplication::topLevelWidgets()) {
                auto* progress = qobject_cast<QProgressDialog*>(window);
                if (!progress || !progress->isVisible())
                    continue;
                shown = progress->windowTitle() + QLatin1String(": ") + progress->labelText();
                QCOMPARE(progress->windowModality(), Qt::ApplicationModal);
                // The first two sightings are let pass. At 20 ms a tick, this proves that the
                // window stays up and that events keep coming, before Cancel is pressed at the
                // third.
                if (++ticksShown < 3)
                    continue;
                // Print has no visible Cancel button, so in that row the loop finds nothing to
                // click and cancelOffered stays false.
                for (QPushButton* button : progress->findChildren<QPushButton*>())
                    if (button->isVisible() && button->text() == QLatin1String("Cancel")) {
                        cancelOffered = true;
                        button->click();
                    }
            }
        });
        user.start();
        bool previewClosed = false;
        if (command == QLatin1String("mnuExportPdf")) {
            answerExportDialog(editor, path, editor.form.document().aircraft());
        } else if (command == QLatin1String("mnuPrintPreview")) {
            answerPreviewQuestion(editor, QMessageBox::Yes);
            editor.responder.expectDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
                // Waits, handling events, until the preview closes by itself after the timer's
                // click on Cancel. The script does not reject the dialog, since that would hide a
                // preview that stays open.
                QTRY_VERIFY(dialog.isHidden());
                previewClosed = dialog.result() == QDialog::Rejected;
            });
        }
        QElapsedTimer clock;
        clock.start();
        const bool printing = command == QLatin1String("mnuPrint");
        // Print is called with a PDF printer, which avoids the print dialog; the other two
        // commands go through their menu actions.
        if (printing)
            printChecklists(editor.form, [&] { return pdfPrinter(path); });
        else
            editor.action(command.toLatin1().constData())->trigger();
        user.stop();
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY2(!shown.isEmpty(), qPrintable(QStringLiteral("no progress in %1 ms").arg(clock.elapsed())));
        QVERIFY2(ticksShown >= 3 && ticks >= 3, "no events handled while the pages were made");
        // Print shows no scripted dialog, the export shows its file dialog, and the preview shows
        // the question and then itself.
        QCOMPARE(editor.responder.shown().size(), printing                                   ? 0
                                                  : command == QLatin1String("mnuExportPdf") ? 1
                                                                                             : 2);
        QCOMPARE(cancelOffered, !printing);
        // A print must be complete, hence the large page count, while a cancelled export may not
        // leave even a partial file behind.
        if (printing)
            QVERIFY(pdfPageCount(path) > 2000);
        else
            QVERIFY(!QFileInfo::exists(path));
        QCOMPARE(previewClosed, command == QLatin1String("mnuPrintPreview"));
        QVERIFY(!editor.form.document().dirty());
        qInfo("%s, %s after %lld ms", qPrintable(shown), printing ? "printed" : "cancelled", clock.elapsed());
    }

    // Before thousands of pages the preview asks; No shows nothing.
    void previewAsksBeforeThousandsOfPages()
    {
        Editor editor(longestDocument());
        answerPreviewQuestion(editor, QMessageBox::No);
        editor.action("mnuPrintPreview")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        // One dialog in all means that the question was shown and the preview was not.
        QCOMPARE(editor.responder.shown().size(), 1);
    }

    // On screen the leader keeps its dash, dot, dot: no dash longer than the printed one.
    void previewDrawsLeadersAsPrintDoes()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        Editor editor(shortDocument());
        QImage page;
        QPageLayout layout;
        editor.responder.expectDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
            auto* view = dialog.findChild<QGraphicsView*>();
            QVERIFY(view && view->scene());
            layout = dialog.printer()->pageLayout();
            // The scene holds the pages in printer pixels, the first at the origin.
            const QRectF paper = layout.fullRectPixels(dialog.printer()->resolution());
            // The height follows the paper's proportions: for A4, 1400 * 595 / 842 gives about
            // 989. One byte a pixel lets the rows be read directly further down. A new QImage has
            // undefined contents, so it is filled with white before anything is drawn.
            page = QImage(1400, int(1400 * paper.height() / paper.width()), QImage::Format_Grayscale8);
            page.fill(Qt::white);
            QPainter painter(&page);
            // Maps the first page's area of the scene onto the whole image. Painting has to end
            // before the image is read, and it happens while the dialog, and so its scene, still
            // exists.
            view->scene()->render(&painter, QRectF(page.rect()), paper);
            painter.end();
            dialog.reject();
        });
        editor.action("mnuPrintPreview")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        // The image stays null if the script stopped early, and the measurements below would then
        // read rows that do not exist.
        QVERIFY(!page.isNull());

        const PdfText printed = readPdfText(printedPdf(editor.form.document().checklists(), layout,
                                                       folder.filePath(QStringLiteral("printed.pdf"))));
        QVERIFY2(printed.error.isEmpty(), qPrintable(printed.error));
        const QList<PdfWord> line = printed.lineStartingWith(QStringLiteral("Flaps"));
        QVERIFY(line.size() == 2);
        const double scale = page.width() / layout.fullRect(QPageLayout::Point).width(); // pixels to a point
        // Words are measured in the printed file, whose layout is the preview's, and turned into
        // pixels: on A4 the scale is 1400 / 842, about 1.66. Twelve points at either end keep the
        // letters out.
        const int from = int((line.first().xMax + 12) * scale), to = int((line.last().xMin - 12) * scale);
        int longest = 0, runs = 0;
        // The leader may land a row or two off after rounding, so five rows are scanned. The
        // longest run is taken over all of them, the number of runs from the row that has the
        // most.
        for (int row = int(line.first().yMax * scale) - 2; row <= int(line.first().yMax * scale) + 2; ++row) {
            int run = 0, rowRuns = 0;
            for (int x = from; x <= to; ++x) {
                // The limit is close to white because a thin line is drawn in light grey here,
                // which the limit of 128 used for the printed pages would miss.
                const bool inked = page.constScanLine(row)[x] < 250;
                // A run begins at an inked pixel that follows a blank one, so this must be counted
                // before run is updated. The pixels ink, ink, blank, ink give two runs, the
                // longest of them 2.
                rowRuns += inked && run == 0;
                run = inked ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            runs = std::max(runs, rowRuns);
        }
        // A dash is 90 twips, 4.5 points, long; a line thinner than a pixel shows grey.
        const QString seen = QStringLiteral("%1 runs, the longest %2 pixels").arg(runs).arg(longest);
        // A leader that turned into a solid line would be a single run, and an absent one none at
        // all.
        QVERIFY2(runs >= 10, qPrintable(seen));
        // On A4 a dash is about 7.5 pixels; the 2 extra allow for its blurred ends, so a run of 9
        // passes and one of 10 does not.
        QVERIFY2(longest <= 4.5 * scale + 2, qPrintable(seen));
    }

    void previewPrintsWhereItsPrintDialogSays_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("printed") << true;
        QTest::newRow("print dialog cancelled") << false;
    }

    void previewPrintsWhereItsPrintDialogSays()
    {
        QFETCH(bool, confirm);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("from preview.pdf"));
        Editor editor(longDocument());
        int previewPages = -1;
        bool closed = false;
        editor.responder.expectDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            previewPages = preview->pageCount();
            // The printer chosen there is a PDF file.
            editor.responder.expectDialog<QPrintDialog>([&](QPrintDialog& print) {
                if (!confirm) {
                    print.reject();
                    return;
                }
                auto* printers = print.findChild<QComboBox*>(QStringLiteral("printers"));
                auto* name = print.findChild<QLineEdit*>(QStringLiteral("filename"));
                QVERIFY(printers && name);
                // findText() gives -1 when the entry is missing, which leaves nothing selected and
                // is caught by the next check. The file name is set after the choice, so whatever
                // the choice does to that field cannot undo it.
                printers->setCurrentIndex(printers->findText(QStringLiteral("Print to File (PDF)")));
                QVERIFY(printers->currentIndex() >= 0);
                name->setText(path);
                print.accept();
            });
            QAction* print = nullptr;
            for (QAction* action : dialog.findChildren<QAction*>())
                if (action->text() == QLatin1String("Print"))
                    print = action;
            QVERIFY(print);
            print->trigger();
            // After a confirmed print the preview should have closed itself; after a cancelled one
            // it should still be open. In the second case the script has to close it, or the menu
            // action would not return.
            closed = dialog.isHidden();
            if (!closed)
                dialog.reject();
        });
        editor.action("mnuPrintPreview")->trigger();
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(closed, confirm);
        QCOMPARE(QFileInfo::exists(path), confirm);
        // What was printed from the preview has as many pages as the preview showed.
        if (confirm)
            QCOMPARE(pdfPageCount(path), previewPages);
        QVERIFY(!editor.form.document().dirty());
    }

    // The preview's page setup asks through the runner too, and the preview follows its choice.
    void previewFollowsItsPageSetup()
    {
        Editor editor(shortDocument());
        // Both start with the value that cannot hide a failure: if the script never runs, shown is
        // still landscape and fails the last check, and setupOffered does not lead to a skip.
        QPageLayout::Orientation shown = QPageLayout::Landscape;
        bool setupOffered = true;
        editor.responder.expectDialog<QPrintPreviewDialog>([&](QPrintPreviewDialog& dialog) {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            QAction* pageSetup = nullptr;
            QAction* portrait = nullptr;
            for (QAction* action : dialog.findChildren<QAction*>()) {
                if (action->text() == QLatin1String("Page setup"))
                    pageSetup = action;
                if (action->text() == QLatin1String("Portrait"))
                    portrait = action;
            }
            setupOffered = pageSetup && pageSetup->isEnabled();
            // A missing preview widget or Portrait button also ends here, but with setupOffered
            // true, so the test fails on the orientation instead of being skipped.
            if (!preview || !portrait || !setupOffered) {
                dialog.reject();
                return;
            }
            editor.responder.expectDialog<QPageSetupDialog>([&](QPageSetupDialog& setup) {
                // Qt's own dialog hands its choice to the printer at the end of exec(), which a
                // scripted answer does not run.
                setup.printer()->setPageOrientation(QPageLayout::Portrait);
                setup.accept();
            });
            pageSetup->trigger();
            // Read after the page setup has returned, so it is the orientation the preview took
            // over from it.
            shown = preview->orientation();
            // The toolbar shows the orientation the pages now have.
            QVERIFY(portrait->isChecked());
            dialog.reject();
        });
        editor.action("mnuPrintPreview")->trigger();
        // The skip stands here because inside the script it would leave only the lambda.
        if (!setupOffered)
            QSKIP("the preview offers no page setup without a printer");
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(shown, QPageLayout::Portrait);
    }

    // A reader finds every word as it is spelt, ligatures or not, and lists the file by the
    // aircraft's name; Export PDF and Print alike.
    void pdfTextReadsAsWritten_data()
    {
        QTest::addColumn<bool>("exported");
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<QString>("pdfTitle");
        // The letter takes two bytes in UTF-8, so the whole name has 4 + 600 = 604 bytes. The
        // shortened one has 4 + 248 + 3 = 255; one more letter would make it 257.
        const QString tall = QStringLiteral("Fly ") + QString(300, QChar(0x0416));
        for (const bool exported : {true, false}) {
            const char* how = exported ? "Export PDF" : "Print";
            QTest::addRow("%s", how) << exported << "Cessna 172 Preflight Office"
                                     << "Cessna 172 Preflight Office";
            // 255 bytes at most, as a print queue takes a job's name: 124 two-byte letters and
            // the three bytes of an ellipsis after "Fly ".
            QTest::addRow("%s, a long name", how)
                << exported << tall << tall.left(4 + 124) + QStringLiteral("\u2026");
            // Without an aircraft the title falls back on the same text the export writes as the
            // file's creator.
            QTest::addRow("%s, no name", how) << exported << ""
                                              << "Tallyrun Editor";
        }
    }

    void pdfTextReadsAsWritten()
    {
        QFETCH(bool, exported);
        QFETCH(QString, aircraft);
        QFETCH(QString, pdfTitle);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        auto document = std::make_unique<Checklists>();
        document->aircraft = aircraft;
        // The words are picked for the letter groups ff, ffi, fl and fi, which fonts often draw as
        // one glyph. If the file mapped such a glyph wrongly, the word would look right on the
        // page but not be found by a search.
        addChecklist(*document, QStringLiteral("Preflight"),
                     {{CheckitemKind::CR, QStringLiteral("Fuel shutoff"), QStringLiteral("Affixed"),
                       QStringLiteral("Fill the flight log first")}});
        Editor editor(std::move(document));
        // The file is named differently from the aircraft, so a title taken from the file name
        // would not pass, least of all in the row without an aircraft.
        editor.form.document().setFile(folder.filePath(QStringLiteral("c172.xml")), false);
        const QString path = folder.filePath(QStringLiteral("kneeboard.pdf"));
        if (exported) {
            answerExportDialog(editor, path, aircraft);
            editor.action("mnuExportPdf")->trigger();
        } else {
            printChecklists(editor.form, [&] { return pdfPrinter(path); });
        }
        QCOMPARE(editor.responder.pending(), 0);
        // What a reader's search looks through: the characters the file maps its glyphs to.
        const QStringList words = pdfPlainText(path).split(QRegularExpression(QStringLiteral("\\s+")));
        // Whole words are compared, so a word broken up by a stray space is not found.
        for (const char* word : {"Preflight", "shutoff", "Affixed", "Fill", "flight", "first"})
            QVERIFY2(words.contains(QString::fromLatin1(word)),
                     qPrintable(word + (QLatin1Char('\n') + words.join(QLatin1Char(' ')))));
        QCOMPARE(pdfInfoField(path, QStringLiteral("Title")), pdfTitle);
        // Checked for the export alone, since in the other rows the test itself supplies the
        // printer.
        if (exported)
            QCOMPARE(pdfInfoField(path, QStringLiteral("Creator")), QStringLiteral("Tallyrun Editor"));
    }

    void failedExportChangesNothing_data()
    {
        QTest::addColumn<Failure>("failure");
        QTest::addColumn<QString>("reason");
        // The reasons are parts of the messages expected from the system or from Qt, in English;
        // the test looks for them anywhere in the text shown.
        QTest::newRow("folder removed") << Failure::FolderRemoved << "No such file or directory";
        QTest::newRow("target is a folder") << Failure::TargetIsFolder << "refers to a directory";
        QTest::newRow("disk full") << Failure::DiskFull << "No space left on device";
    }

    void failedExportChangesNothing()
    {
        QFETCH(Failure, failure);
        QFETCH(QString, reason);
        QTemporaryDir root;
        QVERIFY(root.isValid());
        const QString failing = root.filePath(QStringLiteral("target"));
        QVERIFY(QDir().mkdir(failing));
        // Declared after root and so destroyed before it, while the folder the disk was made on
        // still exists.
        std::unique_ptr<SmallDisk> disk;
        if (failure == Failure::DiskFull) {
            disk = std::make_unique<SmallDisk>(failing);
            if (!disk->mounted())
                QSKIP(qPrintable(QStringLiteral("a full disk needs a small tmpfs, and mounting one is not "
                                                "permitted here (%1); run the test as root to include it")
                                     .arg(disk->error())));
        }
        const QString target = failing + QStringLiteral("/Cub.pdf");
        const QByteArray previous = "%PDF-1.4 the kneeboard the user chose to replace\n";
        // The old file is written first and the disk filled afterwards, as a full disk would have
        // no room for it.
        writeBytes(target, previous);
        if (disk)
            disk->fill();

        Editor editor(longDocument());
        editor.form.document().setDirty(true);
        QMap<QString, QByteArray> files;
        // Three answers are queued in the order the dialogs appear: the file dialog, the question
        // about replacing, and the message about the failure.
        answerExportDialog(editor, target, editor.form.document().aircraft());
        editor.responder.expect(QStringLiteral("the question whether to replace"), [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            QCOMPARE(box->text(), QStringLiteral("Cub.pdf already exists.\nDo you want to replace it?"));
            box->button(QMessageBox::Yes)->click();
            // The failure strikes after the last prompt, just before the editor writes.
            if (failure == Failure::FolderRemoved)
                QVERIFY(QDir().rename(failing, failing + QStringLiteral(" moved")));
            else if (failure == Failure::TargetIsFolder)
                QVERIFY(QFile::remove(target) && QDir().mkdir(target));
            // Taken after the test has moved or replaced things itself, so that the later
            // comparison shows only what the export did.
            files = snapshot(root.path());
        });
        QString shown;
        editor.responder.expect(QStringLiteral("the failure"), [&](QDialog& dialog) {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            QVERIFY(box);
            shown = box->text();
            QCOMPARE(box->windowTitle(), QStringLiteral("Export PDF"));
            QCOMPARE(box->icon(), QMessageBox::Critical);
            QCOMPARE(box->standardButtons(), QMessageBox::Ok);
            box->button(QMessageBox::Ok)->click();
        });
        editor.action("mnuExportPdf")->trigger();
        QCOMPARE(editor.responder.pending(), 0);

        // The message must name the full path that was chosen, followed by the cause.
        const QString start = QStringLiteral("The checklists could not be exported to \"%1\": ").arg(target);
        QVERIFY2(shown.startsWith(start), qPrintable(shown));
        QVERIFY2(shown.contains(reason), qPrintable(shown));
        // No file changed, none came or went: no temporary file is left behind.
        QCOMPARE(snapshot(root.path()), files);
        // In the case of the folder the test has removed the old file itself, so there are no
        // bytes left to compare.
        if (failure != Failure::TargetIsFolder) {
            // Renaming the folder took the old file along, so it is now found as "target
            // moved/Cub.pdf" under the root.
            const QString now = failure == Failure::FolderRemoved
                                    ? QString(target).replace(failing, failing + QStringLiteral(" moved"))
                                    : target;
            QCOMPARE(readBytes(now), previous);
        }
        // A failed export may not mark the document as saved.
        QVERIFY(editor.form.document().dirty());
    }
};

// Supplies main() with the application object that the widgets need. The class is defined in a
// .cpp file, so the code moc generates for it has to be included at the end.
QTEST_MAIN(TestPrintExport)
#include "tst_printexport.moc"
