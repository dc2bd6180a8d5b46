/*
 * Exports documents to LCR files and checks the exact bytes, what the reader makes of them, and
 * that a refused or failed export leaves the folder as it was. Test documents are built in memory
 * with a display order that may differ from the order of addition. The helper exported turns one
 * into bytes and reimport turns bytes back into a document, while the tests about failures call
 * writeLcrFile themselves between two snapshots. The later tests tie writer and reader together:
 * an amount that one accepts and the other refuses makes them fail.
 */
#include "LcrTestFiles.h"

#include "lcr/LcrReader.h"
#include "lcr/LcrWriter.h"
#include "model/Limits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace lcrtest;

namespace {

// Each record gets its own CR LF, the last one too, as the writer ends its files.
QByteArray lines(std::initializer_list<const char*> records)
{
    QByteArray bytes;
    for (const char* record : records)
        bytes += QByteArray(record) + "\r\n";
    return bytes;
}

// Every kind, in a display order that differs from the order of addition, with a checklist
// that has no item collection and one whose collection is empty.
std::unique_ptr<Checklists> everyKind()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Cessna 172");
    Checklist& takeoff =
        addChecklist(*document, QStringLiteral("Takeoff"), 1, true, QStringLiteral("takeoff.wav"));
    // No LCR record stands for this flag, so the expected bytes show no trace of it.
    takeoff.hidden = true;
    addItem(takeoff, 2, CheckitemKind::CR, QStringLiteral("Flaps"), QStringLiteral("UP"),
            QStringLiteral("flaps.wav"), QStringLiteral("Set for takeoff"));
    // A link's response is not exported, and neither is the challenge of the pause below. Import
    // puts the fixed texts of these kinds in their place.
    addItem(takeoff, 0, CheckitemKind::Link, QStringLiteral("Run Up"), QStringLiteral("anything"));
    addItem(takeoff, 1, CheckitemKind::Pause, QStringLiteral("anything"), QStringLiteral("Tower clearance"));
    addItem(takeoff, 4, CheckitemKind::Query, QStringLiteral("Crosswind"), QStringLiteral("Rotate"));
    // A break has no R: record, so the response is dropped, but its notes are still written.
    addItem(takeoff, 3, CheckitemKind::Break, QString(), QStringLiteral("lost"), QString(),
            QStringLiteral("empty break"));
    addItem(takeoff, 5, CheckitemKind::Break, QStringLiteral("Rotate"));
    // 9 is not a kind the writer has a tag for. Such an item is exported as a C: and R: pair, so
    // its texts are kept.
    addItem(takeoff, 6, static_cast<CheckitemKind>(9), QStringLiteral("Odd"), QStringLiteral("kind"),
            QStringLiteral("odd.wav"));
    addChecklist(*document, QStringLiteral("Before Start"), 0);
    addChecklist(*document, QStringLiteral("Empty"), 2).ensureItems();
    return document;
}

// A temporary folder for one test, deleted with this object. It must outlive the use of any path
// it hands out.
class Folder
{
public:
    QString path(const QString& name = QStringLiteral("list.txt")) const { return m_dir.filePath(name); }
    QString folder() const { return m_dir.path(); }

private:
    QTemporaryDir m_dir;
};

QByteArray exported(const Checklists& document)
{
    Folder folder;
    const LcrWriteResult written = writeLcrFile(document, folder.path());
    // A failed export is only printed here. The caller's comparison of the bytes has to turn it
    // into a failure.
    if (!written.ok())
        qWarning("%s", qPrintable(written.error()));
    // The bytes are read before the folder is destroyed at the end of the function.
    return readBytes(folder.path());
}

// Callers must check ok before they use the document: after a failed read they get an empty one.
Checklists reimport(const QByteArray& bytes, bool* ok)
{
    Folder folder;
    writeBytes(folder.path(), bytes);
    // Not const, because the document is moved out of the result below.
    LcrReadResult read = parseLcrFile(folder.path());
    *ok = read.ok();
    return read.ok() ? std::move(*read->document) : Checklists();
}

} // namespace

class TestLcrWriter : public QObject
{
    Q_OBJECT
private slots:
    void everyKindInDisplayOrder()
    {
        // Takeoff was added first but has zorder 1, so it follows Before Start, and its items
        // appear by zorder 0 to 6. X+ comes before the sound, and S: and N: are left out where the
        // text is empty. A B: text follows twelve spaces, which are written even for an empty
        // break.
        QCOMPARE(exported(*everyKind()),
                 lines({
                     "A:Cessna 172",  "L:Before Start", "L:Takeoff",         "X+",
                     "S:takeoff.wav", "Z:Run Up",       "P:Tower clearance", "C:Flaps",
                     "R:UP",          "S:flaps.wav",    "N:Set for takeoff", "B:            ",
                     "N:empty break", "Q:Crosswind",    "R:Rotate",          "B:            Rotate",
                     "C:Odd",         "R:kind",         "S:odd.wav",         "L:Empty",
                 }));
    }

    void documentWithoutChecklists_data()
    {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("named") << "Piper J-3" << QByteArray("A:Piper J-3\r\n");
        // The aircraft line is written even without a name, so no exported file is empty.
        QTest::newRow("unnamed") << "" << QByteArray("A:\r\n");
    }
    void documentWithoutChecklists()
    {
        QFETCH(QString, aircraft);
        QFETCH(QByteArray, bytes);
        Checklists document;
        document.aircraft = aircraft;
        QCOMPARE(exported(document), bytes);
    }

    void lineBreaksBecomeSpaces_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("readBack");
        QTest::newRow("CR LF") << "a\r\nb"
                               << "a b"
                               << "a b";
        QTest::newRow("CR") << "a\rb"
                            << "a b"
                            << "a b";
        QTest::newRow("LF") << "a\nb"
                            << "a b"
                            << "a b";
        // Each line end becomes a space of its own: two CR LF pairs give two spaces. LF CR is two
        // ends as well, and CR CR LF is a CR followed by a pair.
        QTest::newRow("two CR LF") << "a\r\n\r\nb"
                                   << "a  b"
                                   << "a  b";
        QTest::newRow("LF CR") << "a\n\rb"
                               << "a  b"
                               << "a  b";
        QTest::newRow("CR CR LF") << "a\r\r\nb"
                                  << "a  b"
                                  << "a  b";
        // The slashes stand after a tag and so do not make the line a comment. The outer spaces
        // are written but stripped on reading, which is why the last two columns differ here
        // alone.
        QTest::newRow("at both ends") << "\r\n// x\r\n"
                                      << " // x "
                                      << "// x";
    }
    // Whatever the field, a text keeps to its record's line and the file reads back.
    void lineBreaksBecomeSpaces()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        QFETCH(QString, readBack);
        Checklists document;
        document.aircraft = text;
        // The same text goes into the aircraft, the checklist name and sound, and the item fields,
        // so one row covers every record that can carry a text.
        Checklist& checklist = addChecklist(document, text, 0, false, text);
        addItem(checklist, 0, CheckitemKind::CR, text, text, text, text);
        addItem(checklist, 1, CheckitemKind::Break, text);

        const QByteArray bytes = exported(document);
        // The texts in this table are ASCII, for which Latin-1 and Windows-1252 give the same
        // bytes.
        const QByteArray w = written.toLatin1();
        // Eight records must give eight lines. A line break that slipped through would start a
        // line without a tag and make the import fail or change its meaning.
        QCOMPARE(bytes, "A:" + w + "\r\nL:" + w + "\r\nS:" + w + "\r\nC:" + w + "\r\nR:" + w + "\r\nS:" + w +
                            "\r\nN:" + w + "\r\nB:            " + w + "\r\n");

        bool ok = false;
        const Checklists read = reimport(bytes, &ok);
        QVERIFY(ok);
        const QString r = readBack;
        QCOMPARE(describe(read), QStringList({"A " + r, "L 0 " + r + " [S " + r + "]",
                                              "  CI0 0 CR " + r + " | " + r + " [S " + r + "] [N " + r + "]",
                                              "  CI1 1 Break " + r + " | "}));
    }

    void windows1252_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("readBack");
        // These are the characters on which Windows-1252 and Latin-1 differ, so a writer using
        // Latin-1 would fail this row.
        QTest::newRow("the 0x80-0x9F characters")
            << "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™šœžŸ"
            << QByteArray("\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8a\x8b\x8c\x8e"
                          "\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9a\x9c\x9e\x9f")
            << "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™šœžŸ";
        // The literal is split after \xfc because the f that follows is a hexadecimal digit and
        // would be taken into the escape. The next row but one splits before a d for the same
        // reason.
        QTest::newRow("Latin-1") << "Prüfliste ©é"
                                 << QByteArray("Pr\xfc"
                                               "fliste \xa9\xe9")
                                 << "Prüfliste ©é";
        // The code points go out as the single bytes of the same number and come back unchanged,
        // not as question marks.
        QTest::newRow("code points without a character")
            << "\u0081\u008d\u009d" << QByteArray("\x81\x8d\x9d") << "\u0081\u008d\u009d";
        QTest::newRow("not in Windows-1252") << "Łódź ✈"
                                             << QByteArray("?\xf3"
                                                           "d? ?")
                                             << "?ód? ?";
        // Two UTF-16 units make one character and so one question mark, not two.
        QTest::newRow("surrogate pair") << "a😀b" << QByteArray("a?b") << "a?b";
        QTest::newRow("lone surrogate") << QString(QChar(0xDC00)) + "x" << QByteArray("?x") << "?x";
        // A high surrogate waits for its second half. An encoder that kept it at the end of a text
        // could drop it or join it to the next record.
        QTest::newRow("lone surrogate at the end")
            << "x" + QString(QChar(0xD800)) << QByteArray("x?") << "x?";
    }
    void windows1252()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, readBack);
        Checklists document;
        document.aircraft = text;
        // The name is the record right after the aircraft line, so anything the encoder held back
        // from the first text would show up in front of the second.
        addChecklist(document, text, 0);
        const QByteArray written = exported(document);
        QCOMPARE(written, "A:" + bytes + "\r\nL:" + bytes + "\r\n"); // nothing carried into the next line

        bool ok = false;
        const Checklists read = reimport(written, &ok);
        QVERIFY(ok);
        QCOMPARE(read.aircraft, readBack);
        QCOMPARE(read.Item(1).key, readBack);
    }

    // Items moved and checklists reordered come back in their new order, renumbered, with the
    // fixed texts of their kinds.
    void exportThenImport()
    {
        // The checklists and items are added out of order on purpose. Import numbers them in file
        // order, so Gear, added first with zorder 2, comes back as CI2.
        Checklists document;
        document.aircraft = QStringLiteral("  Mooney  ");
        Checklist& landing = addChecklist(document, QStringLiteral("Landing"), 2);
        addItem(landing, 2, CheckitemKind::CR, QStringLiteral("Gear"), QStringLiteral("DOWN"));
        addItem(landing, 0, CheckitemKind::Link, QStringLiteral("Shutdown"), QStringLiteral("x"), QString(),
                QStringLiteral("line one\r\nline two"));
        addItem(landing, 1, CheckitemKind::Pause, QStringLiteral("x"), QStringLiteral("Short final"),
                QStringLiteral("p.wav"));
        // The unknown kind comes back as CR, since C: and R: are the records it was written with,
        // and its outer spaces are gone.
        addItem(landing, 3, static_cast<CheckitemKind>(7), QStringLiteral(" Odd "), QStringLiteral("kind"));
        Checklist& shutdown =
            addChecklist(document, QStringLiteral("Shutdown"), 0, false, QStringLiteral("s.wav"));
        shutdown.hidden = true;
        addItem(shutdown, 1, CheckitemKind::Break, QStringLiteral("Skip"), QStringLiteral("x"));
        addItem(shutdown, 0, CheckitemKind::Query, QStringLiteral("Hot"), QStringLiteral("Skip"));
        addChecklist(document, QStringLiteral("Run Up"), 1, true);

        bool ok = false;
        const Checklists read = reimport(exported(document), &ok);
        QVERIFY(ok);
        // Besides the order, this shows what a round trip changes: outer spaces are stripped, the
        // break in the notes is a space, and link, pause and break have lost the texts that LCR
        // does not keep for them.
        QCOMPARE(describe(read),
                 QStringList({"A Mooney", "L 0 Shutdown [S s.wav]", "  CI0 0 Query Hot | Skip",
                              "  CI1 1 Break Skip | ", "L 1 Run Up [X+]", "L 2 Landing",
                              "  CI0 0 Link Shutdown | COMPLETE [N line one line two]",
                              "  CI1 1 Pause STOP UNTIL | Short final [S p.wav]", "  CI2 2 CR Gear | DOWN",
                              "  CI3 3 CR Odd | kind"}));
    }

    void failedWriteLeavesEverything_data()
    {
        QTest::addColumn<QString>("target"); // relative to the folder
        QTest::addColumn<QString>("reason");
        QTest::newRow("target is a folder") << "folder.txt"
                                            << "folder.txt";
        QTest::newRow("folder gone") << "gone/list.txt"
                                     << "gone";
        // The closing quote in the expected text ties the reason to the place right after the path
        // in the message.
        QTest::newRow("target is a pipe") << "pipe.txt"
                                          << "pipe.txt\": it is not a file";
    }
    void failedWriteLeavesEverything()
    {
        QFETCH(QString, target);
        QFETCH(QString, reason);
        Folder folder;
        // Each row starts from the same folder: a directory, a pipe and an old list.txt. Only the
        // target of the export differs.
        QVERIFY(QDir(folder.folder()).mkdir(QStringLiteral("folder.txt")));
        writeBytes(folder.path(QStringLiteral("folder.txt/inside.txt")), "inside\r\n");
        QCOMPARE(::mkfifo(QFile::encodeName(folder.path(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
        writeBytes(folder.path(), "A:old\r\n");
        // Taken after everything is set up and before the export, so a difference can come only
        // from the writer.
        const auto before = snapshot(folder.folder());

        const LcrWriteResult written = writeLcrFile(*everyKind(), folder.path(target));
        QVERIFY(!written.ok());
        QVERIFY2(written.error().startsWith(QStringLiteral("The checklist could not be exported to \"")),
                 qPrintable(written.error()));
        QVERIFY2(written.error().contains(reason), qPrintable(written.error()));
        QCOMPARE(snapshot(folder.folder()), before); // no temporary file left either
    }

    // Whatever Export writes, Import reads: a document beyond that is refused before the file is
    // touched.
    void countsOfTheFile_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("refusal"); // empty: exported, and imported back unchanged
        // 32767, the largest count that both directions allow for checklists and for the items of
        // one checklist.
        const qint64 count = maxElementCount;
        QTest::newRow("32767 items") << "items" << count << "";
        QTest::newRow("32768 items")
            << "items" << count + 1
            << "The checklists cannot be exported: checklist 'L' holds more than 32767 "
               "check items.";
        QTest::newRow("32767 checklists") << "checklists" << count << "";
        QTest::newRow("32768 checklists")
            << "checklists" << count + 1 << "The checklists cannot be exported: there are more than 32767.";
    }
    void countsOfTheFile()
    {
        QFETCH(QString, shape);
        QFETCH(qint64, amount);
        QFETCH(QString, refusal);
        Checklists document;
        document.aircraft = QStringLiteral("A");
        Checklist& first = addChecklist(document, QStringLiteral("L"), 0);
        if (shape == QLatin1String("items")) {
            // In the largest row i ends at 32767, which is still the top of qint16, so no zorder
            // wraps to a negative number.
            for (qint64 i = 0; i < amount; ++i)
                addItem(first, static_cast<qint16>(i), CheckitemKind::CR, QStringLiteral("x"),
                        QStringLiteral("y"));
        } else {
            // Import gives every checklist an item collection.
            first.ensureItems();
            // Starts at 1 because the first checklist already exists; amount is the total.
            for (qint64 i = 1; i < amount; ++i)
                addChecklist(document, QStringLiteral("L%1").arg(i), static_cast<qint16>(i)).ensureItems();
        }
        Folder folder;
        // An old file is in place so that a refusal can be shown to leave its content alone, not
        // merely to write nothing new.
        writeBytes(folder.path(), "A:old\r\n");
        const auto before = snapshot(folder.folder());

        const LcrWriteResult written = writeLcrFile(document, folder.path());
        if (!refusal.isEmpty()) {
            QCOMPARE(written.error(), refusal);
            QCOMPARE(snapshot(folder.folder()), before);
            return;
        }
        QVERIFY2(written.ok(), qPrintable(written.error()));
        const LcrReadResult read = parseLcrFile(folder.path());
        QVERIFY2(read.ok(), qPrintable(!read.ok() ? read.error().message : QString()));
        QVERIFY(describe(*read->document) == describe(document)); // QCOMPARE would print megabytes
    }

    // Import refuses what a checklist file cannot hold; Export refuses exactly that much more, so
    // that every file it writes imports. The largest text or document each takes is found by
    // halving, for a file that is all that text.
    void exportAndImportAgree_data()
    {
        // Chooses what both lambdas below build. Its words are matched in parts, so rows can share
        // a shape and differ in the letter used or in the aircraft line.
        QTest::addColumn<QString>("shape");
        QTest::addColumn<qint64>("within"); // an amount both take
        QTest::addColumn<qint64>("beyond"); // an amount both refuse
        QTest::addColumn<QString>("importRefusal");
        QTest::addColumn<QString>("exportRefusal");
        // Five bytes of XML for each "&".
        QTest::newRow("checklists that make more XML than a file holds")
            << "texts" << 1'670'000LL << 1'690'000LL
            << "The checklists up to here would make a checklist file larger than 64 MB, the largest that "
               "can be "
               "opened."
            << "The checklists cannot be exported: the checklists would make a checklist file larger than 64 "
               "MB, "
               "so the file could not be imported again.";
        // Export writes an aircraft line, and Import must leave room for it.
        QTest::newRow("the same without an aircraft line")
            << "texts, no aircraft" << 1'670'000LL << 1'690'000LL
            << "The checklists up to here would make a checklist file larger than 64 MB, the largest that "
               "can be "
               "opened."
            << "The checklists cannot be exported: the checklists would make a checklist file larger than 64 "
               "MB, "
               "so the file could not be imported again.";
        // Plain letters take one byte in both formats, so here the LCR size is the first limit
        // met: 8 * 2,000,000 fits in 16,777,216 bytes and 8 * 2,100,000 does not.
        QTest::newRow("plain texts longer than an LCR file")
            << "plain texts" << 2'000'000LL << 2'100'000LL << "it is larger than 16 MB"
            << "The checklists cannot be exported: the file would be larger than 16 MB, the largest that "
               "can be imported.";
        QTest::newRow("euro signs in a challenge") << "euro signs" << 3'300'000LL << 3'400'000LL
                                                   << "The text takes 10000002 bytes in a checklist file, "
                                                      "which can hold at most 10000000 in one text."
                                                   << "The checklists cannot be exported: the text of line 3 "
                                                      "takes 10000002 bytes in a checklist file, "
                                                      "which can hold at most 10000000 in one text.";
        // A double quote counts six bytes. 1,655,744 of them make exactly the 9934464 allowed for
        // a name, and one more makes 9934470. This limit is lower than the one for the challenge
        // above.
        QTest::newRow("quotes in a checklist name")
            << "quotes" << 1'600'000LL << 1'700'000LL
            << "The text takes 9934470 bytes in a checklist file, which can hold at most 9934464 in one text."
            << "The checklists cannot be exported: the text of line 2 takes 9934470 bytes in a checklist "
               "file, "
               "which can hold at most 9934464 in one text.";
    }
    void exportAndImportAgree()
    {
        QFETCH(QString, shape);
        QFETCH(qint64, within);
        QFETCH(qint64, beyond);
        QFETCH(QString, importRefusal);
        QFETCH(QString, exportRefusal);
        // The document and its LCR file for an amount: eight long challenges of ampersands or of
        // plain letters, one challenge of euro signs, or one checklist name of double quotes.
        const bool plain = shape.startsWith(QLatin1String("plain"));
        // Builds in memory what lcr(n) below spells out as bytes. The two must describe the same
        // document, or their largest amounts could differ for no fault of reader or writer.
        const auto document = [&](qint64 n) {
            Checklists made;
            // This is the name a file without an A: line gets on import, so both sides still hold
            // the same aircraft.
            made.aircraft = shape.endsWith(QLatin1String("no aircraft")) ? unknownAircraft : "A";
            Checklist& list =
                addChecklist(made, shape == QLatin1String("quotes") ? QString(n, u'"') : "L", 0);
            list.ensureItems();
            // True for the plain texts and for the row without an aircraft line as well.
            if (shape.contains(QLatin1String("texts")))
                for (int i = 0; i < 8; ++i)
                    addItem(list, static_cast<qint16>(i), CheckitemKind::CR, QString(n, plain ? u'x' : u'&'),
                            QStringLiteral("y"));
            if (shape == QLatin1String("euro signs"))
                addItem(list, 0, CheckitemKind::CR, QString(n, u'€'), QStringLiteral("y"));
            return made;
        };
        // Writes the file by hand rather than with the writer, so that the reader's limit is
        // measured independently. The euro sign is byte 0x80.
        const auto lcr = [&](qint64 n) {
            QByteArray file = shape.endsWith(QLatin1String("no aircraft")) ? "" : "A:A\r\n";
            file += "L:" + (shape == QLatin1String("quotes") ? QByteArray(n, '"') : "L") + "\r\n";
            if (shape.contains(QLatin1String("texts")))
                file += ("C:" + QByteArray(n, plain ? 'x' : '&') + "\r\nR:y\r\n").repeated(8);
            if (shape == QLatin1String("euro signs"))
                file += "C:" + QByteArray(n, '\x80') + "\r\nR:y\r\n";
            return file;
        };
        Folder folder;
        const QString imported = folder.path(QStringLiteral("import.txt"));
        const auto importRead = [&](qint64 n) {
            writeBytes(imported, lcr(n));
            return parseLcrFile(imported);
        };
        // Halves the range between an accepted and a refused amount until they are neighbours,
        // then returns the accepted one. This relies on each amount above a refused one being
        // refused too. A range of 20,000 takes about 15 trials, which matters because each trial
        // handles a file of megabytes.
        const auto largest = [&](const auto& accepted) {
            qint64 ok = within;
            qint64 refused = beyond;
            while (refused - ok > 1) {
                // While the two differ by more than 1, the middle lies strictly between them, so
                // the range shrinks each time and the loop ends.
                const qint64 middle = (ok + refused) / 2;
                (accepted(middle) ? ok : refused) = middle;
            }
            return ok;
        };
        // The search needs ends that are really accepted and refused. If a limit changes, these
        // lines fail first and the row needs new amounts.
        QVERIFY(importRead(within).ok());
        QVERIFY(!importRead(beyond).ok());
        const qint64 importMost = largest([&](qint64 n) { return importRead(n).ok(); });
        // The trials write to x.txt and leave list.txt for the checks at the end.
        const qint64 exportMost = largest(
            [&](qint64 n) { return writeLcrFile(document(n), folder.path(QStringLiteral("x.txt"))).ok(); });
        QCOMPARE(exportMost, importMost);

        // The largest exports and imports again; one more is refused by both.
        writeBytes(folder.path(), "A:old\r\n");
        QVERIFY(writeLcrFile(document(exportMost), folder.path()).ok());
        const LcrReadResult read = parseLcrFile(folder.path());
        QVERIFY2(read.ok(), qPrintable(!read.ok() ? read.error().message : QString()));
        QVERIFY(describe(*read->document) == describe(document(exportMost)));
        // Taken after the largest export, so it also covers the files left by the trials. The next
        // import rewrites import.txt and must stay below the comparison.
        const auto before = snapshot(folder.folder());
        QCOMPARE(writeLcrFile(document(exportMost + 1), folder.path()).error(), exportRefusal);
        QCOMPARE(snapshot(folder.folder()), before);
        const LcrReadResult refused = importRead(importMost + 1);
        QVERIFY(!refused.ok());
        QCOMPARE(refused.error().message, importRefusal);
    }

    // A text that Import would refuse, and so Save, is not exported either.
    void unholdableCharacterIsRefused()
    {
        Folder folder;
        writeBytes(folder.path(), "A:old\r\n");
        Checklists document;
        document.aircraft = QStringLiteral("A");
        Checklist& list = addChecklist(document, QStringLiteral("L"), 0);
        addItem(list, 0, CheckitemKind::CR, QStringLiteral("x"), QStringLiteral("y"), QString(),
                QStringLiteral("page\x0c"));
        const auto before = snapshot(folder.folder());
        QCOMPARE(writeLcrFile(document, folder.path()).error(),
                 QStringLiteral("The checklists cannot be exported: the text of line 5 holds the character "
                                "U+000C, which a checklist file cannot hold, so the file could not be "
                                "imported again."));
        QCOMPARE(snapshot(folder.folder()), before);
    }

    void readOnlyTargetLeavesOldFile()
    {
        if (::geteuid() == 0)
            QSKIP("root may write a read-only file");
        Folder folder;
        writeBytes(folder.path(), "A:old\r\n");
        // The folder stays writable, so a new file could still be renamed over this one. The
        // export must respect the permissions of the target itself.
        QVERIFY(QFile::setPermissions(folder.path(), QFileDevice::ReadOwner));
        const auto before = snapshot(folder.folder());
        QVERIFY(!writeLcrFile(*everyKind(), folder.path()).ok());
        QCOMPARE(snapshot(folder.folder()), before);
    }

    void replacesALongerFile()
    {
        Folder folder;
        // The old content is far longer than the 7 bytes to come, so any rest of it would show.
        writeBytes(folder.path(), QByteArray(10000, 'x'));
        Checklists document;
        document.aircraft = QStringLiteral("New");
        QVERIFY(writeLcrFile(document, folder.path()).ok());
        QCOMPARE(readBytes(folder.path()), QByteArray("A:New\r\n"));
        // No temporary or backup file may stay beside the exported one.
        QCOMPARE(QDir(folder.folder()).entryList(QDir::Files), QStringList{"list.txt"});
    }
};

QTEST_GUILESS_MAIN(TestLcrWriter)
#include "tst_lcrwriter.moc"
