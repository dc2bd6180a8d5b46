// Measures the editor's operations against their floors on the same input, and how the cost of
// the editing commands grows with the length of a checklist. Prints a table of medians and exits
// non-zero when a target is missed. Run headless: QT_QPA_PLATFORM=offscreen tallyrun-bench.

#include "BenchRunner.h"
#include "CountingSurface.h"
#include "CraftedFiles.h"
#include "Inputs.h"
#include "PrintRows.h"
#include "Timing.h"
#include "app/ProcessSettings.h"
#include "document/DocumentHistory.h"
#include "editing/frmNewItem.h"
#include "editing/frmOrganize.h"
#include "lcr/LcrReader.h"
#include "lcr/LcrWriter.h"
#include "mainwindow/CheckWindow.h"
#include "mainwindow/ChecklistView.h"
#include "mainwindow/FindAction.h"
#include "mainwindow/FindWindow.h"
#include "mainwindow/MainForm.h"
#include "mainwindow/RecoveryKeeper.h"
#include "mainwindow/RowList.h"
#include "print/ChecklistPrintout.h"
#include "session/RecoveryStore.h"
#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/ChecklistReader.h"
#include "xmlfile/ChecklistWriter.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMimeData>
#include <QProcess>
#include <QPushButton>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QStringListModel>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QUndoStack>

#include <malloc.h>

#include <cstdio>
#include <optional>

namespace {

constexpr int largeCount = 32767; // the most items a checklist can hold
int rounds = 3;                   // of the rows that sit near their target; --rounds
// Half of largeCount, rounded up. A command whose cost does not depend on the length has a ratio
// near 1 between the two sizes, and one whose cost grows in step with it has a ratio near 2. The
// targets are chosen around these: 1.3 demands the first, 2.3 and 2.5 allow the second.
constexpr int halfCount = 16384;

struct Row
{
    // The texts are ready for the table; the verdict rests on ratio, target and problem alone.
    QString operation;
    QString measured;
    QString baselineName;
    QString baseline;
    double ratio = 0;
    double target = 0;
    QString problem; // why the row could not be measured; it fails then
    // A ratio equal to the target still passes. The problem has to be looked at too, since a row
    // that was not measured has the ratio 0, which is below any target.
    bool passed() const { return problem.isEmpty() && ratio <= target; }
};

// Two decimals below 10 and one from there on: 9.5 gives "9.50 ms" and 12.34 gives "12.3 ms".
QString ms(double value)
{
    return QString::number(value, 'f', value < 10 ? 2 : 1) + QStringLiteral(" ms");
}

// Takes kilobytes, the unit of /proc/self/status, so callers divide byte counts by 1024 first.
// 1536 gives "1.5 MB".
QString mb(double kilobytes)
{
    return QString::number(kilobytes / 1024, 'f', 1) + QStringLiteral(" MB");
}

// Turns a pair of medians into a row. 13 ms against a floor of 10 ms is a ratio of 1.3, which
// passes a target of 1.3.
Row timedRow(const QString& operation, const QString& floorName, const PairTimes& times, double target)
{
    Row row{operation, ms(times.product), floorName, ms(times.floor), 0, target, {}};
    // A floor of zero would mean a division by zero. The ratio is left at 0 then, and the problem
    // set below makes the row fail.
    row.ratio = times.floor > 0 ? times.product / times.floor : 0;
    if (times.floor <= 0)
        row.problem = QStringLiteral("floor took no measurable time");
    return row;
}

// A row without times: its columns stay empty, and the problem text is what fails it and is
// printed after the verdict.
Row failedRow(const QString& operation, const QString& problem, double target)
{
    Row row;
    row.operation = operation;
    row.target = target;
    row.problem = problem;
    return row;
}

void processEvents()
{
    QCoreApplication::processEvents();
}

// Processes events until none is left. Some of a command's work comes as a call that the first
// pass only queues (after a removal each list repaints the window from one), and it is the
// command's work all the same.
void settleEvents()
{
    processEvents();
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    // The dispatcher returns true as long as it handled something. The limit ends the loop when
    // events keep queuing new ones, which would otherwise hang the benchmark; the count starts at
    // 1 because the call above was the first pass.
    for (int pass = 1; pass < 100 && dispatcher->processEvents(QEventLoop::AllEvents); ++pass) {
    }
}

// libxml2 takes file names as bytes, so the path is encoded the way the file system expects.
QByteArray localPath(const QString& path)
{
    return QFile::encodeName(path);
}

// --- files ------------------------------------------------------------------------------------

struct Input
{
    QString label; // "200 x 160"
    // Kept in memory beside its two files: the save and export rows write it, the open and import
    // rows read the files made from it.
    std::unique_ptr<Checklists> document;
    QString xmlPath;
    QString lcrPath;
    // Set by prepareInput. The open and import rows compare what they read with it, so a file read
    // in part is not timed as a success.
    int items = 0;
};

// libxml2's own validating parse of the file, the whole of what opening must at least do.
bool bareValidatingParse(const QString& path)
{
    // Loads the DTD and validates against it, with network access forbidden, so that the time
    // covers local files alone.
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    xmlDocPtr doc = xmlCtxtReadFile(ctxt, localPath(path).constData(), nullptr,
                                    XML_PARSE_DTDLOAD | XML_PARSE_DTDVALID | XML_PARSE_NONET);
    // The verdict is taken before the context that holds it is freed. The tree is freed separately
    // because the context does not own it; on failure it is null, which xmlFreeDoc accepts.
    const bool valid = doc && ctxt->valid && ctxt->wellFormed;
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(ctxt);
    return valid;
}

Row openRow(const Input& input, int repetitions)
{
    const double target = 1.3;
    const QString operation = QStringLiteral("open %1 (readChecklistFile)").arg(input.label);
    // Both sides are tried once before the timing. A reader that stops early or a floor that
    // rejects the file would finish too soon and make the ratio worthless.
    ReadResult check = readChecklistFile(input.xmlPath);
    if (!check.ok() || itemCount(*check->document) != input.items)
        return failedRow(operation, QStringLiteral("the file did not read back whole"), target);
    if (!bareValidatingParse(input.xmlPath))
        return failedRow(operation, QStringLiteral("libxml2 found the file invalid"), target);

    // Holds the document of the last run. It is let go before the stopwatch starts, so that
    // freeing a whole document is not counted as part of opening the next.
    std::unique_ptr<Checklists> kept;
    const auto product = [&] {
        kept.reset();
        return timeMs([&] { kept = std::move(readChecklistFile(input.xmlPath)->document); });
    };
    const auto floor = [&] { return timeMs([&] { bareValidatingParse(input.xmlPath); }); };
    return timedRow(operation, QStringLiteral("libxml2 validating parse"),
                    timeRounds(rounds, repetitions, product, floor), target);
}

// The write callback for xmlSaveToIO. A short write is reported as -1, so that libxml2 stops with
// an error instead of continuing with a gap.
int writeToDevice(void* device, const char* buffer, int length)
{
    return static_cast<QIODevice*>(device)->write(buffer, length) == length ? length : -1;
}

// The same serialisation written as the editor writes: a temporary file, flushed to the disk and
// renamed over the old one.
bool saveTreeDurably(xmlDoc* doc, const QString& path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // No close callback is given, because the file is closed by its commit. The XML declaration is
    // left out, which saveRow allows for when it compares the sizes.
    xmlSaveCtxtPtr save = xmlSaveToIO(writeToDevice, nullptr, &file, "UTF-8", XML_SAVE_NO_DECL);
    if (!save)
        return false;
    const long written = xmlSaveDoc(save, doc);
    // Closing flushes what libxml2 still buffers, so it has to come before the commit. It also
    // stands first in the condition so that the context is freed even when the write failed.
    // Without the commit QSaveFile drops its temporary file and leaves the old one in place.
    return xmlSaveClose(save) >= 0 && written >= 0 && file.commit();
}

Row saveRow(const Input& input, const QString& folder, int repetitions)
{
    const double target = 1.5;
    const QString operation = QStringLiteral("save %1 (writeChecklistFile)").arg(input.label);
    // Two files, so that each side replaces its own earlier output and never the other's.
    const QString productPath = QDir(folder).filePath(QStringLiteral("saved.xml"));
    const QString floorPath = QDir(folder).filePath(QStringLiteral("saved-floor.xml"));
    const Prologue prologue = benchPrologue();
    const QDate date = QDate::currentDate();
    // One failed save among the runs is enough to turn this false for good.
    bool saved = true;
    const auto product = [&] {
        return timeMs([&] {
            // The result of this run stands left of the earlier ones. The other way round, a first
            // failure would skip the remaining saves and their times would mean nothing.
            saved = writeChecklistFile(*input.document, input.document->aircraft, prologue, productPath,
                                       folder, date)
                        .ok() &&
                    saved;
        });
    };
    // An untimed save, which shows that saving works and makes the file the floor's tree is read
    // from.
    if (!writeChecklistFile(*input.document, input.document->aircraft, prologue, productPath, folder, date)
             .ok())
        return failedRow(operation, QStringLiteral("the save failed"), target);

    // An equivalent tree: the saved file itself, read back without validation.
    xmlDocPtr tree = xmlReadFile(localPath(productPath).constData(), nullptr, XML_PARSE_NONET);
    if (!tree)
        return failedRow(operation, QStringLiteral("the saved file did not parse"), target);
    bool floorSaved = true;
    const auto floor = [&] {
        return timeMs([&] { floorSaved = saveTreeDurably(tree, floorPath) && floorSaved; });
    };
    const PairTimes times = timePair(repetitions, product, floor);
    // Freed as soon as the timing is over, ahead of the returns below, so that no path leaks it.
    xmlFreeDoc(tree);
    if (!saved || !floorSaved)
        return failedRow(operation, QStringLiteral("a save failed while timed"), target);
    // The floor lacks the declaration, and the header comment's CR LF read back as LF.
    const qint64 difference = QFileInfo(productPath).size() - QFileInfo(floorPath).size();
    // A floor that wrote more than the product, or over 64 bytes less, did not write the same
    // content, and its time would be no fair comparison.
    if (difference < 0 || difference > 64)
        return failedRow(operation,
                         QStringLiteral("the floor wrote %1 bytes, the product %2")
                             .arg(QFileInfo(floorPath).size())
                             .arg(QFileInfo(productPath).size()),
                         target);
    return timedRow(operation, QStringLiteral("xmlSaveDoc into QSaveFile"), times, target);
}

// Reads the file and decodes each of its lines, the least an LCR import must do.
qsizetype readDecodedLines(const QString& path)
{
    // Returns the number of characters decoded, or -1 when the file cannot be opened. The sum lets
    // importRow tell that the floor really read something.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder("windows-1252");
    qsizetype characters = 0;
    const char* data = bytes.constData();
    const qsizetype size = bytes.size();
    qsizetype begin = 0;
    // A line ends at CR, at LF or at the pair. In "a\r\nb" the first line is "a" with end at 1;
    // the LF behind the CR moves end to 2, so the next line begins at 3. A last line without an
    // ending stops at size, which also ends the loop.
    while (begin < size) {
        qsizetype end = begin;
        while (end < size && data[end] != '\r' && data[end] != '\n')
            ++end;
        const QString line = decoder.decode(QByteArrayView(data + begin, end - begin));
        characters += line.size();
        // Without this step the LF of a pair would count as an empty line of its own.
        if (end < size && data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
            ++end;
        begin = end + 1;
    }
    return characters;
}

Row importRow(const Input& input, int repetitions)
{
    const double target = 1.5;
    const QString operation = QStringLiteral("LCR import %1 (parseLcrFile)").arg(input.label);
    // An import that loses items is turned away here, before it is timed.
    const LcrReadResult check = parseLcrFile(input.lcrPath);
    if (!check.ok() || itemCount(*check->document) != input.items)
        return failedRow(operation, QStringLiteral("the file did not import whole"), target);
    std::unique_ptr<Checklists> kept;
    const auto product = [&] {
        // The previous document is freed outside the timed part, as in openRow.
        kept.reset();
        return timeMs([&] { kept = std::move(parseLcrFile(input.lcrPath)->document); });
    };
    qsizetype characters = 0;
    // The counts of all runs are added up. If every read fails each adds -1, and the total is then
    // not above zero.
    const auto floor = [&] { return timeMs([&] { characters += readDecodedLines(input.lcrPath); }); };
    const PairTimes times = timeRounds(rounds, repetitions, product, floor);
    if (characters <= 0)
        return failedRow(operation, QStringLiteral("the floor read nothing"), target);
    return timedRow(operation, QStringLiteral("read and decode the lines"), times, target);
}

Row exportRow(const Input& input, const QString& folder, int repetitions)
{
    const double target = 1.5;
    const QString operation = QStringLiteral("LCR export %1 (writeLcrFile)").arg(input.label);
    const QString productPath = QDir(folder).filePath(QStringLiteral("exported.txt"));
    const QString floorPath = QDir(folder).filePath(QStringLiteral("exported-floor.txt"));
    // The product's own output is the source of the floor's text, so the export has to succeed
    // once before the floor can be set up.
    if (!writeLcrFile(*input.document, productPath).ok())
        return failedRow(operation, QStringLiteral("the export failed"), target);
    QFile written(productPath);
    if (!written.open(QIODevice::ReadOnly))
        return failedRow(operation, QStringLiteral("the export cannot be read back"), target);
    const QByteArray bytes = written.readAll();
    // Decoded once, untimed. The floor then has only to encode the finished text and write it, the
    // part of an export that cannot be avoided.
    const QString text = QStringDecoder("windows-1252").decode(bytes);

    bool ok = true;
    const auto product = [&] {
        return timeMs([&] { ok = writeLcrFile(*input.document, productPath).ok() && ok; });
    };
    // The export replaces the file through QSaveFile, which waits for the disk; so does the floor.
    const auto floor = [&] {
        return timeMs([&] {
            QSaveFile file(floorPath);
            QStringEncoder encoder("windows-1252");
            const QByteArray encoded = encoder.encode(text);
            // The steps run from left to right and stop at the first failure. The earlier result
            // stands last, so that it cannot keep this run from writing.
            ok = file.open(QIODevice::WriteOnly) && file.write(encoded) == encoded.size() && file.commit() &&
                 ok;
        });
    };
    // It sits near its target, so rounds of interleaved runs keep noise from flipping it.
    const PairTimes times = timeRounds(rounds, repetitions, product, floor);
    if (!ok)
        return failedRow(operation, QStringLiteral("a write failed while timed"), target);
    QFile floorFile(floorPath);
    // The strictest check there is that both sides did the same work: the two files must agree in
    // every byte.
    if (!floorFile.open(QIODevice::ReadOnly) || floorFile.readAll() != bytes)
        return failedRow(operation, QStringLiteral("the floor wrote other bytes"), target);
    return timedRow(operation, QStringLiteral("encode, write into QSaveFile"), times, target);
}

// --- the window -------------------------------------------------------------------------------

// A shown main window holding a document, whose prompts the benchmark answers.
struct Editor
{
    explicit Editor(std::unique_ptr<Checklists> document) : form(&runner)
    {
        // The window is shown and painted before it gets its document, and the events are handled
        // after each step, so that a later timing does not include the first painting.
        form.show();
        processEvents();
        form.document().reset(std::move(document), {}, false);
        processEvents();
    }

    EditorContext& context() { return form; }

    ChecklistView& view() { return form.view(); }
    int rows() { return view().rowCount(); }
    // Finds the action by its object name and triggers it as a click in the menu would. The name
    // has to exist, since the result is used without a test.
    void trigger(const char* action) { form.findChild<QAction*>(QLatin1String(action))->trigger(); }

    // Sets the answer to the next item dialog; it has to be called before the command that opens
    // it. setKind makes the item a CR item, as the added ones need, while an edited item keeps the
    // kind it has.
    void answerItem(const QString& challenge, const QString& response, bool setKind)
    {
        // The strings are copied into the function because it runs later, when the dialog opens,
        // and by then the caller's texts may be gone.
        runner.next = [this, challenge, response, setKind](QDialog& dialog) {
            auto* item = qobject_cast<frmNewItem*>(&dialog);
            if (!item) {
                // Another dialog than the one expected is cancelled and counted, so the row fails
                // instead of timing the wrong command.
                ++runner.unexpected;
                dialog.reject();
                return;
            }
            // The values already in the dialog are read first and written back, so the fields not
            // named here keep what they held.
            CheckitemValues values = item->item();
            if (setKind)
                values.kind = CheckitemKind::CR;
            values.challenge = challenge;
            values.response = response;
            item->setItem(values);
            item->accept();
        };
    }

    void addItem()
    {
        // The answer is set before the click, because the dialog opens and closes while the click
        // is still being handled.
        answerItem(QStringLiteral("Added"), QStringLiteral("DONE"), true);
        add->click();
    }

    void removeRow(int row)
    {
        // The remove button works on the selection, so the row is selected first.
        view().selectRow(DisplayRow(row));
        remove->click();
    }

    // Brings the checklist on show to `count` rows by removing the last or adding at the end.
    void resize(int count)
    {
        // Only the difference is made up: after a run that added a row, one removal restores the
        // length. That keeps the untimed setting up short even at 32767 rows. Each pass has to
        // change the row count, or the loop would not end.
        while (rows() > count)
            removeRow(rows() - 1);
        while (rows() < count)
            addItem();
        // What the setting up queued is no part of the command timed next.
        settleEvents();
    }

    // Members are built in the order they are declared. The runner comes first because the form is
    // given its address, and the buttons come after the form because they are looked up in it. On
    // the way down the form goes before the runner it points to.
    BenchRunner runner;
    MainForm form;
    // The check item buttons, whose clicks the benchmark times.
    QPushButton* add = button("add");
    QPushButton* remove = button("remove");
    QPushButton* moveUp = button("moveUp");
    QPushButton* moveDown = button("moveDown");
    QPushButton* modify = button("modify");

private:
    QPushButton* button(const char* name) { return form.findChild<QPushButton*>(QLatin1String(name)); }
};

Row fillRow(int repetitions)
{
    const double target = 1.3;
    const QString operation = QStringLiteral("fill the lists, %1 items (fillItemLists)").arg(largeCount);
    // One checklist of the greatest length, so the time is that of filling rows and not of
    // choosing among checklists.
    Editor editor(makeDocument(QStringLiteral("Fill"), 1, largeCount));
    const Checklists& document = editor.form.document().checklists();
    const QString name = document.Item(1).key;
    QStringList challenges;
    QStringList responses;
    // The texts are gathered in display order, so both sides show the same rows and the last
    // response can be compared with the last row.
    for (const Checkitem* item : document.Item(1).items->inZorder()) {
        challenges.append(ChecklistView::challengeDisplayText(*item));
        responses.append(item->response);
    }
    const RowList* challengeList = editor.view().Challenges();
    const RowList* responseList = editor.view().Responses();
    // Runs untimed before each fill, events included, so that every run starts from empty lists
    // and none pays for clearing the rows of the one before.
    const auto clear = [&] {
        editor.view().clearRows();
        processEvents();
    };
    bool filled = true;
    const auto product = [&] {
        const double time = timeMs(
            [&] {
                editor.view().fillItemLists(&document, name);
                processEvents();
            },
            clear);
        // Checked after the stopwatch has stopped. One list is judged by its row count, the other
        // by its last row, so a fill that stops early or reaches one list alone is noticed.
        filled = filled && challengeList->model()->rowCount() == largeCount &&
                 responseList->rowText(largeCount - 1) == responses.constLast();
        return time;
    };

    // The library's own list model, one for each of two lists of the same size beside the
    // editor, given texts made beforehand.
    QWidget plain;
    QStringListModel plainChallenges;
    QStringListModel plainResponses;
    // Two views side by side, the second 300 pixels to the right, each as large as the editor's
    // list, so that about as many rows have to be painted.
    for (auto [model, left] : {std::pair{&plainChallenges, 0}, std::pair{&plainResponses, 300}}) {
        auto* list = new QListView(&plain);
        // Lets the view take the size of one row for all of them; otherwise it would measure every
        // row and the floor would be needlessly slow.
        list->setUniformItemSizes(true);
        list->setGeometry(left, 0, challengeList->width(), challengeList->height());
        list->setModel(model);
    }
    plain.show();
    processEvents();
    // The counterpart of clear for the plain lists: both sides start a run empty.
    const auto clearPlain = [&] {
        plainChallenges.setStringList({});
        plainResponses.setStringList({});
        processEvents();
    };
    const auto floor = [&] {
        return timeMs(
            [&] {
                plainChallenges.setStringList(challenges);
                plainResponses.setStringList(responses);
                processEvents();
            },
            clearPlain);
    };
    const PairTimes times = timePair(repetitions, product, floor);
    if (!filled)
        return failedRow(operation, QStringLiteral("the lists were not filled"), target);
    return timedRow(operation, QStringLiteral("setStringList on two list views"), times, target);
}

// --- growth -----------------------------------------------------------------------------------

// One command on a checklist of `count` items: `prepare` sets it up untimed, `command` is timed
// together with the events it leaves for the window, and `check` tells whether it did its work.
struct GrowthCase
{
    QString name;
    // count is the length under test. A command that adds a row is prepared at count - 1 and one
    // that removes a row at count, so the command itself runs at or next to that length.
    std::function<void(Editor&, int count)> prepare;
    std::function<void(Editor&)> command;
    // Runs after the stopwatch has stopped, in every run, so it may read the window without
    // costing the command anything.
    std::function<bool(Editor&, int count)> check;
};

Row growthRow(const GrowthCase& growth, Editor& large, Editor& half, int repetitions)
{
    bool worked = true;
    // Binds one editor and its length into the kind of function timeRounds calls, which returns
    // the milliseconds of one run.
    const auto on = [&](Editor& editor, int count) {
        return [&, count] {
            const double time = timeMs(
                [&] {
                    growth.command(editor);
                    settleEvents();
                },
                [&] { growth.prepare(editor, count); });
            // One failed check spoils the whole row. The count of unexpected prompts is not reset
            // between cases, so a stray prompt also fails the later cases that use the same
            // editor.
            worked = worked && growth.check(editor, count) && editor.runner.unexpected == 0;
            return time;
        };
    };
    // The long checklist takes the place of the product and the half one that of the floor, so the
    // ratio is the growth. 6 ms against 5 ms is 1.2 and passes the target of 1.3; a command that
    // walks every row comes near 2 and fails.
    const PairTimes times = timeRounds(rounds, repetitions, on(large, largeCount), on(half, halfCount));
    Row row = timedRow(growth.name, QString(), times, 1.3);
    row.measured += QStringLiteral(" at %1").arg(largeCount);
    row.baselineName = QStringLiteral("%1 items").arg(halfCount);
    if (!worked)
        row.problem = QStringLiteral("the command did not do its work");
    return row;
}

// Only the commands whose name contains `only`, when it is not empty.
std::vector<Row> growthRows(int repetitions, const QString& only)
{
    // Two checklists of the same length, so that switching always fills as many rows.
    Editor large(makeDocument(QStringLiteral("Large"), 2, largeCount));
    Editor half(makeDocument(QStringLiteral("Half"), 2, halfCount));
    // Numbers the edits, so that each gives the row a new text and the checks know which text was
    // the last. The cases refer to it, so it has to live as long as they do.
    int edits = 0;

    // The order of the first four matters: the checks of their undo are matched to them by
    // position further down. A case put in front of them or between them needs its place in that
    // list too.
    std::vector<GrowthCase> cases = {
        {QStringLiteral("add a check item (add)"),
         [](Editor& editor, int count) {
             // One row short of the length, so that the addition reaches it: 32766 rows become
             // 32767, the most a checklist can hold.
             editor.resize(count - 1);
             editor.answerItem(QStringLiteral("Added"), QStringLiteral("DONE"), true);
         },
         [](Editor& editor) { editor.add->click(); },
         [](Editor& editor, int count) {
             // The new item has to be the last row and selected, not merely present.
             return editor.rows() == count && editor.view().selectedRow() == DisplayRow(count - 1);
         }},
        {QStringLiteral("remove the first row (remove)"),
         [](Editor& editor, int count) {
             // The first row is the hard case, since all the others move up. The next preparation
             // adds the missing row again.
             editor.resize(count);
             editor.view().selectRow(DisplayRow(0));
         },
         [](Editor& editor) { editor.remove->click(); },
         [](Editor& editor, int count) { return editor.rows() == count - 1; }},
        {QStringLiteral("move the last row up (moveUp)"),
         [](Editor& editor, int count) {
             // The last row moves up by one, so the selection has to follow it from count - 1 to
             // count - 2.
             editor.resize(count);
             editor.view().selectRow(DisplayRow(count - 1));
         },
         [](Editor& editor) { editor.moveUp->click(); },
         [](Editor& editor, int count) { return editor.view().selectedRow() == DisplayRow(count - 2); }},
        {QStringLiteral("edit the last row (modify)"),
         [&edits](Editor& editor, int count) {
             editor.resize(count);
             editor.view().selectRow(DisplayRow(count - 1));
             // The kind stays as it is here. The number is raised before the text is built, so the
             // check below looks for the same number.
             editor.answerItem(QStringLiteral("Edited %1").arg(++edits), QStringLiteral("SET"), false);
         },
         [](Editor& editor) { editor.modify->click(); },
         [&edits](Editor& editor, int count) {
             return editor.view().Challenges()->rowText(count - 1) == QStringLiteral("Edited %1").arg(edits);
         }},
        {QStringLiteral("switch checklist (Checklists)"),
         [](Editor& editor, int count) { editor.resize(count); },
         [](Editor& editor) {
             // Goes to whichever of the two checklists is not on show, so every run is a real
             // change. The preparation sets the length of the one on show; the other still has the
             // length it was made with or was given while it was on show.
             editor.view().selectChecklistEntry(
                 ChooserEntry(editor.view().currentChecklistEntry() == ChooserEntry(1) ? 2 : 1));
         },
         [](Editor& editor, int count) {
             return editor.rows() == count && editor.view().selectedRow() == DisplayRow(0);
         }},
        {QStringLiteral("insert a check item before the first (mnuInsertItem)"),
         [](Editor& editor, int count) {
             // Inserting before the first row moves every other row down, and one row less
             // beforehand brings the list to the full length.
             editor.resize(count - 1);
             editor.view().selectRow(DisplayRow(0));
             editor.answerItem(QStringLiteral("Inserted"), QStringLiteral("DONE"), true);
         },
         [](Editor& editor) { editor.trigger("mnuInsertItem"); },
         [](Editor& editor, int count) {
             // The text of the first row is checked too, because an item added at the end would
             // leave the same number of rows.
             return editor.rows() == count && editor.view().selectedRow() == DisplayRow(0) &&
                    editor.view().Challenges()->rowText(0) == QStringLiteral("Inserted");
         }},
        {QStringLiteral("remove a block of 100 rows (remove)"),
         [](Editor& editor, int count) {
             // Rows 0 to 99 go in one command. The next preparation puts 100 new rows at the end,
             // untimed.
             editor.resize(count);
             editor.view().selectRows({DisplayRow(0), 100}, DisplayRow(99));
         },
         [](Editor& editor) { editor.remove->click(); },
         [](Editor& editor, int count) { return editor.rows() == count - 100; }},
        {QStringLiteral("move a block of 100 rows down (moveDown)"),
         [](Editor& editor, int count) {
             editor.resize(count);
             editor.view().selectRows({DisplayRow(0), 100}, DisplayRow(99));
         },
         [](Editor& editor) { editor.moveDown->click(); },
         [](Editor& editor, int) {
             // The block has to stay together and stay selected: it began at row 0 and now begins
             // at row 1, still 100 rows long.
             return editor.view().selectedBlock() == RowBlock{DisplayRow(1), 100};
         }},
        {QStringLiteral("drag the first row below the fifth (drop)"),
         [](Editor& editor, int count) {
             editor.resize(count);
             editor.view().selectRow(DisplayRow(0));
             // The target is found by its position on the screen, so the first rows have to be in
             // view.
             editor.view().Challenges()->scrollToTop();
         },
         [](Editor& editor) {
             RowList* list = editor.view().Challenges();
             // The caller owns the data mimeData returns, and the events below hold no more than a
             // pointer to it, so it is kept until the drop is over.
             const std::unique_ptr<QMimeData> data(list->model()->mimeData({}));
             // A point just inside the top edge of row 5, the border between the fifth and the
             // sixth row. With rows A B C D E F, dropping A there gives B C D E A F, so A ends in
             // row 4, which the check expects.
             const QPointF at = list->visualRect(list->model()->index(5, 0)).topLeft() + QPoint(4, 1);
             const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
             // Enter, move and drop follow in the order of a real drag, and go to the viewport,
             // where a list view receives them.
             QDragEnterEvent enter(at.toPoint(), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(list->viewport(), &enter);
             QDragMoveEvent move(at.toPoint(), actions, data.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(list->viewport(), &move);
             QDropEvent drop(at, actions, data.get(), Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(list->viewport(), &drop);
         },
         [](Editor& editor, int) { return editor.view().selectedRow() == DisplayRow(4); }},
    };
    // Undo and redo of each edit of a check item, timed alone: the edit is made untimed first.
    // Redo ends where the edit itself ended.
    const auto undoCase = [](const GrowthCase& edit, const std::function<bool(Editor&, int)>& undone) {
        // The edit becomes part of the preparation, so the stopwatch sees the undo alone. The edit
        // is copied into the new case, because the list it comes from grows and may move its
        // elements.
        return GrowthCase{QStringLiteral("undo: ") + edit.name,
                          [edit](Editor& editor, int count) {
                              edit.prepare(editor, count);
                              edit.command(editor);
                              // Events left by the edit are handled here; otherwise they would be
                              // counted as part of the undo.
                              settleEvents();
                          },
                          [](Editor& editor) { editor.trigger("mnuUndo"); }, undone};
    };
    const auto redoCase = [](const GrowthCase& edit) {
        return GrowthCase{QStringLiteral("redo: ") + edit.name,
                          [edit](Editor& editor, int count) {
                              // Edit and undo both happen untimed, which leaves exactly one step
                              // to redo. The edit's own check then serves for the redo.
                              edit.prepare(editor, count);
                              edit.command(editor);
                              editor.trigger("mnuUndo");
                              settleEvents();
                          },
                          [](Editor& editor) { editor.trigger("mnuRedo"); }, edit.check};
    };
    // One check for each of the first four cases, in their order: add, remove, move up, edit.
    // After undoing the addition there are count - 1 rows again; after undoing the removal there
    // are count rows with the first one selected.
    const std::vector<std::function<bool(Editor&, int)>> undone = {
        [](Editor& editor, int count) { return editor.rows() == count - 1; },
        [](Editor& editor, int count) {
            return editor.rows() == count && editor.view().selectedRow() == DisplayRow(0);
        },
        [](Editor& editor, int count) { return editor.view().selectedRow() == DisplayRow(count - 1); },
        [&edits](Editor& editor, int count) {
            return editor.view().Challenges()->rowText(count - 1) != QStringLiteral("Edited %1").arg(edits);
        },
    };
    // The limit is the number of checks and not the number of cases, which grows in this loop. The
    // four edits gain an undo and a redo each, eight more cases.
    for (std::size_t i = 0; i < undone.size(); ++i) {
        // The new case is complete, with its own copy of the edit, before the list takes it in, so
        // a list that has to move its elements does no harm.
        cases.push_back(undoCase(cases[i], undone[i]));
        cases.push_back(redoCase(cases[i]));
    }

    std::vector<Row> rows;
    // The empty text is contained in every name, so without a name given all cases run.
    for (const GrowthCase& growth : cases)
        if (growth.name.contains(only))
            rows.push_back(growthRow(growth, large, half, repetitions));
    return rows;
}

Row printRow(int repetitions)
{
    const QString operation = QStringLiteral("printing layout (printDocument)");
    const auto large = makeDocument(QStringLiteral("Print"), 1, largeCount);
    const auto half = makeDocument(QStringLiteral("Print"), 1, halfCount);
    bool printed = true;
    const auto on = [&](const Checklists& document, int count) {
        return [&, count] {
            // A new surface for each run, so the counts checked below belong to that run alone.
            CountingSurface surface;
            const double time = timeMs([&] { printDocument(document, surface); });
            // The layout has to reach its end and print at least one text per item; otherwise a
            // layout that gives up early would look fast.
            printed = printed && surface.ended && surface.texts >= count;
            return time;
        };
    };
    // Layout has to visit every item, so twice the items may take twice the time. The target 2.5
    // allows that with some room and fails a cost that grows with the square, which would come
    // near 4.
    Row row = timedRow(operation, QString(),
                       timePair(repetitions, on(*large, largeCount), on(*half, halfCount)), 2.5);
    row.measured += QStringLiteral(" at %1").arg(largeCount);
    row.baselineName = QStringLiteral("%1 items").arg(halfCount);
    if (!printed)
        row.problem = QStringLiteral("the layout printed too little");
    return row;
}

// --- what users wait for, against a budget ----------------------------------------------------

// A wait that has no floor to compare with is held to a budget of milliseconds.
Row budgetRow(const QString& operation, std::vector<double> times, double budgetMs, bool worked)
{
    const double time = median(std::move(times));
    // The budget takes the place of the floor's median. 40 ms against 50 ms is a ratio of 0.8, and
    // the target of 1.0 is reached at exactly 50 ms.
    Row row{operation, ms(time), QStringLiteral("the budget"), ms(budgetMs), time / budgetMs, 1.0, {}};
    if (!worked)
        row.problem = QStringLiteral("the command did not do its work");
    return row;
}

constexpr double viewBudgetMs = 50;

// The chooser's popup and Organize list every checklist; at the most a file holds each opens
// within the budget.
std::vector<Row> checklistViewRows(int repetitions)
{
    // As many checklists as possible with one item each, so that the cost of listing checklists is
    // not hidden behind that of filling rows.
    Editor editor(makeDocument(QStringLiteral("Many"), largeCount, 1));
    // The entry in the middle, 16383, so that the popup has to find its way to a row far from both
    // ends.
    editor.view().selectChecklistEntry(ChooserEntry(largeCount / 2));
    settleEvents();
    QComboBox* chooser = editor.view().Checklists();
    std::vector<double> popup;
    bool shown = true;
    for (int i = 0; i < repetitions; ++i) {
        // The second function runs first, untimed: it closes the popup of the run before, so that
        // each run opens it afresh.
        popup.push_back(timeMs(
            [&] {
                chooser->showPopup();
                settleEvents();
            },
            [&] {
                chooser->hidePopup();
                settleEvents();
            }));
        // The popup has to be visible with its current row on the chooser's entry, so one that
        // opens at the wrong place does not pass.
        shown = shown && chooser->view()->isVisible() &&
                chooser->view()->currentIndex().row() == chooser->currentIndex();
    }
    chooser->hidePopup();
    settleEvents();

    std::vector<double> organize;
    bool listed = true;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        // Set from inside the dialog's answer. The command returns only after the dialog has
        // closed, so a time taken around the command would include the closing.
        double opened = 0;
        editor.runner.next = [&](QDialog& dialog) {
            dialog.show();
            settleEvents();
            // Taken once the dialog is shown and its events are handled, and before the checks,
            // which are then no part of the time.
            opened = static_cast<double>(timer.nsecsElapsed()) / 1e6;
            const auto* list = dialog.findChild<QListWidget*>(QStringLiteral("boxChecklists"));
            // The terms are tested from left to right, so a dialog without the list fails the row
            // instead of being read through a null pointer.
            listed = listed && qobject_cast<frmOrganize*>(&dialog) && list && list->count() == largeCount;
            dialog.accept();
        };
        // timeMs is not used here, so the heap is settled by hand before the stopwatch starts.
        settleHeap();
        timer.start();
        editor.trigger("mnuOrganize");
        settleEvents();
        organize.push_back(opened);
        // Organize without a move marks the document changed and lists the checklists again.
    }
    // Switching between the last two checklists, which a lookup by name finds last.
    std::vector<double> switching;
    bool switched = true;
    for (int i = 0; i < repetitions; ++i) {
        // Changes between entries 32767 and 32766. The first run goes to the last entry, because
        // the middle one was chosen above.
        const ChooserEntry entry(
            editor.view().currentChecklistEntry() == ChooserEntry(largeCount) ? largeCount - 1 : largeCount);
        switching.push_back(timeMs([&] {
            editor.view().selectChecklistEntry(entry);
            settleEvents();
        }));
        // The checklists are shown in the order they were added: entry n shows the n-th.
        switched =
            switched && editor.context().shownChecklist().value() == entry.value() && editor.rows() == 1;
    }
    const Row switchRow = budgetRow(QStringLiteral("switch checklist, %1 checklists").arg(largeCount),
                                    switching, viewBudgetMs, switched && editor.runner.unexpected == 0);
    return {switchRow,
            budgetRow(QStringLiteral("open the chooser's popup, %1 checklists").arg(largeCount), popup,
                      viewBudgetMs, shown && editor.runner.unexpected == 0),
            budgetRow(QStringLiteral("open Organize Checklists, %1 checklists").arg(largeCount), organize,
                      viewBudgetMs, listed && editor.runner.unexpected == 0)};
}

// The largest document a file holds, near the file size the reader takes: every line with
// notes of a couple of thousand characters.
std::unique_ptr<Checklists> largestDocument()
{
    auto document = makeDocument(QStringLiteral("Largest"), 64, 512);
    const QString notes = QStringLiteral("Check the gauge, then the breaker, then the light. ").repeated(36);
    // Each its own text, as a file read gives them, rather than one text shared by every line.
    for (const auto& checklist : *document)
        for (const auto& item : *checklist->items)
            item->notes = notes + item->key;
    return document;
}

// Find Next walks the whole document when nothing matches.
Row findRow(int repetitions)
{
    Editor editor(largestDocument());
    // The find window is opened once and reused, so the row times the search and not the opening.
    editor.trigger("mnuFind");
    settleEvents();
    FindWindow* window = editor.form.findChild<FindWindow*>();
    auto* text = window ? window->findChild<QLineEdit*>(QStringLiteral("findText")) : nullptr;
    if (!text)
        return failedRow(QStringLiteral("Find Next with no match"), QStringLiteral("no find window"), 1.0);
    // A text the document does not hold. A search that found something could stop early and would
    // leave the selection elsewhere for the next run.
    text->setText(QStringLiteral("nowhere in the file"));
    auto* status = window->findChild<QLabel*>(QStringLiteral("findStatus"));
    std::vector<double> times;
    bool missed = true;
    for (int i = 0; i < repetitions; ++i) {
        times.push_back(timeMs([&] {
            // Sends the window's own request directly, which leaves the handling of a button press
            // out of the time.
            emit window->nextRequested();
            settleEvents();
        }));
        // Only the message that nothing was found proves that the search went all the way. A
        // missing status label fails the row as well.
        missed = missed && status && status->text().contains(QStringLiteral("is not in the document"));
    }
    // An estimate for the label, with 1900 characters taken for each line: 32768 x 1900 is
    // 62,259,200, and the shift by 20 bits divides by 1,048,576 and gives 59.
    return budgetRow(QStringLiteral("Find Next with no match, largest file (%1 MB of text)")
                         .arg(itemCount(editor.form.document().checklists()) * 1900 >> 20),
                     times, viewBudgetMs, missed);
}

// --- replace ----------------------------------------------------------------------------------

// Replace All that changes every line of a checklist, and its Undo: each grows with the lines it
// rewrites, and costs no more than a few copies of them, which Duplicate Checklist makes.
std::vector<Row> replaceRows(int repetitions)
{
    struct Sized
    {
        // Held by pointer so that a Sized can be returned and moved while the editor stays where
        // it is; its form points to its runner, and its buttons were looked up in that form.
        std::unique_ptr<Editor> editor;
        FindWindow* window = nullptr;
        int count = 0;
    };
    // Builds an editor whose first checklist has `count` lines and whose second has a single one,
    // with the replace window open and both of its fields filled in.
    const auto make = [](int count) {
        auto document = std::make_unique<Checklists>();
        document->aircraft = QStringLiteral("Replace");
        for (const QString& name : {QStringLiteral("Every line"), QStringLiteral("Other")}) {
            Checklist& checklist = document->add(name, QString(), false, false);
            Checkitems& items = checklist.ensureItems();
            // The position is stored in 16 bits. The highest one here is 32766, which still fits
            // below the limit of 32767.
            for (int i = 0; i < (name == QStringLiteral("Other") ? 1 : count); ++i)
                items
                    .add(Checkitems::keyFor(i), QStringLiteral("Fuel pump %1").arg(i), QStringLiteral("SET"),
                         QString(), QString(), CheckitemKind::CR)
                    .zorder = static_cast<qint16>(i);
            // The checklist is already in the document at this point, so the count less one is its
            // own position: 0 for the first and 1 for the second.
            checklist.zorder = static_cast<qint16>(document->Count() - 1);
        }
        Sized sized{std::make_unique<Editor>(std::move(document)), nullptr, count};
        sized.editor->trigger("mnuReplace");
        settleEvents();
        sized.window = sized.editor->form.findChild<FindWindow*>();
        if (sized.window) {
            // Of the texts given above, the response alone holds "SET", so there is one
            // replacement per line and the number of lines is the number of replacements.
            sized.window->findChild<QLineEdit*>(QStringLiteral("findText"))->setText(QStringLiteral("SET"));
            sized.window->findChild<QLineEdit*>(QStringLiteral("replaceText"))
                ->setText(QStringLiteral("CHECKED"));
        }
        return sized;
    };
    Sized large = make(largeCount);
    Sized half = make(halfCount);
    const QString name = QStringLiteral("Replace All of every line of a checklist");
    if (!large.window || !half.window)
        return {failedRow(name, QStringLiteral("no replace window"), 2.3)};

    // Shared by all four rows, so one run that failed its check marks every one of them.
    bool worked = true;
    const auto stack = [](Sized& sized) -> QUndoStack& { return sized.editor->context().history().stack(); };
    const auto replaced = [](Sized& sized) {
        // Items are counted from 1. The first and the last line are looked at, which catches a
        // replacement that stops half-way without reading all the lines.
        const Checkitems& items = *sized.editor->form.document().checklists().Item(1).items;
        return items.Item(1).response == QStringLiteral("CHECKED") &&
               items.Item(sized.count).response == QStringLiteral("CHECKED");
    };
    const auto atStart = [&](Sized& sized) {
        // Undoes whatever the run before left, so each run starts from the original texts. The
        // next command then takes the place of the undone ones, which is why the check can expect
        // a single step on the stack.
        while (stack(sized).index() > 0)
            sized.editor->trigger("mnuUndo");
        // Undoing may leave another checklist on show; the commands timed here need the first one.
        sized.editor->view().selectChecklistEntry(ChooserEntry(1));
        settleEvents();
    };
    const auto replaceAll = [&](Sized& sized) {
        return [&] {
            const double time = timeMs(
                [&] {
                    emit sized.window->replaceAllRequested();
                    settleEvents();
                },
                [&] { atStart(sized); });
            // However many lines were changed, they have to form one step, so that a single Undo
            // takes all of them back.
            worked = worked && replaced(sized) && stack(sized).count() == 1 &&
                     sized.editor->runner.unexpected == 0;
            return time;
        };
    };
    const auto undoReplaceAll = [&](Sized& sized) {
        return [&] {
            const double time = timeMs(
                [&] {
                    sized.editor->trigger("mnuUndo");
                    settleEvents();
                },
                [&] {
                    // The replacement is made anew before every run, since each undo uses it up.
                    // Its events are handled here so that they do not fall into the undo.
                    atStart(sized);
                    emit sized.window->replaceAllRequested();
                    settleEvents();
                });
            worked = worked && !replaced(sized);
            return time;
        };
    };
    const auto duplicate = [&](Sized& sized) {
        return [&] {
            const double time = timeMs(
                [&] {
                    sized.editor->trigger("mnuDuplicate");
                    settleEvents();
                },
                [&] { atStart(sized); });
            // Two checklists and the copy make three. The preparation of the next run removes the
            // copy again, so the number does not climb.
            worked = worked && sized.editor->form.document().checklists().Count() == 3;
            return time;
        };
    };
    const QString sizes = QStringLiteral("%1 replacements").arg(halfCount);
    const auto growth = [&](const QString& operation, const PairTimes& times) {
        Row row = timedRow(operation, sizes, times, 2.3);
        row.measured += QStringLiteral(" at %1").arg(largeCount);
        return row;
    };
    // The first two rows compare the full length with half of it; 2.3 allows a cost in step with
    // the lines. The last two compare the command with Duplicate Checklist at the same length, and
    // may take three times as long.
    std::vector<Row> rows{
        growth(name, timeRounds(rounds, repetitions, replaceAll(large), replaceAll(half))),
        growth(QStringLiteral("undo: ") + name,
               timeRounds(rounds, repetitions, undoReplaceAll(large), undoReplaceAll(half))),
        timedRow(name + QStringLiteral(", %1 lines").arg(largeCount),
                 QStringLiteral("Duplicate Checklist of it"),
                 timeRounds(rounds, repetitions, replaceAll(large), duplicate(large)), 3.0),
        timedRow(QStringLiteral("undo: ") + name + QStringLiteral(", %1 lines").arg(largeCount),
                 QStringLiteral("Duplicate Checklist of it"),
                 timeRounds(rounds, repetitions, undoReplaceAll(large), duplicate(large)), 3.0),
    };
    if (!worked)
        for (Row& row : rows)
            row.problem = QStringLiteral("the command did not do its work");
    return rows;
}

// An edit of a line costs the same with Check Checklists open, give or take a few
// milliseconds, however large the document: the product is the edit with the window open, the
// floor the same edit with it closed.
std::vector<Row> checkRefreshRows(int repetitions, int rounds)
{
    // Added to the floor before the ratio is taken. With a floor of 5 ms an edit of 12 ms has the
    // ratio 12 / 15 = 0.8 and passes, although it is more than twice the floor.
    constexpr double allowanceMs = 10;
    std::vector<Row> rows;
    struct Size
    {
        QString label;
        int checklists;
        int items;
    };
    // The two ways a document can be large: many checklists of two items, and one checklist of
    // full length. A refresh that walks either the checklists or the items shows up in one of
    // them.
    for (const Size& size : {Size{QStringLiteral("%1 checklists").arg(largeCount), largeCount, 2},
                             Size{QStringLiteral("1 x %1 items").arg(largeCount), 1, largeCount}}) {
        Editor editor(makeDocument(QStringLiteral("Check"), size.checklists, size.items));
        // Entries are counted from 1. With 32767 checklists this is entry 16384, in the middle,
        // and with a single one it is entry 1.
        editor.view().selectChecklistEntry(ChooserEntry(size.checklists / 2 + 1));
        settleEvents();
        editor.trigger("mnuCheck");
        settleEvents();
        CheckWindow* window = editor.form.findChild<CheckWindow*>();
        if (!window) {
            // Without the window there is nothing to measure for this size; the other size is
            // still tried.
            rows.push_back(failedRow(size.label, QStringLiteral("no check window"), 1.0));
            continue;
        }
        int edits = 0;
        bool followed = true;
        const auto edit = [&](bool open) {
            return [&, open] {
                // Product and floor take turns, so the window is opened or closed here, ahead of
                // the stopwatch and only when its state has to change.
                if (window->isVisible() != open) {
                    window->setVisible(open);
                    settleEvents();
                }
                editor.view().selectRow(DisplayRow(0));
                // Every other edit gives the line a character Save refuses, so the window's rows change.
                ++edits;
                // Odd edits carry the character and even ones do not, so problems come and go. The
                // number makes each text differ from the one before.
                const QString challenge = QStringLiteral("Edited %1").arg(edits) +
                                          (edits % 2 ? QStringLiteral("\u0001") : QString());
                editor.answerItem(challenge, QStringLiteral("SET"), false);
                // Only the click and its events are timed. The check of the whole document that
                // follows would cost far more than the refresh under test.
                const double time = timeMs([&] {
                    editor.modify->click();
                    settleEvents();
                });
                // What the window lists is what a check of the whole document lists.
                if (open)
                    followed = followed && window->problems()->rowCount() ==
                                               checkDocument(editor.form.document().checklists()).size();
                return time;
            };
        };
        const PairTimes times = timeRounds(rounds, repetitions, edit(true), edit(false));
        // Built by hand because the ratio has to include the allowance, which timedRow knows
        // nothing of.
        Row row{QStringLiteral("edit a line, Check Checklists open, %1").arg(size.label),
                ms(times.product),
                QStringLiteral("closed, + %1 ms").arg(allowanceMs),
                ms(times.floor + allowanceMs),
                times.product / (times.floor + allowanceMs),
                1.0,
                {}};
        // Prompts are counted for the whole life of this editor, so one stray dialog in any run
        // fails the row.
        if (!followed || editor.runner.unexpected)
            row.problem = QStringLiteral("the window did not follow the edit");
        rows.push_back(row);
    }
    return rows;
}

// --- processes --------------------------------------------------------------------------------

// Milliseconds from starting the program to its exit; none when it failed.
std::optional<double>
runProcess(const QString& program, const QStringList& arguments, QByteArray* output = nullptr,
           const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    // What the program writes to its error output goes straight to the benchmark's, so the cause
    // of a failure can be read; the normal output is kept for the caller.
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    // False after two minutes, and also when the program could not be started. It is then killed
    // and waited for, so that the process object is not destroyed while its program still runs.
    if (!process.waitForFinished(120000)) {
        process.kill();
        process.waitForFinished();
        return std::nullopt;
    }
    // Taken before the exit status and the output are looked at, so neither adds to the time.
    const double elapsed = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    // Handed over only after a clean exit, so a caller never reads the output of a failed run.
    if (output)
        *output = process.readAllStandardOutput();
    return elapsed;
}

// The helper programs are looked for in the benchmark's own folder, not in the current one or on
// the search path.
QString besideBench(const char* name)
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(name));
}

// Times the editor's start-up against a main window showing one label under a menu bar, both
// started as whole processes on a display, as a user sees them: the offscreen platform skips
// what a display costs and so makes the fixed costs of any window look larger. An empty window
// draws no text, so it never loads the font database; a window with a label does, as any
// window with text must.
Row startupRow(int repetitions)
{
    const double target = 1.5;
    const QString operation = QStringLiteral("start-up to the first painted window, on a display");
    const QString display = qEnvironmentVariable("TALLYRUN_BENCH_DISPLAY");
    // A missing display is reported as a failed row rather than skipped, so an incomplete run
    // cannot end with every target met.
    if (display.isEmpty())
        return failedRow(operation, QStringLiteral("no display: scripts/bench starts one under Xvfb"),
                         target);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the started programs alone. The benchmark itself stays on the platform it was
    // started with, which may be the headless one.
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    bool ok = true;
    const auto launch = [&ok, &environment](const QString& program) {
        return [&ok, &environment, program] {
            // A failed start gives a time of 0 and turns ok false, and the row is then replaced by
            // a failed one, so the 0 never reaches the table as a result.
            const std::optional<double> time = runProcess(program, {}, nullptr, environment);
            ok = ok && time.has_value();
            return time.value_or(0);
        };
    };
    const PairTimes times =
        timeRounds(rounds, repetitions, launch(besideBench("tallyrun-bench-startup-editor")),
                   launch(besideBench("tallyrun-bench-startup-label")));
    if (!ok)
        return failedRow(operation, QStringLiteral("a start-up program failed"), target);
    return timedRow(operation, QStringLiteral("main window, label, menu bar"), times, target);
}

struct Memory
{
    // The highest resident size since the process began. It does not fall when memory is freed, so
    // it includes what loading needed for a moment.
    double peakKb = 0;
    double residentKb = 0;
    double inUseKb = 0; // resident once the allocator has handed back what is free
};

double statusKb(const QByteArray& status, const char* field)
{
    // The field is given with its colon. "VmHWM:   2048 kB" becomes 2048, the part before the
    // space; a field that is missing gives 0.
    for (const QByteArray& line : status.split('\n'))
        if (line.startsWith(field))
            return line.mid(qstrlen(field)).trimmed().split(' ').value(0).toDouble();
    return 0;
}

std::optional<Memory> probeMemory(const QString& file)
{
    QByteArray output;
    // Starts this same program again as a probe. The peak of a process cannot be lowered, so
    // measuring here would include everything the other rows have held.
    QStringList arguments{QStringLiteral("--memory-probe")};
    if (!file.isEmpty())
        arguments.append(file);
    if (!runProcess(QCoreApplication::applicationFilePath(), arguments, &output))
        return std::nullopt;
    // The probe prints three numbers on one line. Any other output counts as a failure rather than
    // being read in part.
    const QList<QByteArray> values = output.trimmed().split(' ');
    if (values.size() != 3)
        return std::nullopt;
    return Memory{values.at(0).toDouble(), values.at(1).toDouble(), values.at(2).toDouble()};
}

// At most two and a half times the file's size above the empty editor, well within "a few times
// the file's size".
constexpr double memoryTarget = 2.5;

std::vector<Row> memoryRows(const std::vector<const Input*>& inputs)
{
    std::vector<Row> rows;
    // Measured once and taken as the base for every input, so that the window and the libraries
    // are not charged to the document.
    const std::optional<Memory> empty = probeMemory(QString());
    for (const Input* input : inputs) {
        const QString operation =
            QStringLiteral("peak memory holding %1 above the empty editor").arg(input->label);
        const std::optional<Memory> holding = probeMemory(input->xmlPath);
        if (!empty || !holding) {
            rows.push_back(failedRow(operation, QStringLiteral("the memory probe failed"), memoryTarget));
            continue;
        }
        const double fileKb = static_cast<double>(QFileInfo(input->xmlPath).size()) / 1024;
        // With an empty editor at 40 MB, a loaded one at 90 MB and a file of 25 MB, the document
        // costs 50 MB, a ratio of 2.0 under the target of 2.5.
        const double above = holding->peakKb - empty->peakKb;
        Row row{operation,    mb(above), QStringLiteral("file size"), mb(fileKb), above / fileKb,
                memoryTarget, {}};
        rows.push_back(row);
        std::printf("  memory %s: empty editor peak %s, in use %s; holding the document peak %s, in use %s\n",
                    qPrintable(input->label), qPrintable(mb(empty->peakKb)), qPrintable(mb(empty->inUseKb)),
                    qPrintable(mb(holding->peakKb)), qPrintable(mb(holding->inUseKb)));
    }
    return rows;
}

// The editor as a user starts it, opening `file` through File > Open (or cancelling the Open
// dialog when there is none); prints its peak and resident memory in kB.
int memoryProbe(int argc, char* argv[], const QString& file)
{
    // The probe makes its own application object, which is why main calls it before creating one.
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tallyrun Editor"));
    applyProcessSettings();
    BenchRunner runner;
    MainForm form(&runner);
    form.show();
    processEvents();
    // With no file the dialog is still opened and then cancelled, so the empty editor has loaded
    // the file dialog too and the difference between the two probes is the document.
    runner.next = [&file](QDialog& dialog) {
        auto* files = qobject_cast<QFileDialog*>(&dialog);
        if (!files || file.isEmpty()) {
            dialog.reject();
            return;
        }
        // An absolute path, because the dialog may start in another folder than the one the probe
        // was started in.
        files->selectFile(QFileInfo(file).absoluteFilePath());
        // Called by name because QFileDialog does not make this slot public.
        QMetaObject::invokeMethod(files, "accept");
    };
    form.fileActions().mnuOpen_Click();
    processEvents();
    // An exit code other than 0 tells the caller that the numbers cannot be used. A file that
    // leaves the list without rows was not loaded.
    if (runner.unexpected || (!file.isEmpty() && form.view().rowCount() == 0))
        return 2;
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 2;
    // Read before the memory is handed back, since the resident size printed second is the one
    // with the freed blocks still in it.
    const QByteArray before = status.readAll();
    // What the load left free, handed back, so that the rest is what holding the document takes.
    malloc_trim(0);
    // Reading the file from its start again makes the kernel write out the current numbers.
    status.seek(0);
    const QByteArray after = status.readAll();
    // The order peak, resident, in use is the one probeMemory reads them in.
    std::printf("%.0f %.0f %.0f\n", statusKb(before, "VmHWM:"), statusKb(before, "VmRSS:"),
                statusKb(after, "VmRSS:"));
    return 0;
}

// --- crafted files ------------------------------------------------------------------------------

// No file may hold up the window: each crafted file is refused within half a second, measured
// against that budget rather than against a floor.
std::vector<Row> craftedRows(const QString& folder, int repetitions)
{
    constexpr double budgetMs = 500;
    std::vector<Row> rows;
    // Each crafted file becomes a row of its own, so the table names the one that took too long.
    for (const CraftedFile& crafted : craftedFiles()) {
        const QString operation = QStringLiteral("refuse %1").arg(crafted.label);
        // All the crafted files use this one name, each overwriting the one before.
        const QString path = QDir(folder).filePath(QStringLiteral("crafted.xml"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(crafted.contents) != crafted.contents.size()) {
            rows.push_back(failedRow(operation, QStringLiteral("cannot write the file"), 1.0));
            continue;
        }
        // Closed before the reader opens it, so that nothing is left in the write buffer.
        file.close();
        // The outcome of the last run: empty when the file was read, which is a failure here, and
        // otherwise the reason it was refused.
        std::optional<LoadError> error;
        std::vector<double> times;
        // A quarter of the runs is enough for a wide budget, with at least one: 11 gives 2 and 3
        // gives 1.
        for (int i = 0; i < qMax(1, repetitions / 4); ++i)
            times.push_back(timeMs([&] {
                const ReadResult read = readChecklistFile(path);
                error = read.ok() ? std::nullopt : std::optional(read.error());
            }));
        // A quick refusal counts only when it names the expected reason. Otherwise a file turned
        // away for something trivial would pass without reaching the part of the parser it was
        // made for.
        if (!error || !error->reason.contains(crafted.reason)) {
            rows.push_back(
                failedRow(operation,
                          error ? QStringLiteral("refused for another reason: ") + error->reason.left(80)
                                : QStringLiteral("the file was read"),
                          1.0));
            continue;
        }
        Row row{operation,
                ms(median(times)),
                QStringLiteral("the budget"),
                ms(budgetMs),
                median(times) / budgetMs,
                1.0,
                {}};
        rows.push_back(row);
    }
    return rows;
}

// --- the table --------------------------------------------------------------------------------

void printTable(const std::vector<Row>& rows)
{
    // One format for the heading and the rows, so that the columns line up; names are set to the
    // left and numbers to the right.
    const char* format = "%-58s %16s  %-30s %12s %7s %7s  %s\n";
    std::printf(format, "Operation", "Median", "Compared with", "Median", "Ratio", "Target", "Result");
    for (const Row& row : rows) {
        // A row with a problem shows a dash, since its ratio says nothing about the command.
        const QString ratio =
            row.problem.isEmpty() ? QString::number(row.ratio, 'f', 2) : QStringLiteral("-");
        const QString result = row.passed() ? QStringLiteral("PASS") : QStringLiteral("FAIL ") + row.problem;
        const QString target = QStringLiteral("<= ") + QString::number(row.target, 'f', 1);
        std::printf(format, qPrintable(row.operation), qPrintable(row.measured), qPrintable(row.baselineName),
                    qPrintable(row.baseline), qPrintable(ratio), qPrintable(target), qPrintable(result));
    }
}

// Other work on the machine moves every number here; the reader should know how busy it was.
void printLoad(const char* when)
{
    QFile loadavg(QStringLiteral("/proc/loadavg"));
    // Where the file does not exist the line is left out. Its first three fields are the averages
    // over 1, 5 and 15 minutes.
    if (loadavg.open(QIODevice::ReadOnly))
        std::printf("  load average %s: %s (%d processors)\n", when,
                    loadavg.readAll().split(' ').mid(0, 3).join(' ').constData(),
                    QThread::idealThreadCount());
}

bool prepareInput(Input& input, const QString& folder)
{
    // Counted from the document and not from its files, so that a writer that drops items is
    // caught when they are read back.
    input.items = itemCount(*input.document);
    const Prologue prologue = benchPrologue();
    const SaveResult saved = writeChecklistFile(*input.document, input.document->aircraft, prologue,
                                                input.xmlPath, folder, QDate::currentDate());
    const LcrWriteResult exported = writeLcrFile(*input.document, input.lcrPath);
    // Both files are needed, so one failure is enough to stop. The message prints both errors
    // without saying which of the two writers failed.
    if (!saved.ok() || !exported.ok()) {
        std::fprintf(stderr, "cannot write the inputs: %s%s\n", qPrintable(saved.error().message),
                     qPrintable(exported.error()));
        return false;
    }
    std::printf("  input %s: %d items, XML %s, LCR %s\n", qPrintable(input.label), input.items,
                qPrintable(mb(static_cast<double>(QFileInfo(input.xmlPath).size()) / 1024)),
                qPrintable(mb(static_cast<double>(QFileInfo(input.lcrPath).size()) / 1024)));
    return true;
}

// The longest the window's event loop waits while a recovery copy of the largest checklist a
// file can hold is made and written: a timer ticking every millisecond sees every gap.
Row recoveryRow(const QString& folder, int repetitions)
{
    const QString operation =
        QStringLiteral("recovery write, 1 x %1: longest event-loop block").arg(largeCount);
    BenchRunner runner;
    // Before the window, whose keeper writes to it until the window goes.
    RecoveryStore store(folder + QStringLiteral("/recovery"));
    MainForm form(&runner);
    form.document().reset(makeDocument(QStringLiteral("Recovery"), 1, largeCount), benchPrologue(), true);
    RecoveryKeeper& keeper = form.keepRecoveryCopies(store);
    bool ok = true;
    // Stays connected over all runs, so one copy that was not written fails the row.
    QObject::connect(&keeper, &RecoveryKeeper::copyWritten, [&ok](bool written) { ok = ok && written; });
    std::vector<double> blocks;
    for (int i = 0; i < repetitions; ++i) {
        // Work left from loading the document or from the run before would show up as a gap of its
        // own, so it is handled first.
        settleEvents();
        QElapsedTimer clock;
        double longest = 0;
        qint64 last = 0;
        QTimer tick;
        tick.setInterval(1);
        // With ticks at 1, 2 and 40 ms the longest gap is 38 ms. The clock starts along with the
        // timer, so the first gap is counted from the start.
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            longest = std::max(longest, static_cast<double>(now - last) / 1e6);
            last = now;
        });
        bool done = false;
        // Belongs to this run and is disconnected at its end, because the flag it sets goes away
        // with the loop's body.
        const auto finished =
            QObject::connect(&keeper, &RecoveryKeeper::copyWritten, [&done] { done = true; });
        clock.start();
        tick.start();
        // Started from inside the event loop, so that the ticks are already running when the copy
        // is made and the time it takes falls between two of them.
        QTimer::singleShot(0, &keeper, [&keeper] { keeper.writeNow(); });
        // Waiting for events leaves the processor to the writing. The ticks wake the loop again
        // and again, so the limit of 30 seconds is noticed even if no copy is ever reported.
        while (!done && clock.elapsed() < 30000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        QObject::disconnect(finished);
        tick.stop();
        // A run that ended by the time limit is a failure, whatever its longest gap was.
        ok = ok && done;
        blocks.push_back(longest);
    }
    // The file is looked at next, so the writing has to be finished.
    keeper.waitForWrites();
    // Besides the gaps, a copy with a name and some content has to be in the store's folder; a
    // keeper that wrote nothing would otherwise have the best time.
    return budgetRow(operation, std::move(blocks), 50,
                     ok && !keeper.copyId().isEmpty() &&
                         QFileInfo(store.folder() + u'/' + keeper.copyId() + QStringLiteral(".xml")).size() >
                             0);
}

} // namespace

const char* const usage =
    "Usage: tallyrun-bench [--only GROUPS] [--repetitions N] [--rounds N] [--command NAME]\n"
    "                      [--dir FOLDER] [--keep]\n"
    "\n"
    "Times the editor's operations against their floors on the same input (a library doing the\n"
    "least the operation must), how editing commands grow from 16384 to 32767 items, what users\n"
    "wait for against a budget, and memory; prints a table of medians and exits 1 when a target\n"
    "is missed, 2 when it cannot run.\n"
    "\n"
    "  --only GROUPS      comma-separated groups, of: open, save, import, export, fill, startup,\n"
    "                     growth, print, check, views, find, replace, memory, crafted, recovery\n"
    "                     (default: all; the whole bench takes some minutes, growth and check the\n"
    "                     longest)\n"
    "  --repetitions N    timed runs per median (default 11)\n"
    "  --rounds N         rounds, for rows near their target, of which the median round counts\n"
    "                     (default 3)\n"
    "  --command NAME     of the growth rows only those whose name contains NAME\n"
    "  --dir FOLDER       put the generated files in FOLDER instead of the temporary folder\n"
    "  --keep             leave the generated files, for a profiler\n"
    "  --help             this text\n"
    "\n"
    "Start-up is timed on the display named by TALLYRUN_BENCH_DISPLAY, which scripts/bench\n"
    "starts under Xvfb; every other row runs headless.\n";

int main(int argc, char* argv[])
{
    // Handled before the application object exists, so the help can be read without a display.
    for (int i = 1; i < argc; ++i)
        if (qstrcmp(argv[i], "--help") == 0 || qstrcmp(argv[i], "-h") == 0) {
            std::fputs(usage, stdout);
            return 0;
        }
    // Not meant for users: probeMemory starts the program this way. It comes before the
    // application object because the probe makes its own, and a process can have only one.
    if (argc >= 2 && qstrcmp(argv[1], "--memory-probe") == 0)
        return memoryProbe(argc, argv, argc >= 3 ? QString::fromLocal8Bit(argv[2]) : QString());

    QApplication app(argc, argv);
    applyProcessSettings();
    int repetitions = 11;
    const QStringList arguments = QCoreApplication::arguments();
    // A missing or unreadable number is read as 0 and raised to 1, so there is at least one timed
    // run.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--repetitions")); at >= 0)
        repetitions = qMax(1, arguments.value(at + 1).toInt());
    // Sets the value shared by the rows near their target; it has to be done before the first
    // group runs.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--rounds")); at >= 0)
        rounds = qMax(1, arguments.value(at + 1).toInt());

    // --dir puts the files elsewhere than the system's temporary folder, on another disk or a tmpfs.
    const qsizetype dirAt = arguments.indexOf(QStringLiteral("--dir"));
    // In both cases a new folder with a unique name is made, so runs side by side do not overwrite
    // each other's files. It fails, and is caught below, when the given folder does not exist.
    QTemporaryDir temporary =
        dirAt >= 0 ? QTemporaryDir(
                         QDir(arguments.value(dirAt + 1)).filePath(QStringLiteral("tallyrun-bench-XXXXXX")))
                   : QTemporaryDir();
    if (!temporary.isValid()) {
        std::fprintf(stderr, "cannot create a temporary folder\n");
        return 2;
    }
    // --keep leaves the generated files for a profiler.
    temporary.setAutoRemove(!arguments.contains(QStringLiteral("--keep")));
    const QString folder = temporary.path();
    // The files are opened and saved with the definition beside them.
    if (!QFile::copy(QDir(applicationFolder()).filePath(QLatin1String(dtdFileName)),
                     QDir(folder).filePath(QLatin1String(dtdFileName)))) {
        std::fprintf(stderr, "cannot find %s beside the benchmark\n", dtdFileName);
        return 2;
    }

    std::printf("Tallyrun Editor benchmarks: medians of %d runs, files in %s\n", repetitions,
                qPrintable(folder));
    printLoad("at the start");
    // 32000 items spread over many checklists. Together with the single long checklist below it
    // shows whether a cost comes from the checklists or from the items.
    Input wide{QStringLiteral("200 x 160"), makeDocument(QStringLiteral("Bench Wide"), 200, 160),
               QDir(folder).filePath(QStringLiteral("wide.xml")),
               QDir(folder).filePath(QStringLiteral("wide.txt"))};
    Input deep{QStringLiteral("1 x 32767"), makeDocument(QStringLiteral("Bench Deep"), 1, largeCount),
               QDir(folder).filePath(QStringLiteral("deep.xml")),
               QDir(folder).filePath(QStringLiteral("deep.txt"))};
    // Both inputs are written even when only one group is asked for; the rows that read or write
    // files rely on them.
    if (!prepareInput(wide, folder) || !prepareInput(deep, folder))
        return 2;

    // --command moveUp: of the growth rows only those of the commands so named.
    const qsizetype commandAt = arguments.indexOf(QStringLiteral("--command"));
    const QString growthOnly = commandAt >= 0 ? arguments.value(commandAt + 1) : QString();
    // Groups of rows by name, so that one group can be run alone: --only save,export.
    const std::vector<std::pair<QString, std::function<std::vector<Row>()>>> groups = {
        {QStringLiteral("open"),
         [&] {
             return std::vector{openRow(wide, repetitions), openRow(deep, repetitions)};
         }},
        {QStringLiteral("save"),
         [&] {
             return std::vector{saveRow(wide, folder, repetitions), saveRow(deep, folder, repetitions)};
         }},
        {QStringLiteral("import"),
         [&] {
             return std::vector{importRow(wide, repetitions), importRow(deep, repetitions)};
         }},
        {QStringLiteral("export"),
         [&] {
             return std::vector{exportRow(wide, folder, repetitions), exportRow(deep, folder, repetitions)};
         }},
        {QStringLiteral("fill"), [&] { return std::vector{fillRow(repetitions)}; }},
        {QStringLiteral("startup"), [&] { return std::vector{startupRow(repetitions)}; }},
        {QStringLiteral("growth"), [&] { return growthRows(repetitions, growthOnly); }},
        {QStringLiteral("print"), [&] { return std::vector{printRow(repetitions)}; }},
        {QStringLiteral("check"), [&] { return checkRefreshRows(repetitions, rounds); }},
        {QStringLiteral("views"), [&] { return checklistViewRows(repetitions); }},
        {QStringLiteral("find"), [&] { return std::vector{findRow(repetitions)}; }},
        {QStringLiteral("replace"), [&] { return replaceRows(repetitions); }},
        {QStringLiteral("memory"),
         [&] {
             // Passed by address, because an Input owns its document and cannot be copied into the
             // list.
             return memoryRows({&wide, &deep});
         }},
        {QStringLiteral("crafted"), [&] { return craftedRows(folder, repetitions); }},
        {QStringLiteral("recovery"), [&] { return std::vector{recoveryRow(folder, repetitions)}; }},
        {QStringLiteral("pdf"),
         [&] {
             std::vector<Row> rows;
             // Turns the print rows into those of the table. A row with a problem loses its times,
             // so that it cannot pass on them.
             for (const PrintRowTimes& row : printOutputRows(repetitions))
                 rows.push_back(row.problem.isEmpty()
                                    ? timedRow(row.operation, row.floorName, row.times, row.target)
                                    : failedRow(row.operation, row.problem, row.target));
             return rows;
         }},
    };
    QStringList only;
    // "save,export" gives two names. With nothing after the option the one name is empty, which
    // the check below refuses.
    if (const qsizetype at = arguments.indexOf(QStringLiteral("--only")); at >= 0)
        only = arguments.value(at + 1).split(QLatin1Char(','));
    // All the names are checked before the first group runs, so a misspelt one is reported at once
    // and not after minutes of measuring.
    for (const QString& name : std::as_const(only))
        if (std::none_of(groups.begin(), groups.end(),
                         [&name](const auto& group) { return group.first == name; })) {
            std::fprintf(stderr, "no group \"%s\"\n%s", qPrintable(name), usage);
            return 2;
        }
    std::vector<Row> rows;
    // Groups run in the order of the list above, whatever the order in the option, and one that is
    // named twice runs once.
    for (const auto& [name, measure] : groups)
        if (only.isEmpty() || only.contains(name))
            for (Row& row : measure())
                rows.push_back(std::move(row));

    printLoad("at the end");
    std::printf("\n");
    printTable(rows);
    // Counts failed measurements as well as ratios above their target, since neither kind of row
    // passes.
    const auto missed = std::count_if(rows.begin(), rows.end(), [](const Row& row) { return !row.passed(); });
    std::printf("\n%s\n",
                missed ? qPrintable(QStringLiteral("%1 target(s) missed").arg(missed)) : "every target met");
    // A script can tell the results apart: 0 when all targets are met, 1 when one is missed, and
    // 2, returned further up, when the benchmark could not run.
    return missed ? 1 : 0;
}
