/*
 * Two tests drive the editor with Ctrl+P against a real print queue. The first prints the same
 * document into a reference PDF, waits for a new completed job and its file, and compares page
 * count and amount of ink. The second directs this process to a rejecting queue and expects an
 * error message and no new job. What the server is doing is learned from the text lpstat prints,
 * so the helpers that run and split that output carry both tests.
 */
#include "PdfText.h"
#include "PrintTestDocuments.h"
#include "print/PrintAction.h"
#include "support/Editor.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

#include <pwd.h>
#include <unistd.h>

// Prints through the real Print command on the default printer of a running CUPS server, which
// must be a cups-pdf queue (scripts/start-cups makes one), and reads back what cups-pdf wrote.
// Without a server the test is skipped, except under CI, where it must run.

#define REQUIRE_CUPS(condition, reason)                                                                      \
    do {                                                                                                     \
        if (!(condition)) {                                                                                  \
            if (qEnvironmentVariableIsSet("CI"))                                                             \
                QFAIL(reason);                                                                               \
            QSKIP(reason);                                                                                   \
        }                                                                                                    \
    } while (false)

namespace {

QString output(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Messages on the error channel become part of the text. The exit code is not looked at, so
    // callers search for the words they need, and a timeout gives an empty text that contains none
    // of them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Keeps lpstat from translating the phrases the tests search for.
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        return {};
    return QString::fromLocal8Bit(process.readAll());
}

bool schedulerRunning()
{
    return output(QStringLiteral("lpstat"), {QStringLiteral("-r")})
        .contains(QLatin1String("scheduler is running"));
}

// Every job the queue holds or held, whatever its state.
QStringList allJobs(const QString& queue)
{
    QStringList jobs;
    const QString listing = output(
        QStringLiteral("lpstat"), {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"), queue});
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        jobs.append(line.section(QLatin1Char(' '), 0, 0));
    return jobs;
}

// Differs from allJobs in leaving out jobs that still wait or print, so a new id in this list
// means that the job is finished.
QStringList completedJobs(const QString& queue)
{
    QStringList jobs;
    const QString listing =
        output(QStringLiteral("lpstat"),
               {QStringLiteral("-W"), QStringLiteral("completed"), QStringLiteral("-o"), queue});
    // The job id is the first field of the line, up to the first blank.
    for (const QString& line : listing.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        jobs.append(line.section(QLatin1Char(' '), 0, 0));
    return jobs;
}

// Where cups-pdf puts the files of this user's jobs, as its configuration says.
QStringList cupsPdfFolders()
{
    // Without an entry for the user the home folder comes from Qt and the name stays empty.
    const passwd* user = getpwuid(getuid());
    const QString home = user ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath();
    const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString();
    // These two apply when the configuration cannot be read or does not set them.
    QString out = QStringLiteral("/var/spool/cups-pdf/${USER}");
    QString anonymous = QStringLiteral("/var/spool/cups-pdf/ANONYMOUS");
    QFile configuration(QStringLiteral("/etc/cups/cups-pdf.conf"));
    if (configuration.open(QIODevice::ReadOnly | QIODevice::Text)) {
        // Anchored at the start of the line, so a setting behind a # is not taken.
        static const QRegularExpression setting(QStringLiteral("^\\s*(Out|AnonDirName)\\s+(\\S+)"));
        for (const QString& line : QString::fromLocal8Bit(configuration.readAll()).split(QLatin1Char('\n'))) {
            const QRegularExpressionMatch match = setting.match(line);
            // The captured key picks which of the two variables receives the value. If a key
            // occurs twice, the later line wins.
            if (match.hasMatch())
                (match.captured(1) == QLatin1String("Out") ? out : anonymous) = match.captured(2);
        }
    }
    QStringList folders;
    for (QString folder : {out, anonymous}) {
        // A setting such as ${HOME}/PDF becomes the PDF folder in the user's home.
        folder.replace(QLatin1String("${HOME}"), home).replace(QLatin1String("${USER}"), name);
        folders.append(folder);
    }
    return folders;
}

QString newestPdfSince(const QStringList& folders, const QDateTime& since)
{
    QString newest;
    QDateTime newestTime = since;
    for (const QString& folder : folders) {
        for (const QFileInfo& file : QDir(folder).entryInfoList({QStringLiteral("*.pdf")}, QDir::Files)) {
            // Empty files are passed over, as one may have been created but not yet written. A
            // file with exactly the starting time still counts. The limit rises with each hit, so
            // the newest over all folders remains, or an empty string if there is none.
            if (file.lastModified() >= newestTime && file.size() > 0) {
                newest = file.filePath();
                newestTime = file.lastModified();
            }
        }
    }
    return newest;
}

// The first page at 50 dots to the inch, in grey.
QImage firstPageImage(const QString& pdf)
{
    QTemporaryDir folder;
    const QString stem = folder.filePath(QStringLiteral("page"));
    QProcess process;
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral("pdftoppm"),
                  {QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-gray"),
                   QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-f"),
                   QStringLiteral("1"), pdf, stem});
    // The null image returned here is what the caller checks for before it measures anything.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return {};
    return QImage(stem + QStringLiteral(".png"));
}

// The share of the page's area that is not white.
double inkShare(const QImage& page)
{
    // One byte for each pixel, which the loop below depends on. Pixels darker than middle grey
    // count as ink, so light shades do not.
    const QImage grey = page.convertToFormat(QImage::Format_Grayscale8);
    qint64 inked = 0;
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* line = grey.constScanLine(y);
        for (int x = 0; x < grey.width(); ++x)
            inked += line[x] < 128;
    }
    // A null image would mean zero divided by zero, so the test checks for one first.
    return double(inked) / (double(grey.width()) * grey.height());
}

// A printer for a PDF file with the page layout and resolution of the given one.
std::unique_ptr<QPrinter> pdfLike(const QPrinterInfo& info, const QString& path)
{
    // Used for its settings alone; nothing is printed on it. The orientation has to be set before
    // the page layout is read from it below.
    QPrinter model(info, QPrinter::HighResolution);
    model.setPageOrientation(QPageLayout::Landscape);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    // Resolution and layout affect where lines and pages break, so the reference must share them
    // for its page count to be comparable.
    printer->setResolution(model.resolution());
    printer->setPageLayout(model.pageLayout());
    return printer;
}

} // namespace

class TestPrintCups : public QObject
{
    Q_OBJECT
private slots:
    void printsOnTheDefaultPrinter()
    {
        // The checks build on each other: lpstat must exist before it can be asked about the
        // server, and the server must answer before a default printer can be looked up.
        REQUIRE_CUPS(!QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty(),
                     "CUPS is not installed; scripts/start-cups installs and starts it");
        REQUIRE_CUPS(schedulerRunning(), "no CUPS server answers; scripts/start-cups starts one");
        const QPrinterInfo printer = QPrinterInfo::defaultPrinter();
        REQUIRE_CUPS(!printer.isNull(), "CUPS has no default printer; scripts/start-cups makes one");
        const QString device =
            output(QStringLiteral("lpstat"), {QStringLiteral("-v"), printer.printerName()});
        // Never a page on a real printer.
        REQUIRE_CUPS(device.contains(QLatin1String("cups-pdf:/")),
                     "the default printer is not a cups-pdf queue; scripts/start-cups makes one");

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString reference = folder.filePath(QStringLiteral("reference.pdf"));
        {
            // The inner block closes this editor before the second one opens, so that just one
            // window competes for the focus.
            Editor editor(multiPageDocument());
            printChecklists(editor.form, [&] { return pdfLike(printer, reference); });
        }
        const int expectedPages = pdfPageCount(reference);
        // A single page would say little about page breaks.
        QVERIFY(expectedPages >= 2);

        // Taken before printing, since the new job is recognized by its id not being in this list.
        const QStringList jobsBefore = completedJobs(printer.printerName());
        // File times may have whole seconds only.
        const QDateTime start = QDateTime::currentDateTime().addSecs(-1);
        // A file written after this pause has a later time than one written before it, even in
        // whole seconds, so the search for the newest file picks the new one.
        QTest::qWait(1100);

        Editor editor(multiPageDocument());
        editor.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.form));
        QTest::keyClick(&editor.form, Qt::Key_P, Qt::ControlModifier);
        // Printing on a working queue must not bring up any message.
        QCOMPARE(editor.responder.shown(), QStringList());

        QString job;
        QString printed;
        QDeadlineTimer deadline(120000);
        // Job and file are both needed. The wait inside keeps the event loop running, and after
        // two minutes the checks below tell which of the two is missing.
        while (!deadline.hasExpired() && (job.isEmpty() || printed.isEmpty())) {
            QTest::qWait(250);
            for (const QString& id : completedJobs(printer.printerName()))
                if (!jobsBefore.contains(id))
                    job = id;
            // The file is looked for once the job is complete, so an older or half-written one is
            // not picked up in the meantime.
            if (!job.isEmpty())
                printed = newestPdfSince(cupsPdfFolders(), start);
        }
        QVERIFY2(!job.isEmpty(), "the print job did not complete");
        QVERIFY2(!printed.isEmpty(), qPrintable(QStringLiteral("cups-pdf wrote no file into ") +
                                                cupsPdfFolders().join(QStringLiteral(", "))));

        QCOMPARE(pdfPageCount(printed), expectedPages);
        // cups-pdf rewrites the text into glyphs of its own, so compare how much of the first
        // page is drawn; the landscape page comes back turned onto the paper.
        const QImage printedPage = firstPageImage(printed);
        const QImage expectedPage = firstPageImage(reference);
        QVERIFY(!printedPage.isNull() && !expectedPage.isNull());
        QVERIFY(printedPage.height() > printedPage.width());
        QVERIFY(expectedPage.width() > expectedPage.height());
        const double printedInk = inkShare(printedPage);
        const double expectedInk = inkShare(expectedPage);
        // The ink may differ by less than a quarter: for an expected 0.08, anything between 0.06
        // and 0.10 passes. The lower limit of 0.01 rules out an almost blank reference, against
        // which the comparison would prove nothing.
        QVERIFY2(expectedInk > 0.01 && std::abs(printedInk - expectedInk) < expectedInk / 4,
                 qPrintable(QStringLiteral("ink %1 printed, %2 expected").arg(printedInk).arg(expectedInk)));
        // Reached when all checks passed; a failed one returns earlier and leaves the file to be
        // looked at.
        QFile::remove(printed);
    }

    // A queue that rejects jobs, as after cupsreject, made the default printer of this process
    // alone so that the shared default queue keeps taking other jobs meanwhile.
    void aRejectedJobSaysSo()
    {
        REQUIRE_CUPS(!QStandardPaths::findExecutable(QStringLiteral("lpstat")).isEmpty(),
                     "CUPS is not installed; scripts/start-cups installs and starts it");
        REQUIRE_CUPS(schedulerRunning(), "no CUPS server answers; scripts/start-cups starts one");
        const QString queue =
            qEnvironmentVariable("TALLYRUN_REJECTING_QUEUE", QStringLiteral("TallyrunRejecting"));
        // Confirms that the queue really refuses jobs, since otherwise the test would print on it
        // and wait for a message that does not come.
        REQUIRE_CUPS(output(QStringLiteral("lpstat"), {QStringLiteral("-a"), queue})
                         .contains(queue + QStringLiteral(" not accepting")),
                     "there is no queue that rejects jobs; scripts/start-cups makes one");

        const QByteArray previous = qgetenv("LPDEST");
        // qgetenv gives the same empty value for an unset variable and an empty one, so this is
        // asked separately to restore the right state.
        const bool hadPrevious = qEnvironmentVariableIsSet("LPDEST");
        // Set up before the variable is changed, and run on each way out, including the early
        // return of a failed check. Otherwise later tests in this process would print to the
        // rejecting queue.
        const auto restore = qScopeGuard([&] {
            if (hadPrevious)
                qputenv("LPDEST", previous);
            else
                qunsetenv("LPDEST");
        });
        qputenv("LPDEST", queue.toLocal8Bit());
        // Makes sure the variable took effect before anything is sent.
        QCOMPARE(QPrinterInfo::defaultPrinter().printerName(), queue);
        // Covers jobs in any state, as a refused job that still got into the queue need not be a
        // completed one.
        const QStringList jobsBefore = allJobs(queue);

        Editor editor(multiPageDocument());
        // Announced before the key is pressed, because the message comes up while the key press is
        // being handled.
        editor.responder.expectMessage(
            QStringLiteral("The printer \"%1\" reported an error. The checklists could not be printed.")
                .arg(queue),
            QStringLiteral("Tallyrun Editor"), QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok);
        editor.form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor.form));
        QTest::keyClick(&editor.form, Qt::Key_P, Qt::ControlModifier);

        // Nothing pending means that the expected message was shown.
        QCOMPARE(editor.responder.pending(), 0);
        QCOMPARE(allJobs(queue), jobsBefore);
        // A failed print must leave the document unchanged.
        QVERIFY(!editor.form.document().dirty());
    }
};

// These tests need real windows and an event loop, so they run with a full application object.
QTEST_MAIN(TestPrintCups)
#include "tst_printcups.moc"
