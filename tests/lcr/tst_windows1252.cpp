#include "lcr/AnsiLines.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

// Every byte and every character through the line files, held against Qt's converter one at a
// time, where its SUB for a character Windows-1252 cannot hold is the format's "?".
class TestWindows1252 : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QStringDecoder("windows-1252").isValid())
            QSKIP("this Qt has no Windows-1252 converter to compare with");
    }

    void everyByteReadsAsTheConverterReadsIt()
    {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("bytes.txt"));
        QByteArray bytes;
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                bytes.append(static_cast<char>(b)).append('\n');
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        AnsiLineReader reader;
        QVERIFY(reader.open(path, 1 << 20));
        QStringDecoder decoder("windows-1252");
        QStringView line;
        for (int b = 0; b < 256; ++b) {
            if (b == '\r' || b == '\n')
                continue;
            QVERIFY(reader.readLine(line));
            const char byte = static_cast<char>(b);
            QCOMPARE(line.toString(), QString(decoder.decode(QByteArrayView(&byte, 1))));
        }
        QVERIFY(!reader.readLine(line));
    }

    void everyCharacterIsWrittenAsTheConverterWritesIt()
    {
        for (int u = 0; u < 0x10000; ++u) {
            if (u == '\r' || u == '\n' || (u >= 0xD800 && u < 0xE000))
                continue;
            const QChar c(static_cast<char16_t>(u));
            QStringEncoder encoder("windows-1252");
            const QByteArray byte = encoder.encode(QStringView(&c, 1));
            // The converter writes its own substitute, SUB, for a character it cannot hold.
            const bool held = !encoder.hasError() && byte.size() == 1 && (byte.at(0) != '\x1a' || u == 0x1a);
            QCOMPARE(line(QStringView(&c, 1)), held ? byte : QByteArray("?"));
            QCOMPARE(windows1252Holds(static_cast<char16_t>(u)), held);
        }
    }

    // An export encodes its whole file at once: every character Windows-1252 holds, each beside a
    // real "?", in one text.
    void aWholeTextIsEncodedAsTheConverterEncodesIt()
    {
        QString text;
        for (int u = 0; u < 0x10000; ++u)
            if (!QChar::isSurrogate(static_cast<char16_t>(u)) && windows1252Holds(static_cast<char16_t>(u)))
                text.append(QChar(u)).append(QLatin1Char('?'));
        QCOMPARE(text.size(), 2 * 256);
        QCOMPARE(encodeWindows1252(text).value_or(QByteArray()),
                 QByteArray(QStringEncoder("windows-1252").encode(text)));
    }

    void aSurrogatePairIsOneQuestionMark()
    {
        const QString text = QStringLiteral("a") + QChar(0xD83D) + QChar(0xDE00) + QChar(0xDC00) +
                             QStringLiteral("b") + QChar(0xD800);
        QCOMPARE(line(text), QByteArray("a??b?"));
    }

    void aLineBreakInsideALineIsOneSpace()
    {
        QCOMPARE(line(u"a\r\nb\rc\nd\n\re"), QByteArray("a b c d  e"));
        QCOMPARE(line(u"x\r\n"), QByteArray("x "));
    }

    // Plain text goes over in blocks: a unit that needs more is found at every place in a block
    // and across the boundary of two.
    void aUnitThatNeedsMoreIsFoundAnywhere_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("CR LF") << QStringLiteral("\r\n") << QByteArray(" ");
        QTest::newRow("LF") << QStringLiteral("\n") << QByteArray(" ");
        QTest::newRow("a control") << QStringLiteral("\x01") << QByteArray("\x01");
        QTest::newRow("the euro sign") << QString(QChar(0x20AC)) << QByteArray("\x80");
        QTest::newRow("not in Windows-1252") << QString(QChar(0x0100)) << QByteArray("?");
        QTest::newRow("a C1 control") << QString(QChar(0x0080)) << QByteArray("?");
        QTest::newRow("a surrogate pair") << QString(QChar(0xD83D)) + QChar(0xDE00) << QByteArray("?");
        QTest::newRow("Latin-1") << QString(QChar(0xE9)) << QByteArray("\xE9");
    }
    void aUnitThatNeedsMoreIsFoundAnywhere()
    {
        QFETCH(QString, unit);
        QFETCH(QByteArray, written);
        for (qsizetype at = 0; at <= 17; ++at) {
            const QString text = QString(at, QLatin1Char('x')) + unit + QString(20 - at, QChar(0xFF));
            QCOMPARE(line(text), QByteArray(at, 'x') + written + QByteArray(20 - at, '\xFF'));
        }
    }

private:
    // One line as the writer encodes it.
    static QByteArray line(QStringView text)
    {
        QString converted(text.size(), Qt::Uninitialized);
        char16_t* const begin = reinterpret_cast<char16_t*>(converted.data());
        converted.truncate(toWindows1252Line(begin, text) - begin);
        return encodeWindows1252(converted).value_or(QByteArray());
    }
};

QTEST_APPLESS_MAIN(TestWindows1252)
#include "tst_windows1252.moc"
