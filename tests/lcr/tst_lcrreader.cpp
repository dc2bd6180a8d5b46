/*
 * Feeds byte sequences to the LCR reader through real files and checks the document or the error,
 * including its line number, that comes back. Most cases are table rows: a data slot lists file
 * bytes beside the expected outcome, and the slot of the same name without the suffix runs once
 * per row. Bytes go through parseBytes into parseLcrFile, and a successful document is mostly
 * compared as the text lines that describe makes of it. The cases move from single records to line
 * ends, encoding, counts, files that cannot be read and sizes near the limits.
 */
#include "LcrTestFiles.h"

#include "lcr/LcrReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace lcrtest;

namespace {

// The first line describe gives for a file without an A: record: the reader fills in this aircraft
// name itself.
const QString unknown = QStringLiteral("A UNKNOWN MAKE/MODEL");
// Until the first checklist has begun, an item record has nothing to belong to, so the message
// names L: alone.
const QString expectingL = QStringLiteral("Was expecting 'L:' record type, but found '%1'");
// Used once a checklist is open. The text names only L: and C:, though P:, Z:, Q: and B: records
// are read in that place too, as the "every kind" row shows.
const QString expectingLOrC = QStringLiteral("Was expecting 'L:' or 'C:' record type, but found '%1'");
const QString expectingR = QStringLiteral("Was expecting 'R:' record type, but found '%1'");
const QString lateAircraft = QStringLiteral(
    "Was not expecting 'A:' record type--can only appear as first line of LCR formatted file.");

// %1 takes the code point in the form U+000B, not the character, which would be invisible in a
// message.
const QString unholdable = QStringLiteral("The character %1 cannot be stored in a checklist file.");

QByteArray repeated(const QByteArray& line, int count)
{
    return line.repeated(count);
}

// Reads bytes written to a file of their own.
LcrReadResult parseBytes(const QByteArray& bytes)
{
    // The folder and the file in it are deleted when this function returns, so the result has to
    // stand on its own without the file.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    writeBytes(path, bytes);
    return parseLcrFile(path);
}

} // namespace

// Qt Test runs each private slot as a test and calls the slot with the suffix _data first to fill
// its table. Renaming one of a pair without the other leaves the test without its rows.
class TestLcrReader : public QObject
{
    Q_OBJECT
private slots:
    void records_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QStringList>("document"); // empty when the read fails
        // An empty message marks a row that must read successfully; records() chooses its branch
        // by this column, not by the empty document.
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("line");

        QTest::newRow("empty file") << QByteArray() << QStringList{unknown} << QString() << 0LL;
        // None of these lines counts as a record, so the aircraft stays the default one. The last
        // line shows that leading spaces are stripped before the comment marks are looked for.
        QTest::newRow("only blank, space, comment and lone-X lines")
            << QByteArray("\r\n   \r\n// made by hand\r\nX\r\n  //  \r\n") << QStringList{unknown}
            << QString() << 0LL;
        QTest::newRow("comment line, then the aircraft")
            << QByteArray("// Piper\r\nA: Piper J-3\r\nL:Preflight\r\n")
            << QStringList{"A Piper J-3", "L 0 Preflight"} << QString() << 0LL;
        QTest::newRow("first record is a checklist")
            << QByteArray("L:Run Up\r\nC:Mags\r\nR:CHECK\r\n")
            << QStringList{unknown, "L 0 Run Up", "  CI0 0 CR Mags | CHECK"} << QString() << 0LL;
        QTest::newRow("separator, sounds and notes")
            << QByteArray("L:Before Start\r\nX+\r\nS:start.wav\r\n"
                          "C:Flaps\r\nR:UP\r\nS:flaps.wav\r\nN:Both sides\r\n")
            << QStringList{unknown, "L 0 Before Start [X+] [S start.wav]",
                           "  CI0 0 CR Flaps | UP [S flaps.wav] [N Both sides]"}
            << QString() << 0LL;
        // XY sets no separator, yet it uses up the place of the X record, so the S: line after it
        // is still taken as the checklist's sound.
        QTest::newRow("X record other than X+ is consumed")
            << QByteArray("L:A\r\nXY\r\nS:a.wav\r\nB:b\r\n")
            << QStringList{unknown, "L 0 A [S a.wav]", "  CI0 0 Break b | "} << QString() << 0LL;
        // Pause gets the fixed challenge STOP UNTIL and keeps its own text as the response; Link
        // gets the fixed response COMPLETE. The spaces between B: and Skip are stripped like other
        // outer spaces. Key and zorder count up together from 0 over all kinds.
        QTest::newRow("every kind")
            << QByteArray(
                   "A:Cessna\r\nL:Start\r\nP:Transition Level/FL180\r\nZ:Nowhere\r\nQ:Powered\r\nR:Skip\r\n"
                   "B:\r\nB:            Skip\r\nC:Fuel\r\nR:ON\r\nN:only notes\r\n")
            << QStringList{"A Cessna",
                           "L 0 Start",
                           "  CI0 0 Pause STOP UNTIL | Transition Level/FL180",
                           "  CI1 1 Link Nowhere | COMPLETE",
                           "  CI2 2 Query Powered | Skip",
                           "  CI3 3 Break  | ",
                           "  CI4 4 Break Skip | ",
                           "  CI5 5 CR Fuel | ON [N only notes]"}
            << QString() << 0LL;
        QTest::newRow("keys and zorder restart per checklist")
            << QByteArray("L:One\r\nB:a\r\nB:b\r\nL:Two\r\nB:c\r\nL:Three\r\n")
            << QStringList{unknown,
                           "L 0 One",
                           "  CI0 0 Break a | ",
                           "  CI1 1 Break b | ",
                           "L 1 Two",
                           "  CI0 0 Break c | ",
                           "L 2 Three"}
            << QString() << 0LL;
        // Only the space character is stripped: the tabs around x survive, and the two spaces
        // inside "Run  Up" stay two. An empty response and an empty checklist name are both
        // accepted.
        QTest::newRow("spaces stripped, tabs and inner spaces kept")
            << QByteArray("   L:    Run  Up   \r\nC:\tx\t\r\n  R:\r\nL:\r\n")
            << QStringList{unknown, "L 0 Run  Up", "  CI0 0 CR \tx\t | ", "L 1 "} << QString() << 0LL;
        // Byte 0xA0 becomes U+00A0, which a general whitespace trim such as QString::trimmed would
        // remove.
        QTest::newRow("no-break space is not stripped")
            << QByteArray("L:\xa0x\xa0\r\n") << QStringList{unknown, "L 0 \u00a0x\u00a0"} << QString() << 0LL;

        QTest::newRow("aircraft after another record")
            << QByteArray("L:x\r\nA:Piper\r\n") << QStringList() << lateAircraft << 2LL;
        QTest::newRow("second aircraft")
            << QByteArray("\r\nA:x\r\n// c\r\nA:y\r\n") << QStringList() << lateAircraft << 4LL;
        QTest::newRow("challenge on the last of 12 lines")
            << QByteArray("L:a\r\n" + repeated("// filler\r\n", 10) + "C:x\r\n") << QStringList()
            << expectingR.arg("Q") << 12LL;
        QTest::newRow("challenge followed by another challenge")
            << QByteArray("L:a\r\nC:x\r\nC:y\r\nR:z\r\n") << QStringList() << expectingR.arg("C:") << 3LL;
        QTest::newRow("challenge before any checklist")
            << QByteArray("A:x\r\n\r\nC:y\r\nR:z\r\n") << QStringList() << expectingL.arg("C:") << 3LL;
        QTest::newRow("line break before any checklist")
            << QByteArray("B:x\r\n") << QStringList() << expectingL.arg("B:") << 1LL;
        QTest::newRow("lower-case tag")
            << QByteArray("L:a\r\nc:x\r\nR:y\r\n") << QStringList() << expectingLOrC.arg("c:") << 2LL;
        // A tab is not stripped, so the two characters taken as the tag are the tab and the C.
        QTest::newRow("tab-indented tag")
            << QByteArray("L:a\r\n\tC:x\r\nR:y\r\n") << QStringList() << expectingLOrC.arg("\tC") << 2LL;
        // The order after an item is fixed: S: first, then N:. Once the notes are read, a sound no
        // longer fits.
        QTest::newRow("notes before sound") << QByteArray("L:a\r\nC:x\r\nR:y\r\nN:n\r\nS:s.wav\r\n")
                                            << QStringList() << expectingLOrC.arg("S:") << 5LL;
        QTest::newRow("second notes")
            << QByteArray("L:a\r\nZ:b\r\nN:n\r\nN:m\r\n") << QStringList() << expectingLOrC.arg("N:") << 4LL;
        QTest::newRow("sound, then separator")
            << QByteArray("L:a\r\nS:s.wav\r\nX+\r\n") << QStringList() << expectingLOrC.arg("X+") << 3LL;
        QTest::newRow("response without challenge")
            << QByteArray("L:a\r\nR:y\r\n") << QStringList() << expectingLOrC.arg("R:") << 2LL;
        // No checklist file can hold them, so Save would refuse the imported document.
        QTest::newRow("NUL in a challenge")
            << QByteArray("L:a\r\nC:x\0y\r\nR:z\r\n", 18) << QStringList() << unholdable.arg("U+0000") << 2LL;
        QTest::newRow("vertical tab in a checklist name")
            << QByteArray("A:b\r\nL:a\x0b\r\n") << QStringList() << unholdable.arg("U+000B") << 2LL;
        QTest::newRow("form feed in notes") << QByteArray("L:a\r\nZ:b\r\nS:s\r\nN:page\x0c\r\n")
                                            << QStringList() << unholdable.arg("U+000C") << 4LL;
        QTest::newRow("escape in the aircraft name")
            << QByteArray("A:\x1b[0m\r\n") << QStringList() << unholdable.arg("U+001B") << 1LL;
        QTest::newRow("line number past 16 bits")
            << QByteArray("L:a\r\n" + repeated("\r\n", 70000) + "N:x\r\n") << QStringList()
            << expectingLOrC.arg("N:") << 70002LL;
    }
    void records()
    {
        QFETCH(QByteArray, file);
        QFETCH(QStringList, document);
        QFETCH(QString, message);
        QFETCH(qint64, line);
        const LcrReadResult read = parseBytes(file);
        if (message.isEmpty()) {
            // error() is asked for only when the read failed, since a successful result has no
            // error to give.
            QVERIFY2(read.ok(), !read.ok() ? qPrintable(read.error().message) : "");
            QCOMPARE(describe(*read->document), document);
            for (const auto& checklist : *read->document)
                QVERIFY(checklist->items); // even an empty checklist gets its collection
        } else {
            QVERIFY(!read.ok());
            QCOMPARE(read.error().kind, LcrReadError::Format);
            QCOMPARE(read.error().message, message);
            QCOMPARE(read.error().line, line);
        }
    }

    void errorText()
    {
        // A format error is shown as its message, CR LF and the line. An unreadable file gets a
        // sentence with its path instead, which unreadable() checks.
        const LcrReadResult read = parseBytes("L:a\r\nC:x\r\n");
        QVERIFY(!read.ok());
        QCOMPARE(lcrErrorText(read.error(), QStringLiteral("/x/list.txt")),
                 QStringLiteral("Was expecting 'R:' record type, but found 'Q'\r\n(Line = 2)"));
    }

    // Each row leaves a challenge unanswered, so the line in the error tells how many line ends
    // the reader counted. CR LF is one end, as are a lone CR and a lone LF; LF followed by CR is
    // two.
    void lineEnds_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("line"); // where the unanswered challenge is reported
        QTest::newRow("CR LF") << QByteArray("L:a\r\n\r\nC:x\r\n") << 3LL;
        QTest::newRow("LF") << QByteArray("L:a\n\nC:x\n") << 3LL;
        QTest::newRow("CR") << QByteArray("L:a\r\rC:x\r") << 3LL;
        QTest::newRow("CR, then CR LF") << QByteArray("L:a\r\r\nC:x") << 3LL;
        QTest::newRow("LF, then CR") << QByteArray("L:a\n\rC:x") << 3LL;
        QTest::newRow("LF LF CR") << QByteArray("L:a\n\n\rC:x") << 4LL;
        QTest::newRow("last line without an end") << QByteArray("L:a\r\n\r\nC:x") << 3LL;
        QTest::newRow("blank lines at the end") << QByteArray("L:a\r\nC:x\r\n\r\n  \r\n") << 4LL;
        // The first piece of 64 KiB ends between the CR and the LF of the first line.
        QTest::newRow("CR LF split between two reads")
            << QByteArray("//" + QByteArray(65533, 'x') + "\r\nL:a\r\nC:x\r\n") << 3LL;
        // 200002 bytes before the first line end stretch over more than three pieces of 65536. The
        // three line ends are of three different sorts.
        QTest::newRow("line longer than one read")
            << QByteArray("//" + QByteArray(200000, 'x') + "\rL:a\nC:x\r\n") << 3LL;
    }
    void lineEnds()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, line);
        const LcrReadResult read = parseBytes(file);
        QVERIFY(!read.ok());
        QCOMPARE(read.error().message, expectingR.arg("Q"));
        QCOMPARE(read.error().line, line);
    }

    void longNameAcrossReads()
    {
        // The name alone is longer than one 64 KiB piece, so its parts must be joined in order
        // without losing a character. The item after it shows that reading goes on at the right
        // place.
        const QString name(100000, QLatin1Char('n'));
        const LcrReadResult read = parseBytes("L:" + name.toLatin1() + "\r\nB:b\r\n");
        QVERIFY(read.ok());
        QCOMPARE(read->document->Item(1).key, name);
        QCOMPARE(read->document->Item(1).items->Item(1).challenge, QStringLiteral("b"));
    }

    void windows1252()
    {
        // Bytes 0x80 to 0x9F tell Windows-1252 from Latin-1: 0x80 is the euro sign here. 0x81 and
        // 0x8D have no character in Windows-1252 and come back as the code points of the same
        // number.
        QByteArray file("A:\x80 \x99 \x93q\x94 \x85 \xe9\xdf \x81\x8d\r\nL:\x91x\x92\r\n");
        const LcrReadResult read = parseBytes(file);
        QVERIFY(read.ok());
        QCOMPARE(read->document->aircraft, QStringLiteral("€ ™ “q” … éß \u0081\u008d"));
        QCOMPARE(read->document->Item(1).key, QStringLiteral("‘x’"));
    }

    void limits_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("checklists"); // read, or 0 when the read fails
        QTest::addColumn<QString>("message");
        QTest::addColumn<qint64>("line");
        QTest::newRow("32767 checklists") << repeated("L:x\r\n", 32767) << 32767 << QString() << 0LL;
        QTest::newRow("32768 checklists")
            << repeated("L:x\r\n", 32768) << 0
            << QStringLiteral("Too many checklists--an LCR formatted file can hold at most 32767.")
            << 32768LL;
        // The limit holds for each checklist by itself, and it counts items, not lines: the second
        // checklist has 32767 items on 65534 lines.
        QTest::newRow("32767 items in each of two checklists")
            << QByteArray("L:a\r\n" + repeated("B:\r\n", 32767) + "L:b\r\n" +
                          repeated("C:c\r\nR:r\r\n", 32767))
            << 2 << QString() << 0LL;
        QTest::newRow("32768 items")
            << QByteArray("L:a\r\nL:big %2\r\n" + repeated("Z:z\r\nS:s\r\nN:n\r\n", 32767) + "C:c\r\nR:r\r\n")
            << 0
            << QStringLiteral(
                   "Too many check items in checklist 'big %2'--a checklist can hold at most 32767.")
            << 2LL + 3 * 32767 + 1;
    }
    void limits()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, checklists);
        QFETCH(QString, message);
        QFETCH(qint64, line);
        const LcrReadResult read = parseBytes(file);
        if (message.isEmpty()) {
            QVERIFY(read.ok());
            QCOMPARE(read->document->Count(), checklists);
            const auto ordered = read->document->inZorder();
            // zorder counts from 0 while Item() counts from 1, so 32767 checklists end at zorder
            // 32766, which still fits a qint16.
            QCOMPARE(ordered.back()->zorder, checklists - 1);
            const Checkitems& last = *read->document->Item(checklists).items;
            // The row of 32767 checklists has no items at all, so there is no last item to look
            // at.
            if (last.Count() > 0) {
                QCOMPARE(last.Item(last.Count()).zorder, 32766);
                QCOMPARE(last.Item(last.Count()).key, QStringLiteral("CI32766"));
            }
        } else {
            QVERIFY(!read.ok());
            QCOMPARE(read.error().message, message);
            QCOMPARE(read.error().line, line);
        }
    }

    void unreadable_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << "missing.txt"
                                 << "it does not exist";
        QTest::newRow("folder") << "folder.txt"
                                << "it is not a file";
        QTest::newRow("pipe") << "pipe.txt"
                              << "it is not a file";
        QTest::newRow("larger than the limit") << "huge.txt"
                                               << "it is larger than 16 MB";
    }
    // Each row gets the same folder with all the obstacles in it and opens just one by name;
    // missing.txt is the one never made.
    void unreadable()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.txt")));
        // Opening a pipe for reading normally waits for a writer, and this one never has any. The
        // reader must see that it is not a regular file without getting stuck.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.txt"))).constData(), 0600), 0);
        QFile huge(dir.filePath(QStringLiteral("huge.txt")));
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(maxLcrFileSize + 1)); // sparse: no disk used
        huge.close();

        const QString path = dir.filePath(name);
        const LcrReadResult read = parseLcrFile(path);
        QVERIFY(!read.ok());
        QCOMPARE(read.error().kind, LcrReadError::Unreadable);
        QCOMPARE(read.error().message, reason);
        QCOMPARE(lcrErrorText(read.error(), path),
                 QStringLiteral("The file \"%1\" could not be read: %2.").arg(path, reason));
    }

    // Bare line breaks as many as the file size allows would make some 290 MB of XML, which no
    // save can write: Import stops where the checklists outgrow a checklist file.
    void moreThanACheckListFileHoldsIsRefused()
    {
        // Each copy has 3 + 3 * 32767 = 98304 bytes, and its checklist is exactly full, so the
        // item limit is not what stops the read. The whole division below keeps the file within
        // the size limit as well.
        const QByteArray checklist = "L:\r" + QByteArray("B:\r").repeated(maxElementCount);
        const QByteArray file = checklist.repeated(maxLcrFileSize / checklist.size());
        const LcrReadResult read = parseBytes(file);
        QVERIFY(!read.ok());
        QCOMPARE(read.error().kind, LcrReadError::Format);
        QCOMPARE(
            read.error().message,
            QStringLiteral("The checklists up to here would make a checklist file larger than 64 MB, the "
                           "largest that can be opened."));
        // Each CR ends one line, so a line below their count shows that the reader stopped before
        // the end of the file.
        QVERIFY(read.error().line > 0 && read.error().line < file.count('\r'));
    }

    // A file of ordinary text is counted at the XML it really makes, not at the most its
    // characters could make: 12 MB of challenges and responses make some 16 MB of XML.
    void ordinaryLargeFileIsRead()
    {
        // One item takes 2 * 94 = 188 bytes, so two checklists of 32000 items come to a little
        // over 12 million.
        const QByteArray item = "C:" + QByteArray(90, 'x') + "\r\nR:" + QByteArray(90, 'y') + "\r\n";
        const QByteArray checklist = "L:Long\r\n" + item.repeated(32000);
        const QByteArray file = "A:Big\r\n" + checklist.repeated(2);
        QVERIFY(file.size() > 12'000'000);
        const LcrReadResult read = parseBytes(file);
        QVERIFY2(read.ok(), !read.ok() ? qPrintable(read.error().message) : "");
        QCOMPARE(read->document->Count(), 2);
        QCOMPARE(read->document->Item(2).itemCount(), 32000);
        // The tags around the texts make the XML larger than the LCR file. The upper bound would
        // catch a count that charged each plain letter as if it had to be escaped.
        QVERIFY(read->xmlBytes > qint64(file.size()) && read->xmlBytes < maxXmlFileSize / 2);
    }

    void fileAtTheLimitIsRead()
    {
        // A maximal file of comment lines reads in one linear pass.
        QByteArray file = repeated("//" + QByteArray(61, 'c') + "\r\n", int(maxLcrFileSize / 65) - 1);
        // The lines so far have 65 bytes each. Leaving one out keeps at least 65 bytes free: at
        // least 60 slashes, which form one more comment, and the 5 bytes of the final line end and
        // checklist.
        file += QByteArray(maxLcrFileSize - file.size() - 5, '/') + "\r\nL:a";
        QCOMPARE(file.size(), maxLcrFileSize);
        const LcrReadResult read = parseBytes(file);
        QVERIFY(read.ok());
        QCOMPARE(describe(*read->document), QStringList({unknown, "L 0 a"}));
    }
};

QTEST_GUILESS_MAIN(TestLcrReader)
#include "tst_lcrreader.moc"
