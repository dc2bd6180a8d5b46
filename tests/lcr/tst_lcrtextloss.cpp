/*
 * Checks that the losses predicted for a text are those it really suffers on its way through an
 * LCR file. Each row names a text and the flags expected for it; the test then puts the text into
 * a document, exports it, imports the file and compares the fields with what lcrRoundTrip
 * foretells. Prediction, writer and reader therefore have to change together.
 */
#include "LcrTestFiles.h"
#include "lcr/LcrReader.h"
#include "lcr/LcrTextLoss.h"
#include "lcr/LcrWriter.h"

#include <QTemporaryDir>
#include <QTest>

using namespace lcrtest;

// Lets QTest::addColumn and QFETCH carry the flags, which need a type known to QMetaType.
Q_DECLARE_METATYPE(LcrTextLosses)

class TestLcrTextLoss : public QObject
{
    Q_OBJECT
private slots:
    void losses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<LcrTextLosses>("losses");
        const LcrTextLosses none;
        QTest::newRow("plain") << "Flaps UP" << none;
        QTest::newRow("empty") << "" << none;
        QTest::newRow("Windows-1252 beyond Latin-1")
            << QStringLiteral("\u20ac 5 \u2122 \u201cquoted\u201d") << none;
        QTest::newRow("tabs at the ends") << "\tFlaps\t" << none;
        QTest::newRow("inner spaces") << "Flaps   UP" << none;
        QTest::newRow("CR LF") << "Two\r\nlines" << LcrTextLosses(LcrTextLoss::LineBreaks);
        QTest::newRow("lone LF") << "Two\nlines" << LcrTextLosses(LcrTextLoss::LineBreaks);
        QTest::newRow("lone CR") << "Two\rlines" << LcrTextLosses(LcrTextLoss::LineBreaks);
        // Only the line break is reported, although the space that replaces it is stripped on
        // import: the text had no outer space of its own.
        QTest::newRow("line break at the end") << "Line\r\n" << LcrTextLosses(LcrTextLoss::LineBreaks);
        QTest::newRow("check mark") << QStringLiteral("Done \u2713")
                                    << LcrTextLosses(LcrTextLoss::Unencodable);
        // The two UTF-16 units form one character outside Windows-1252.
        QTest::newRow("surrogate pair")
            << QStringLiteral("Fuel \U0001F6E9") << LcrTextLosses(LcrTextLoss::Unencodable);
        QTest::newRow("leading space") << " Flaps" << LcrTextLosses(LcrTextLoss::OuterSpaces);
        QTest::newRow("trailing spaces") << "Flaps  " << LcrTextLosses(LcrTextLoss::OuterSpaces);
        QTest::newRow("only spaces") << "   " << LcrTextLosses(LcrTextLoss::OuterSpaces);
        QTest::newRow("all three") << QStringLiteral(" a\r\n\u2713")
                                   << (LcrTextLoss::LineBreaks | LcrTextLoss::Unencodable |
                                       LcrTextLoss::OuterSpaces);
    }
    // What the check reports is what an export and an import of the text really do.
    void losses()
    {
        QFETCH(QString, text);
        QFETCH(LcrTextLosses, losses);
        QCOMPARE(lcrTextLosses(text), losses);

        Checklists document;
        document.aircraft = QStringLiteral("Test");
        Checklist& checklist = addChecklist(document, text, 0, false, text);
        // The CR item carries the text in all four of its fields; the Break item adds the record
        // whose text is written after extra spaces.
        addItem(checklist, 0, CheckitemKind::CR, text, text, text, text);
        addItem(checklist, 1, CheckitemKind::Break, text);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("out.txt"));
        QVERIFY(writeLcrFile(document, path).ok());
        const LcrReadResult read = parseLcrFile(path);
        QVERIFY(read.ok());
        const Checklist& back = read->document->Item(1);
        const Checkitem& item = back.items->Item(1);
        const QString expected = lcrRoundTrip(text);
        // No flag may be set for a text that survives unchanged, and at least one must be set for
        // a text that does not.
        QCOMPARE(expected == text, !losses);
        for (const QString& field :
             {back.key, back.sound, item.challenge, item.response, item.notes, back.items->Item(2).challenge})
            QCOMPARE(field, expected);
    }

    // A line break becomes one space, wherever the text then stands.
    void lineBreaksBecomeSpaces()
    {
        QCOMPARE(lcrRoundTrip(u"Two\r\nlines\rand\nmore"), QStringLiteral("Two lines and more"));
        // The text is first written as " End " and loses both outer spaces when read.
        QCOMPARE(lcrRoundTrip(u"\r\nEnd\r\n"), QStringLiteral("End"));
    }
};

QTEST_MAIN(TestLcrTextLoss)
#include "tst_lcrtextloss.moc"
