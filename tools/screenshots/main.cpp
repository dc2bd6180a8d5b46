// Renders the main window and the dialogs to PNG files, so that anyone can look at them
// without a display: tallyrun-screenshots <folder>.

#include "about/frmAbout.h"
#include "app/ProcessSettings.h"
#include "editing/frmAuthor.h"
#include "editing/frmNew.h"
#include "editing/frmNewItem.h"
#include "editing/frmOrganize.h"
#include "mainwindow/CheckWindow.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/FindWindow.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/frmKeyHelp.h"
#include "print/PrintAction.h"
#include "ui/DialogRunner.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

// Answers each dialog with the next scripted action instead of waiting for a user.
class AutoRunner : public DialogRunner
{
public:
    // Holds one answer only: run() takes it out before calling it, so it has to be set again
    // before each dialog that should not be rejected.
    std::function<void(QDialog&)> next;
    // Shows the dialog without a nested event loop, so control comes straight back and the action
    // works on a visible dialog. The result is read as soon as the action returns, so the action
    // has to accept or reject the dialog itself. With no action set the dialog is rejected, which
    // keeps an unexpected one from blocking the run.
    int run(QDialog& dialog) override
    {
        dialog.show();
        // The exchange empties next before the action starts. A dialog that the action itself
        // opens is then rejected rather than answered by the same action again, and the action may
        // set a new next for it.
        if (next)
            std::exchange(next, nullptr)(dialog);
        else
            dialog.reject();
        return dialog.result();
    }
};

// The window's client area under a plain caption bar carrying its title.
QImage withCaption(QWidget& window)
{
    // Showing the window and handling the pending events lets layout and resizing settle, so that
    // the grab has the final geometry.
    window.show();
    QApplication::processEvents();
    const QPixmap client = window.grab();
    const int bar = 24;
    // Leaves one pixel at the left, right and bottom for a frame. A client area of 400 x 300 gives
    // an image of 402 x 325: the client is drawn at (1, 24) and ends at row 323, leaving row 324
    // as the lower edge.
    QImage image(client.width() + 2, client.height() + bar + 1, QImage::Format_RGB32);
    // This one fill makes both the caption bar and the frame, as the client pixmap later covers
    // everything but them.
    image.fill(QColor(0x2f, 0x4f, 0x7f));
    QPainter painter(&image);
    painter.setPen(Qt::white);
    QFont font = window.font();
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(8, 0, image.width() - 16, bar), Qt::AlignVCenter | Qt::AlignLeft,
                     window.windowTitle());
    painter.drawPixmap(1, bar, client);
    return image;
}

// Reports the written path on stdout and a failure on stderr. The result is handed back instead of
// ending the program, so callers can go on with the remaining pictures.
bool save(const QImage& image, const QDir& folder, const QString& name)
{
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!image.save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

std::unique_ptr<Checklists> sampleDocument()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Socata TBM-700");
    for (const char* name : {"Before Engine Start", "Takeoff"}) {
        Checklist& checklist = document->add(QString::fromLatin1(name), QString(), false, false);
        // Count() already includes the new checklist, so the first gets zorder 0 and the second 1.
        checklist.zorder = static_cast<qint16>(document->Count() - 1);
        // The items pointer is dereferenced further down, so the collection has to be there before
        // any row is added.
        checklist.ensureItems();
    }
    struct Row
    {
        CheckitemKind kind;
        const char* challenge;
        const char* response;
        const char* notes;
    };
    // Some texts refer to each other and have to change together: the Query row's response "Engine
    // Start" repeats the challenge of the Break row, and the Link row's challenge "Takeoff" is the
    // name of the second checklist.
    const Row rows[] = {
        {CheckitemKind::CR, "Parking Brake", "SET",
         "Check the brake pressure indicator before releasing the pedals."},
        {CheckitemKind::CR, "Flaps", "UP", ""},
        {CheckitemKind::Query, "Aircraft Is Powered", "Engine Start",
         "Skip the external checks when powered."},
        {CheckitemKind::Pause, "STOP UNTIL", "Fuel Truck Departed", ""},
        {CheckitemKind::Break, "Engine Start", "", ""},
        {CheckitemKind::CR, "Battery", "ON", ""},
        {CheckitemKind::Link, "Takeoff", "COMPLETE", "Continue with the takeoff checklist."},
    };
    Checkitems& items = *document->Item(1).items;
    for (const Row& row : rows) {
        // The key is built from the count before the insertion and zorder from the count after it,
        // less one, so both carry the same number: the first row is CI0 with zorder 0, the seventh
        // CI6 with zorder 6.
        Checkitem& item =
            items.add(QStringLiteral("CI%1").arg(items.Count()), QString::fromLatin1(row.challenge),
                      QString::fromLatin1(row.response), QString(), QString::fromLatin1(row.notes), row.kind);
        item.zorder = static_cast<qint16>(items.Count() - 1);
    }
    return document;
}

// One check item dialog per mode and kind, filled as a user would fill it.
bool saveCheckItemDialogs(const QDir& folder)
{
    struct Sample
    {
        CheckitemKind kind;
        const char* name;
        const char* challenge;
        const char* response;
    };
    const Sample samples[] = {
        {CheckitemKind::CR, "cr", "Flaps", "20 deg."},
        {CheckitemKind::Link, "link", "Before Takeoff", ""},
        {CheckitemKind::Pause, "pause", "", "Transition Level/FL180"},
        {CheckitemKind::Query, "query", "Aircraft Is Powered", "Aircraft Powered"},
        {CheckitemKind::Break, "break", "Aircraft Powered", ""},
    };
    bool ok = true;
    // Two modes times five samples make ten pictures, named by mode and kind, such as
    // frmNewItem-add-cr.png and frmNewItem-edit-break.png.
    for (int mode : {frmNewItem::Add, frmNewItem::Edit}) {
        for (const Sample& sample : samples) {
            // A new dialog for each picture, so that no field keeps what the previous kind left in
            // it.
            frmNewItem dialog;
            dialog.initialize(mode);
            dialog.setItem({.challenge = QString::fromLatin1(sample.challenge),
                            .response = QString::fromLatin1(sample.response),
                            .sound = QStringLiteral("Flaps.wav"),
                            .notes = QStringLiteral("First line of the notes\r\nSecond line"),
                            .kind = sample.kind});
            // The &= operator does not short-circuit, so after a failed picture the others are
            // still written while ok stays false.
            ok &= save(withCaption(dialog), folder,
                       QStringLiteral("frmNewItem-%1-%2")
                           .arg(mode == frmNewItem::Add ? "add" : "edit", sample.name));
        }
    }
    return ok;
}

// A document long enough for two printed pages: the sample, then a few checklists more.
std::unique_ptr<Checklists> printoutDocument()
{
    // The sample brings 2 checklists and 7 items. The loop adds 7 checklists of 8 items each,
    // which makes 9 checklists and 63 items.
    auto document = sampleDocument();
    const char* names[] = {"Starting Engine", "Run Up",        "Line Up", "Top of Climb",
                           "Top of Descent",  "After Landing", "Shutdown"};
    const char* lines[][2] = {{"Beacon", "ON"},          {"Fuel Pump", "AUX"},     {"Mixture", "RICH"},
                              {"Propeller", "HIGH RPM"}, {"Throttle", "1000 RPM"}, {"Oil Pressure", "CHECK"},
                              {"Transponder", "ALT"},    {"Landing Lights", "ON"}};
    for (const char* name : names) {
        Checklist& checklist = document->add(QString::fromLatin1(name), QString(), false, false);
        // Numbering carries on after the sample's two checklists, so the ones added here get
        // zorder 2 to 8.
        checklist.zorder = static_cast<qint16>(document->Count() - 1);
        Checkitems& items = checklist.ensureItems();
        for (const auto& line : lines) {
            Checkitem& item =
                items.add(QStringLiteral("CI%1").arg(items.Count()), QString::fromLatin1(line[0]),
                          QString::fromLatin1(line[1]), QString(), QString(), CheckitemKind::CR);
            item.zorder = static_cast<qint16>(items.Count() - 1);
        }
    }
    return document;
}

// Prints the document as Print would, into a PDF file, and turns its pages into PNG files.
bool savePrintout(MainForm& form, const QDir& folder)
{
    // The folder and the PDF in it are deleted when this object goes out of scope, so the
    // conversion has to be finished before the function returns.
    QTemporaryDir work;
    const QString pdf = work.filePath(QStringLiteral("printout.pdf"));
    printChecklists(form, [&pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        printer->setPageSize(QPageSize(QPageSize::Letter));
        // 18 points are a quarter of an inch.
        printer->setPageMargins(QMarginsF(18, 18, 18, 18), QPageLayout::Point);
        // A laser printer's resolution, so that lines are as thick as on paper.
        printer->setResolution(600);
        return printer;
    });
    QProcess pdftoppm;
    // The last argument is a prefix, to which pdftoppm adds a dash, the page number and .png. At
    // 110 dots per inch a Letter page of 8.5 x 11 inches becomes 935 x 1210 pixels.
    pdftoppm.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("110"), pdf,
                    folder.filePath(QStringLiteral("printout"))});
    // waitForFinished also returns false when pdftoppm could not be started, for instance because
    // it is not installed, and when it takes longer than 60 seconds. The exit code is looked at
    // only once the process has ended.
    if (!pdftoppm.waitForFinished(60000) || pdftoppm.exitCode() != 0) {
        std::fprintf(stderr, "pdftoppm failed: %s\n", qPrintable(pdftoppm.readAllStandardError()));
        return false;
    }
    // pdftoppm pads page numbers to equal width, so sorting by name gives page order.
    const QStringList pages = folder.entryList({QStringLiteral("printout-*.png")}, QDir::Files, QDir::Name);
    for (const QString& page : pages)
        std::printf("%s\n", qPrintable(folder.filePath(page)));
    // A conversion that leaves no page behind counts as a failure too.
    return !pages.isEmpty();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    applyProcessSettings();
    // Without an argument the pictures go to a folder named screenshots below the current
    // directory.
    const QDir folder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshots"));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "cannot create %s\n", qPrintable(folder.path()));
        return 1;
    }
    bool ok = true;

    // Declared before the form, which gets a pointer to it, so that it is destroyed after the
    // form.
    AutoRunner runner;
    MainForm form(&runner);
    EditorContext& editor = form;
    // The name has to be the object name of an existing action, as the result of findChild is used
    // without a check.
    const auto trigger = [&form](const char* name) {
        form.findChild<QAction*>(QLatin1String(name))->trigger();
    };
    ok &= save(withCaption(form), folder, QStringLiteral("mainform-startup"));

    // Has to be set before mnuNew is triggered. The cast is unchecked, so the first dialog run by
    // that action must be a frmNew.
    runner.next = [](QDialog& dialog) {
        auto& name = static_cast<frmNew&>(dialog);
        name.setAircraftName(QStringLiteral("Socata TBM-700"));
        name.accept();
    };
    trigger("mnuNew");
    ok &= save(withCaption(form), folder, QStringLiteral("mainform-new-defaults"));

    form.document().reset(sampleDocument(), {}, false);
    form.view().selectRow(DisplayRow(2));
    ok &= save(withCaption(form), folder, QStringLiteral("mainform-all-kinds"));
    form.findChild<QPushButton*>(QStringLiteral("remove"))->click();
    {
        // The Edit menu as it stands after the removal, drawn below its title.
        QMenu* edit = form.findChild<QMenu*>(QStringLiteral("mnuEdit"));
        // popup() returns at once, whereas exec() would wait for a choice and the picture would
        // never be taken.
        edit->popup(form.mapToGlobal(QPoint(0, 0)));
        ok &= save(edit->grab().toImage(), folder, QStringLiteral("mainform-edit-menu"));
        edit->hide();
    }
    // Takes back the removal, so that the next picture shows the full list again.
    form.findChild<QAction*>(QStringLiteral("mnuUndo"))->trigger();
    form.findChild<QPushButton*>(QStringLiteral("VHNotes"))->click();
    ok &= save(withCaption(form), folder, QStringLiteral("mainform-notes-hidden"));

    // Indexed by the mode itself, so the order here has to follow the values of the frmNew modes,
    // which must run from 0 to 3.
    const char* modeNames[] = {"frmNew-0-new-document", "frmNew-1-add-checklist", "frmNew-2-rename-aircraft",
                               "frmNew-3-edit-checklist"};
    for (int mode = frmNew::NewDocument; mode <= frmNew::EditChecklist; ++mode) {
        frmNew dialog;
        dialog.initialize(mode);
        if (mode == frmNew::RenameAircraft)
            dialog.setAircraftName(QStringLiteral("Socata TBM-700"));
        else if (mode != frmNew::NewDocument)
            dialog.setChecklist({.name = QStringLiteral("Takeoff"), .sound = QString(), .separator = false});
        ok &= save(withCaption(dialog), folder, QString::fromLatin1(modeNames[mode]));
    }
    ok &= saveCheckItemDialogs(folder);

    {
        frmOrganize dialog;
        dialog.setChecklists({"Before Engine Start", "Starting Engine", "Run Up", "Takeoff", "Shutdown"},
                             {1, 2, 3, 4, 5});
        // Rows count from 0, so this is the third one, "Run Up" when the list keeps the order
        // given above.
        dialog.findChild<QListWidget*>(QStringLiteral("boxChecklists"))->setCurrentRow(2);
        ok &= save(withCaption(dialog), folder, QStringLiteral("frmOrganize"));
    }
    {
        frmAuthor dialog;
        dialog.setPrologue({QStringLiteral("Jane Doe"), QStringLiteral("jane.doe@example.com"),
                            QStringLiteral("Checklists for the Socata TBM-700.\r\nBased on the pilot's "
                                           "operating handbook.")});
        ok &= save(withCaption(dialog), folder, QStringLiteral("frmAuthor"));
    }
    {
        frmKeyHelp reference;
        reference.fillShortcuts();
        ok &= save(withCaption(reference), folder, QStringLiteral("frmKeyHelp"));
    }
    {
        frmAbout* about = new frmAbout(runner, &form);
        editor.placeDialog(*about, true);
        ok &= save(withCaption(*about), folder, QStringLiteral("frmAbout"));
        // The pointer must not be used after this: a widget with WA_DeleteOnClose is deleted once
        // it is closed.
        about->close();
    }
    {
        // One problem of each kind, and the lines they are found in.
        auto document = std::make_unique<Checklists>();
        document->aircraft = QStringLiteral("Socata TBM-700");
        const auto add = [&document](const char* name, std::initializer_list<Checkitem> lines) {
            Checklist& checklist = document->add(QString::fromUtf8(name), QString(), false, false);
            checklist.zorder = static_cast<qint16>(document->Count() - 1);
            for (const Checkitem& line : lines) {
                // Called inside the loop, so a checklist given no lines, such as "Shutdown" below,
                // never gets this call.
                Checkitems& items = checklist.ensureItems();
                Checkitem& item = items.add(QStringLiteral("CI%1").arg(items.Count()), line.challenge,
                                            line.response, QString(), line.notes, line.kind);
                item.zorder = static_cast<qint16>(items.Count() - 1);
            }
        };
        // Decodes as UTF-8, unlike the Latin-1 samples above, because one response holds a check
        // mark that Latin-1 lacks.
        const auto line = [](CheckitemKind kind, const char* challenge, const char* response,
                             const char* notes = "") {
            return Checkitem{{},  QString::fromUtf8(challenge), QString::fromUtf8(response),
                             {},  QString::fromUtf8(notes),     0,
                             kind};
        };
        // The oddities are deliberate and must survive tidying: a link to "Starting Engines",
        // which no checklist here is called, a query for "Battery Start" without such a break, a
        // trailing space after "Fuel Quantity" and a line break inside the notes.
        add("Before Engine Start", {line(CheckitemKind::CR, "Parking Brake", "SET"),
                                    line(CheckitemKind::Link, "Starting Engines", "COMPLETE"),
                                    line(CheckitemKind::Query, "Ground Power Connected", "Battery Start"),
                                    line(CheckitemKind::CR, "Fuel Quantity ", "CHECK"),
                                    line(CheckitemKind::CR, "Oxygen", "CHECKED", "Pressure\r\nand mask")});
        // Here the query stands after the break it names. The next checklist differs from this one
        // only in the case of its name.
        add("Takeoff", {line(CheckitemKind::Break, "Rolling", ""), line(CheckitemKind::CR, "Flaps", "TO"),
                        line(CheckitemKind::Query, "Abort", "Rolling")});
        add("takeoff", {line(CheckitemKind::CR, "Trim", "T/O \u2713")});
        add("(new)", {line(CheckitemKind::CR, "Lights", "ON")});
        add("Shutdown", {});
        // The add lambda refers to document, which is null after the move, so it must not be
        // called from here on.
        form.document().reset(std::move(document), {}, false);
        trigger("mnuCheck");
        auto* check = form.findChild<CheckWindow*>();
        ok &= save(withCaption(*check), folder, QStringLiteral("check-checklists"));
        check->close();

        trigger("mnuFind");
        auto* find = form.findChild<FindWindow*>();
        // Typed in lower case while the line reads "Flaps", so finding it takes a search that
        // ignores case.
        find->findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("flaps"));
        find->findChild<QPushButton*>(QStringLiteral("findNext"))->click();
        ok &= save(withCaption(*find), folder, QStringLiteral("find"));
        ok &= save(withCaption(form), folder, QStringLiteral("mainform-found"));
        find->close();
    }
    // Pages of an earlier run would be listed as new ones: if that run made three pages and this
    // one two, printout-3.png would remain, and any leftover would hide a conversion that wrote
    // nothing.
    for (const QString& old : folder.entryList({QStringLiteral("printout-*.png")}, QDir::Files))
        QFile::remove(folder.filePath(old));
    form.document().reset(printoutDocument(), {}, false);
    ok &= savePrintout(form, folder);
    form.hide();
    // The exit code is 0 only if every picture was written, so a calling script can rely on it.
    return ok ? 0 : 1;
}
