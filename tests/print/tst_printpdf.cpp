#include "PdfText.h"
#include "PrintTestDocuments.h"
#include "mainwindow/ChecklistView.h"
#include "print/PrintCommand.h"
#include "support/Editor.h"

#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

namespace {

const QString applicationTitle = QStringLiteral("Tallyrun Editor");

// A4 landscape less half-inch margins, in twips as the printout sees it, and where its lengths
// land on the PDF page, in points.
struct PageGeometry
{
    static constexpr double margin = 36;
    double width = (841.89 - 2 * margin) * 20;
    double height = (595.28 - 2 * margin) * 20;

    static double points(double twips) { return margin + twips / 20; }
    double leftColumnLeft() const { return points(720); }
    double leftColumnRight() const { return points(std::round(width / 2 - 360)); }
    double rightColumnLeft() const { return points(std::round(width / 2 + 360)); }
    double rightColumnRight() const { return points(width - 720); }
    double bottomLimit() const { return points(height - 720); }
    double pageCentre() const { return points(width / 2); }
};

struct ItemPlace
{
    int page;
    bool right;
    double top;
};

double centreOf(const QList<PdfWord>& line)
{
    return (line.first().xMin + line.last().xMax) / 2;
}

QString describe(const PdfWord& word)
{
    return QStringLiteral("%1 on page %2 at %3,%4")
        .arg(word.text)
        .arg(word.page)
        .arg(word.xMin)
        .arg(word.yMin);
}

} // namespace

class TestPrintPdf : public QObject
{
    Q_OBJECT
private slots:
    void init() { QVERIFY(m_folder.isValid()); }

    void printsTheLayoutOnLandscapePages()
    {
        const QString path = m_folder.filePath(QStringLiteral("printout.pdf"));
        Editor editor(multiPageDocument());
        printChecklists(editor.form, [&path] { return pdfPrinter(path); });

        const PdfText pdf = readPdfText(path);
        QVERIFY2(pdf.error.isEmpty(), qPrintable(pdf.error));
        QVERIFY(pdf.pages.size() >= 2);
        const PageGeometry page;
        const double tolerance = 1.5;
        for (const QSizeF& size : pdf.pages) {
            QCOMPARE(qRound(size.width()), 842);
            QCOMPARE(qRound(size.height()), 595);
        }

        for (int number = 1; number <= pdf.pages.size(); ++number) {
            const QList<PdfWord> header = pdf.lineStartingWith(QStringLiteral("Socata"), number);
            QVERIFY2(header.size() == 2,
                     qPrintable(QStringLiteral("no aircraft title on page %1").arg(number)));
            QVERIFY(std::abs(centreOf(header) - page.pageCentre()) < tolerance);
            const PdfWord* digits = nullptr;
            for (const PdfWord& word : pdf.words)
                if (word.page == number && word.text == QString::number(number) &&
                    word.yMin < header.first().yMax)
                    digits = &word;
            QVERIFY2(digits, qPrintable(QStringLiteral("no page number on page %1").arg(number)));
            // The digits end one blank's width right of the margin.
            QVERIFY2(digits->xMax > page.rightColumnRight() && digits->xMax < page.rightColumnRight() + 5,
                     qPrintable(describe(*digits)));
        }

        const QList<PdfWord> firstTitle = pdf.lineStartingWith(QStringLiteral("Before"), 1);
        QCOMPARE(firstTitle.size(), 3);
        QVERIFY(std::abs(centreOf(firstTitle) - (page.leftColumnLeft() + page.leftColumnRight()) / 2) <
                tolerance);

        QList<ItemPlace> places;
        for (int i = 1; i <= 60; ++i) {
            const PdfWord* challenge = pdf.word(QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0')));
            const PdfWord* response = pdf.word(QStringLiteral("R%1").arg(i, 2, 10, QLatin1Char('0')));
            QVERIFY2(challenge && response, qPrintable(QStringLiteral("item %1 missing").arg(i)));
            const bool right = challenge->xMin > page.pageCentre();
            const double left = right ? page.rightColumnLeft() : page.leftColumnLeft();
            const double edge = right ? page.rightColumnRight() : page.leftColumnRight();
            QVERIFY2(std::abs(challenge->xMin - left) < 1, qPrintable(describe(*challenge)));
            QVERIFY2(std::abs(response->xMax - edge) < 1, qPrintable(describe(*response)));
            QVERIFY2(std::abs(response->yMin - challenge->yMin) < 0.5, qPrintable(describe(*response)));
            QVERIFY2(challenge->yMax < page.bottomLimit() + 1, qPrintable(describe(*challenge)));
            places.append({challenge->page, right, challenge->yMin});
        }

        // Down the left column, on down the right one, then the next page's left column, each
        // new column starting at the same height.
        QList<int> columnStarts;
        for (qsizetype i = 1; i < places.size(); ++i) {
            const ItemPlace& before = places.at(i - 1);
            const ItemPlace& place = places.at(i);
            if (place.page == before.page && place.right == before.right) {
                QVERIFY(place.top > before.top);
                continue;
            }
            const bool nextColumn = place.page == before.page && place.right && !before.right;
            const bool nextPage = place.page == before.page + 1 && !place.right && before.right;
            QVERIFY2(nextColumn || nextPage, qPrintable(QStringLiteral("item %1 out of place").arg(i + 1)));
            // The column was full: one more line would have ended below the limit.
            const double step = places.at(i - 1).top - places.at(i - 2).top;
            QVERIFY(before.top + 2 * step - 9 > page.bottomLimit() - 1);
            columnStarts.append(int(i));
        }
        QVERIFY2(columnStarts.size() >= 2, "the items fill fewer than three columns");
        QVERIFY(places.at(0).top > firstTitle.first().yMax);
        for (int start : columnStarts)
            QVERIFY(std::abs(places.at(start).top - places.at(columnStarts.first()).top) < 0.3);
        QVERIFY(places.at(columnStarts.first()).top < places.at(0).top);

        const QList<PdfWord> takeoff = pdf.lineStartingWith(QStringLiteral("Takeoff"));
        QCOMPARE(takeoff.size(), 1);
        const bool right = takeoff.first().xMin > page.pageCentre();
        const double columnCentre = right ? (page.rightColumnLeft() + page.rightColumnRight()) / 2
                                          : (page.leftColumnLeft() + page.leftColumnRight()) / 2;
        QVERIFY2(std::abs(centreOf(takeoff) - columnCentre) < tolerance,
                 qPrintable(describe(takeoff.first())));
        QVERIFY(!pdf.lineStartingWith(QStringLiteral("IF")).isEmpty());
        QVERIFY(pdf.word(QStringLiteral("COMPLETE")));
    }

    void printingChangesNothing()
    {
        const QString path = m_folder.filePath(QStringLiteral("unchanged.pdf"));
        Editor editor(multiPageDocument());
        editor.form.state().dirty = true;
        editor.form.view().selectRow(3);
        const QString title = editor.form.windowTitle();
        const QStringList items = editor.itemsOf(QStringLiteral("Before Engine Start"));

        printChecklists(editor.form, [&path] { return pdfPrinter(path); });

        QVERIFY(QFileInfo(path).size() > 0);
        QVERIFY(editor.form.state().dirty);
        QCOMPARE(editor.form.windowTitle(), title);
        QCOMPARE(editor.form.view().selectedRow(), 3);
        QCOMPARE(editor.itemsOf(QStringLiteral("Before Engine Start")), items);
        QCOMPARE(editor.responder.shown(), QStringList());
    }

    void withoutAPrinterOnlySaysSo()
    {
        Editor editor(multiPageDocument());
        editor.responder.expectMessage(
            QStringLiteral("There is no default printer to print on. Install a printer or "
                           "make one the default printer, then print again."),
            applicationTitle, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok);
        printChecklists(editor.form, [] { return std::unique_ptr<QPrinter>(); });
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(!editor.form.state().dirty);
    }

    void aPrinterErrorOnlySaysSo()
    {
        const QString path = m_folder.filePath(QStringLiteral("missing/folder/printout.pdf"));
        Editor editor(multiPageDocument());
        editor.responder.expectMessage(
            QStringLiteral("The printer reported an error. The checklists could not be "
                           "printed."),
            applicationTitle, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        printChecklists(editor.form, [&path] { return pdfPrinter(path); });
        QCOMPARE(editor.responder.pending(), 0);
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(!editor.form.state().dirty);
    }

    void nothingToPrintWithoutADocument()
    {
        Editor editor;
        bool asked = false;
        printChecklists(editor.form, [&asked] {
            asked = true;
            return std::unique_ptr<QPrinter>();
        });
        QVERIFY(!asked);
        QVERIFY(!editor.action("mnuPrint")->isEnabled());
    }

private:
    QTemporaryDir m_folder;
};

QTEST_MAIN(TestPrintPdf)
#include "tst_printpdf.moc"
