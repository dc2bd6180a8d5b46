/*
 * Saves checklist documents as XML in temporary folders and checks the result in three ways:
 * against exact expected bytes, against the bytes that libxml2's serialiser gives, and by reading
 * the file back. Most tests build a document with the helpers, pass it through save() to
 * writeChecklistFile, then compare file contents or a folder snapshot taken before the save. The
 * definition for saving lies in the application folder, while readBack() puts another copy beside
 * the file, so a snapshot has to be compared before readBack() runs. Further tests tie the sizes
 * counted by Import and by measureXmlText to what is really written, and check how the application
 * folder is found.
 */
#include "XmlTestFiles.h"

#include "lcr/LcrReader.h"
#include "model/Limits.h"
#include "xmlfile/ApplicationFolder.h"
#include "xmlfile/ChecklistReader.h"
#include "xmlfile/ChecklistWriter.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace xmltest;

// authorBlock_data has a column of this type, and a test table can hold only types that the
// meta-type system knows.
Q_DECLARE_METATYPE(Prologue)

namespace {

// One fixed date goes into the header of nearly every file saved here, so expected bytes do not
// change from day to day. The constant month below has to name the same month, March.
const QDate saveDate(2002, 3, 5);

// Every kind, sounds, notes with CR LF, separators, checklists with and without an item
// collection, and texts that need escaping.
std::unique_ptr<Checklists> richDocument()
{
    auto document = std::make_unique<Checklists>();
    document->aircraft = QStringLiteral("Cessna \"172\" & <Skyhawk> -- II\tº");
    // The reference stays in use while further checklists and items are added, which works only as
    // long as the collection does not move its elements.
    Checklist& start =
        addChecklist(*document, QStringLiteral("Before Start"), 0, false, QStringLiteral("start.wav"));
    addItem(start, 0, CheckitemKind::CR, QStringLiteral("Flaps"), QStringLiteral("UP"),
            QStringLiteral("flaps.wav"), QStringLiteral("Check\r\nboth sides\r\n"));
    // The response of a Link is not stored: "anything" comes back as "COMPLETE". In the same way
    // the challenge of the Pause below comes back as "STOP UNTIL", and the response "lost" of the
    // Break comes back empty. roundTrip relies on these texts differing from the fixed ones.
    addItem(start, 1, CheckitemKind::Link, QStringLiteral("Takeoff & Climb"), QStringLiteral("anything"));
    addItem(start, 2, CheckitemKind::Pause, QStringLiteral("anything"),
            QStringLiteral("Transition Level/FL180"));
    addItem(start, 3, CheckitemKind::Query, QStringLiteral("Aircraft Is Powered"),
            QStringLiteral("Skip here"));
    addItem(start, 4, CheckitemKind::Break, QStringLiteral("Skip here"), QStringLiteral("lost"), QString(),
            QStringLiteral("break notes"));
    // A value outside the kinds used here, to see that such an item is still written and returns
    // as CR.
    addItem(start, 5, static_cast<CheckitemKind>(9), QStringLiteral("Odd"), QStringLiteral("kind"));
    addItem(start, 6, CheckitemKind::CR, QString(), QString());
    // White space at the ends, and a response that is nothing but a tab, must survive the reader
    // unchanged.
    addItem(start, 7, CheckitemKind::CR, QStringLiteral("  spaced  "), QStringLiteral("\t"));
    // This checklist never gets an item collection, while the next one gets an empty collection.
    // Both come back with an empty collection, so the file does not tell them apart.
    Checklist& takeoff = addChecklist(*document, QStringLiteral("Takeoff & Climb"), 1, true);
    takeoff.hidden = true;
    Checklist& empty = addChecklist(*document, QStringLiteral("Empty <collection>"), 2);
    empty.ensureItems();
    return document;
}

// Plain copy of an item's values, so that whole lists can be compared by QCOMPARE with the
// defaulted operator. Its members are filled by position in itemsOf() and in the expected list of
// roundTrip, so their order must not change alone.
struct ItemValues
{
    QString key, challenge, response, sound, notes;
    int zorder;
    CheckitemKind kind;
    bool operator==(const ItemValues&) const = default;
};

// QCOMPARE finds this overload by the argument's type and prints its result when two items differ.
// The caller owns the returned buffer.
char* toString(const ItemValues& item)
{
    // The four texts go in with a single arg() call, which replaces their placeholders in one
    // pass. With one call per text, a "%5" inside a challenge would be taken for a placeholder and
    // garble the report.
    return QTest::toString(QStringLiteral("{%1 z%2 k%3 \"%4\" / \"%5\" sound \"%6\" notes \"%7\"}")
                               .arg(item.key)
                               .arg(item.zorder)
                               .arg(int(item.kind))
                               .arg(item.challenge, item.response, item.sound, item.notes));
}

// Items are listed in the order of the collection, not by zorder, so the list also shows in which
// order the reader added them. A missing collection gives an empty list, just as an empty one
// does.
QList<ItemValues> itemsOf(const Checklist& checklist)
{
    QList<ItemValues> items;
    if (checklist.items)
        for (const auto& item : *checklist.items)
            items.append({item->key, item->challenge, item->response, item->sound, item->notes, item->zorder,
                          item->kind});
    return items;
}

// The program's folder with the definition, and a folder for the checklist files.
class Folders
{
public:
    Folders()
    {
        // The definition goes into the application folder alone. The folder for the files starts
        // empty, so a save that looked for the definition beside the file would fail in these
        // tests.
        putDtd(app());
        QDir().mkpath(files());
    }
    QString app() const { return m_dir.filePath(QStringLiteral("app")); }
    QString files() const { return m_dir.filePath(QStringLiteral("files")); }
    // The name is taken relative to the files folder and may contain a subfolder, as in
    // "folder.xml/inside.xml".
    QString file(const QString& name = QStringLiteral("list.xml")) const
    {
        return QDir(files()).filePath(name);
    }

private:
    // Removes both folders and their contents when the test function returns, on a failed check
    // too. It is constructed before the constructor body runs, which already needs its path.
    QTemporaryDir m_dir;
};

// Saves under the document's own aircraft name and the fixed date. Tests that need a name
// different from document.aircraft call writeChecklistFile themselves.
SaveResult save(const Checklists& document, const Prologue& prologue, const QString& path, const QString& app)
{
    return writeChecklistFile(document, document.aircraft, prologue, path, app, saveDate);
}

// Adds Checklist13.dtd to the file's folder as a side effect. A test that compares snapshots or
// lists the folder has to do so first or expect that extra file.
ReadResult readBack(const QString& path)
{
    // Reading needs the definition beside the file, as for every folder of checklist files.
    putDtd(QFileInfo(path).path());
    return readChecklistFile(path);
}

// Gives the text between the first comment opening and the next "-->", or a null string if either
// is missing. For "<!--ab-->" begin is 0 and end is 6, so mid(4, 2) gives "ab".
QString commentOf(const QByteArray& file)
{
    const qsizetype begin = file.indexOf("<!--");
    // The search starts behind the four characters of the opening, so that its own hyphens cannot
    // count as part of the end.
    const qsizetype end = file.indexOf("-->", begin + 4);
    return begin < 0 || end < 0 ? QString() : QString::fromUtf8(file.mid(begin + 4, end - begin - 4));
}

// The header's date uses the month name of the system locale, so the expected bytes take it from
// there too and the test passes whatever language the machine is set to.
const QString month = QLocale::system().monthName(3, QLocale::ShortFormat);

// A text that the parser counts as `bytes` bytes of UTF-8: references, CR LF, two- to four-byte
// characters, and ASCII to make up the rest.
QString textOfParsedBytes(qint64 bytes)
{
    // Counted after parsing, when references are single characters again: one byte each for a, <,
    // &, CR and LF, three for the euro sign, two for é and four for the last character. For 30
    // bytes the result is two units and two letters a. A limit checked against characters or
    // against written bytes would give a different count.
    const QString unit = QStringLiteral("a<&\r\n€é") + QString::fromUcs4(U"\U0001F600"); // 14 bytes
    return unit.repeated(bytes / 14) + QString(bytes % 14, QLatin1Char('a'));
}

// A name that takes `bytes` bytes as written in an attribute, half of them as "&quot;".
QString nameOfWrittenBytes(qint64 bytes)
{
    // Each quote is written as six bytes, so a twelfth of the amount in quotes fills half of it.
    // For 100 bytes that is 8 quotes, or 48 bytes, and 52 letters, which together make exactly
    // 100.
    const qint64 quotes = bytes / 12;
    return QString(quotes, QLatin1Char('"')) + QString(bytes - 6 * quotes, QLatin1Char('a'));
}

// A parser turns each raw CR LF into a single LF, so a pair counts as one byte towards the limit
// although the file holds two. In a comment the CR is written as it is; no reference protects it
// there.
qint64 parsedCommentLength(const QByteArray& file)
{
    const QByteArray comment = commentOf(file).toUtf8();
    return comment.size() - comment.count("\r\n");
}

// A document and author block that, written, come to `amount` of what `shape` names: items of
// one checklist, checklists, bytes of one text, of the header comment or of the whole file.
// Behind the texts under test stand other elements, as they would in a real file.
void limitDocument(const QString& shape, qint64 amount, Checklists& document, Prologue& prologue,
                   const Folders& folders)
{
    document.aircraft = QStringLiteral("A");
    Checklist& first = addChecklist(document, QStringLiteral("A"), 0);
    // Saves the document as it stands so far and returns the bytes, from which the "comment" and
    // "file" shapes work out how much is still to fill. The scratch file is removed again, so it
    // does not show in the caller's snapshot.
    const auto scratchSave = [&]() -> QByteArray {
        const QString scratch = folders.file(QStringLiteral("scratch.xml"));
        const SaveResult saved = save(document, prologue, scratch, folders.app());
        // QVERIFY leaves the function with a plain return, which does not compile in a lambda that
        // returns bytes. Calling qVerify directly records the failure and lets the lambda return
        // an empty array.
        if (!QTest::qVerify(saved.ok(), "saved.ok()", qPrintable(saved.error().message), __FILE__, __LINE__))
            return {};
        const QByteArray bytes = readBytes(scratch);
        QFile::remove(scratch);
        return bytes;
    };
    if (shape == QLatin1String("items")) {
        // Even for the refused 32768 items the last index is 32767, which still fits qint16, so no
        // zorder wraps round to a negative value.
        for (qint64 i = 0; i < amount; ++i)
            addItem(first, static_cast<qint16>(i), CheckitemKind::CR, QStringLiteral("x"),
                    QStringLiteral("y"));
    } else if (shape == QLatin1String("checklists")) {
        // The checklist made above counts as the first, so the loop starts at 1 and adds amount -
        // 1 more.
        addItem(first, 0, CheckitemKind::CR, QStringLiteral("x"), QStringLiteral("y"));
        for (qint64 i = 1; i < amount; ++i)
            addChecklist(document, QStringLiteral("L%1").arg(i), static_cast<qint16>(i));
    } else if (shape == QLatin1String("challenge")) {
        addItem(first, 0, CheckitemKind::CR, QStringLiteral("x"), QStringLiteral("y"),
                QStringLiteral("s.wav"));
        // The long text is in the second item on purpose: the expected refusal names "check item
        // 2", which shows that the message counts items from 1.
        addItem(first, 1, CheckitemKind::CR, QString(amount, QLatin1Char('c')), QStringLiteral("y"));
    } else if (shape == QLatin1String("notes")) {
        addItem(first, 0, CheckitemKind::Break, QStringLiteral("x"), QString(), QString(),
                textOfParsedBytes(amount));
    } else if (shape == QLatin1String("checklist name")) {
        addItem(first, 0, CheckitemKind::CR, QStringLiteral("x"), QStringLiteral("y"));
        // Half of the name's bytes come from quotes, so the name in memory is much shorter than in
        // the file. A check on its length in memory would let the refused amount through.
        addChecklist(document, nameOfWrittenBytes(amount), 1, true);
    } else if (shape == QLatin1String("aircraft name")) {
        addItem(first, 0, CheckitemKind::CR, QStringLiteral("x"), QStringLiteral("y"));
        document.aircraft = nameOfWrittenBytes(amount);
    } else if (shape == QLatin1String("comment")) {
        // The author's name and e-mail address share the comment with fixed lines.
        prologue = Prologue{QStringLiteral("n"), QStringLiteral("m"), QString()};
        // The scratch comment holds one byte each for name and address, so its length less 2 is
        // what the fixed lines take. If it measures 100, then 98 bytes are fixed, and an amount of
        // 1000 leaves 902 to share out.
        const qint64 rest = amount - (parsedCommentLength(scratchSave()) - 2);
        prologue.Author = QString(rest / 2, QLatin1Char('n'));
        // The address gets the larger half when rest is odd, so the two lengths add up to rest
        // with nothing lost in the division.
        prologue.eMail = QString(rest - rest / 2, QLatin1Char('m'));
    } else if (shape == QLatin1String("file")) {
        // Eight long challenges, none beyond the text limit, make up what the rest leaves over.
        std::vector<Checkitem*> items;
        // The items start with empty challenges so that the scratch file already has all the tags.
        // After that each letter adds exactly one byte to the file.
        for (int i = 0; i < 8; ++i)
            items.push_back(&addItem(first, static_cast<qint16>(i), CheckitemKind::CR, QString(), QString()));
        // What is left is split by eight, and the first item also takes the remainder. A rest of
        // 83 gives lengths 13, 10, 10 and so on, which add up to 83.
        const qint64 rest = amount - scratchSave().size();
        for (std::size_t i = 0; i < items.size(); ++i)
            items[i]->challenge = QString(rest / 8 + (i == 0 ? rest % 8 : 0), QLatin1Char('c'));
    }
}

// Every value the file carries, in display order.
QStringList contentsOf(const Checklists& document)
{
    // Callers compare these lists with == to check that nothing was lost. A checklist without a
    // collection adds only its key, like one with an empty collection, so the change between the
    // two on reading back does not count as a difference.
    QStringList contents{document.aircraft};
    for (const Checklist* checklist : document.inZorder()) {
        contents.append(checklist->key);
        if (checklist->items)
            for (const Checkitem* item : checklist->items->inZorder())
                contents << item->challenge << item->response << item->sound << item->notes;
    }
    return contents;
}

// A text of up to `most` characters, drawn from those that the escaping, UTF-8 and the refusals
// treat apart: markup, quotes, white space, two- to four-byte characters, lone surrogates
// anywhere, hyphens for the comment, and once in a while a character XML cannot hold.
QString randomText(QRandomGenerator& random, int most, bool refusable)
{
    // The two lone surrogates are separate pieces, so they can also meet by chance: 0xD800
    // followed by 0xDC00 makes a valid pair, the other way round both stay alone. "&amp;" checks
    // that text which looks like a reference is escaped again.
    static const QList<QString> pieces = {"a",
                                          "Z",
                                          " ",
                                          "<",
                                          ">",
                                          "&",
                                          "\"",
                                          "'",
                                          "\t",
                                          "\n",
                                          "\r",
                                          "\r\n",
                                          "-",
                                          "--",
                                          "é",
                                          "€",
                                          "✈",
                                          QString::fromUcs4(U"\U0001F600"),
                                          QString(QChar(0xD800)),
                                          QString(QChar(0xDC00)),
                                          QString(QChar(0xFEFF)),
                                          QString(QChar(0xFFFD)),
                                          "&amp;",
                                          "]]>"};
    QString text;
    // The length counts pieces, from 0 to most inclusive. A piece can be several code units long,
    // so six pieces of "&amp;" make 30 units.
    const int length = random.bounded(most + 1);
    for (int i = 0; i < length; ++i)
        text += pieces[random.bounded(pieces.size())];
    // About one text in forty gets a character that makes the save fail. With more of them nearly
    // every document would be refused, and few would reach the comparison of bytes.
    if (refusable && random.bounded(40) == 0)
        text += QChar(random.bounded(2) ? 0x01 : 0xFFFE);
    return text;
}

// A document of a few checklists of every shape, and an author block, at random.
void randomDocument(quint32 seed, Checklists& document, Prologue& prologue)
{
    // The seed alone drives the draws, so a failing row can be run again with the same document.
    QRandomGenerator random(seed);
    document.aircraft = randomText(random, 8, true);
    // Empty in about half of the cases, since empty fields leave out whole elements and so take
    // different paths in the writer.
    const auto maybe = [&](int most) {
        return random.bounded(2) ? randomText(random, most, true) : QString();
    };
    prologue = Prologue{maybe(6), maybe(6), maybe(10)};
    const int checklists = random.bounded(5);
    for (int c = 0; c < checklists; ++c) {
        // The number at the end keeps keys distinct even if the random parts are equal or empty.
        // The zorder runs against the order of adding, 2, 1, 0 for three checklists, so a writer
        // that ignored zorder would be noticed. C++ leaves the order in which arguments are
        // evaluated open, so another compiler may draw another document from the same seed.
        Checklist& checklist =
            addChecklist(document, randomText(random, 6, true) + QString::number(c),
                         static_cast<qint16>(checklists - 1 - c), random.bounded(2) == 0, maybe(4));
        // The range is -1 to 5. At -1 neither the branch nor the loop below runs, at 0 the
        // collection is made but stays empty, and from 1 on addItem() makes it when needed.
        const int items = random.bounded(7) - 1; // -1: no item collection at all
        if (items == 0)
            checklist.ensureItems();
        for (int i = 0; i < items; ++i)
            addItem(checklist, static_cast<qint16>(i), static_cast<CheckitemKind>(random.bounded(7)),
                    randomText(random, 10, true), randomText(random, 10, true), maybe(4), maybe(12));
    }
}
} // namespace

// Qt Test runs the private slots as tests, and one with a partner ending in _data once for each
// row of that table. The class keeps no state of its own, so tests do not depend on each other's
// order.
class TestXmlWriter : public QObject
{
    Q_OBJECT
private slots:
    void roundTrip()
    {
        Folders folders;
        const auto document = richDocument();
        // The texts hold what is most easily changed on the way: a double hyphen, which the header
        // comment may not contain, and a description with CR LF, an empty line, leading spaces and
        // markup.
        const Prologue prologue{QStringLiteral("Jane -- Doe"), QStringLiteral("jane@example.com"),
                                QStringLiteral("Line 1\r\nLine 2\r\n\r\n  indented & <b>")};
        const SaveResult saved = save(*document, prologue, folders.file(), folders.app());
        QVERIFY2(saved.ok(), qPrintable(saved.error().message));
        QVERIFY(saved.error().message.isEmpty());

        const ReadResult read = readBack(folders.file());
        QVERIFY2(read.ok(), qPrintable(!read.ok() ? loadErrorMessage(read.error()) : QString()));
        const Checklists& back = *read->document;
        QCOMPARE(back.aircraft, document->aircraft);
        // Item() counts from 1, while zorder starts at 0, hence the i - 1 in the loop below.
        QCOMPARE(back.Count(), 3);
        QCOMPARE(back.Item(1).key, QStringLiteral("Before Start"));
        QCOMPARE(back.Item(1).sound, QStringLiteral("start.wav"));
        QVERIFY(!back.Item(1).separator);
        QCOMPARE(back.Item(2).key, QStringLiteral("Takeoff & Climb"));
        QVERIFY(back.Item(2).separator);
        QVERIFY(!back.Item(2).hidden); // not stored
        QCOMPARE(back.Item(3).key, QStringLiteral("Empty <collection>"));
        for (int i = 1; i <= 3; ++i) {
            QCOMPARE(back.Item(i).zorder, i - 1);
            // True for the second checklist too, which was saved without a collection.
            QVERIFY(back.Item(i).items);
        }
        // Fixed texts come from the kind, keys and zorder from the file order, an unknown kind
        // comes back as challenge and response.
        QCOMPARE(itemsOf(back.Item(1)),
                 QList<ItemValues>({
                     {"CI0", "Flaps", "UP", "flaps.wav", "Check\r\nboth sides\r\n", 0, CheckitemKind::CR},
                     {"CI1", "Takeoff & Climb", "COMPLETE", "", "", 1, CheckitemKind::Link},
                     {"CI2", "STOP UNTIL", "Transition Level/FL180", "", "", 2, CheckitemKind::Pause},
                     {"CI3", "Aircraft Is Powered", "Skip here", "", "", 3, CheckitemKind::Query},
                     {"CI4", "Skip here", "", "", "break notes", 4, CheckitemKind::Break},
                     {"CI5", "Odd", "kind", "", "", 5, CheckitemKind::CR},
                     {"CI6", "", "", "", "", 6, CheckitemKind::CR},
                     {"CI7", "  spaced  ", "\t", "", "", 7, CheckitemKind::CR},
                 }));
        QCOMPARE(back.Item(2).items->Count(), 0);
        QCOMPARE(back.Item(3).items->Count(), 0);
        // The optional has to hold a value here: an element that was not in the file would read as
        // no value and fail the comparison, even against an empty text.
        QCOMPARE(read->author.Author, std::optional<QString>(prologue.Author));
        QCOMPARE(read->author.eMail, std::optional<QString>(prologue.eMail));
        QCOMPARE(read->author.Description, std::optional<QString>(prologue.Description));
    }

    void writtenBytes_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QByteArray>("expected");
        // Without checklists and author block the root has no children and closes itself. Line
        // ends inside the comment are CR LF, those between the parts of the file a plain LF.
        QTest::newRow("empty document")
            << "empty"
            << QByteArray("<?xml version=\"1.0\"?>\n"
                          "<!--\r\nName: Bare\r\nType: Tallyrun for Fly! II\r\nVersion: 1.3\r\nDate: 5 " +
                          month.toUtf8() +
                          " 2002\r\nAuthor: \r\ne-mail: \r\n-->\n"
                          "<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n"
                          "<Aircraft name=\"Bare\" version=\"1.3\"/>\n");
        // The aircraft name and the author stand in the file twice: with "- -" in the comment,
        // where two hyphens in a row are forbidden, and with "--" in the attribute and element. An
        // empty Response is still written for a challenge, while a Link gets none. The checklist's
        // sound follows its items.
        QTest::newRow("small document")
            << "small"
            << QByteArray(
                   "<?xml version=\"1.0\"?>\n"
                   "<!--\r\nName: C-172 \"Sky\" & <Hawk> - - é\r\nType: Tallyrun for Fly! II\r\n"
                   "Version: 1.3\r\nDate: 5 " +
                   month.toUtf8() +
                   " 2002\r\nAuthor: Ann - - - Lee\r\ne-mail: ann@x.org\r\n-->\n"
                   "<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n"
                   "<Aircraft name=\"C-172 &quot;Sky&quot; &amp; &lt;Hawk&gt; -- é\" version=\"1.3\">"
                   "<Prologue version=\"1.3\"><Author version=\"1.3\"><Name>Ann --- Lee</Name>"
                   "<e-mail>ann@x.org</e-mail></Author></Prologue>"
                   "<Checklist name=\"Start\" version=\"1.3\" separator=\"yes\">"
                   "<CheckItem version=\"1.3\"><Challenge>Flaps &amp; &lt;slats&gt;</Challenge>"
                   "<Response></Response><Notes>a&#13;\nb</Notes></CheckItem>"
                   "<CheckItem version=\"1.3\"><Link>Taxi</Link><SoundFile>l.wav</SoundFile></CheckItem>"
                   "<SoundFile>s.wav</SoundFile></Checklist>"
                   "<Checklist name=\"Taxi\" version=\"1.3\"/>"
                   "</Aircraft>\n");
        // Tab, LF and CR become references in attributes only (CR in text too); quotes only in
        // attributes; other characters as UTF-8, a lone surrogate as "?".
        QTest::newRow("kinds and escapes")
            << "kinds"
            << QByteArray(
                   "<?xml version=\"1.0\"?>\n"
                   "<!--\r\nName: A\t\n\r\"'>\r\nType: Tallyrun for Fly! II\r\nVersion: 1.3\r\nDate: 5 " +
                   month.toUtf8() +
                   " 2002\r\nAuthor: \xC3\x96\r\ne-mail: \r\n-->\n"
                   "<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n"
                   "<Aircraft name=\"A&#9;&#10;&#13;&quot;'&gt;\" version=\"1.3\">"
                   "<Prologue version=\"1.3\"><Author version=\"1.3\"><Name>\xC3\x96</Name></Author>"
                   "<Description>d&#13;\n&lt;&amp;&gt;\"'\t</Description></Prologue>"
                   "<Checklist name=\"K\xE2\x80\x93&#10;\" version=\"1.3\">"
                   "<CheckItem version=\"1.3\"><Pause>FL180 \xE2\x9C\x88</Pause></CheckItem>"
                   "<CheckItem version=\"1.3\"><Query>Q?</Query><Response>B1</Response></CheckItem>"
                   "<CheckItem version=\"1.3\"><Break>B1</Break><Notes>x</Notes></CheckItem>"
                   "<CheckItem version=\"1.3\"><Challenge>\xF0\x9F\x98\x80?z</Challenge><Response></Response>"
                   "<SoundFile>s.wav</SoundFile></CheckItem></Checklist>"
                   "<Checklist name=\"Empty\" version=\"1.3\"><SoundFile>e.wav</SoundFile></Checklist>"
                   "<Checklist name=\"None\" version=\"1.3\"/>"
                   "</Aircraft>\n");
    }
    void writtenBytes()
    {
        QFETCH(QString, which);
        QFETCH(QByteArray, expected);
        Checklists document;
        Prologue prologue;
        if (which == QLatin1String("small")) {
            document.aircraft = QStringLiteral("C-172 \"Sky\" & <Hawk> -- é");
            prologue = Prologue{QStringLiteral("Ann --- Lee"), QStringLiteral("ann@x.org"), QString()};
            Checklist& start =
                addChecklist(document, QStringLiteral("Start"), 0, true, QStringLiteral("s.wav"));
            addItem(start, 0, CheckitemKind::CR, QStringLiteral("Flaps & <slats>"), QString(), QString(),
                    QStringLiteral("a\r\nb"));
            // The response is left out of the expected bytes, as it follows from the kind.
            addItem(start, 1, CheckitemKind::Link, QStringLiteral("Taxi"), QStringLiteral("COMPLETE"),
                    QStringLiteral("l.wav"));
            addChecklist(document, QStringLiteral("Taxi"), 1);
        } else if (which == QLatin1String("kinds")) {
            document.aircraft = QStringLiteral("A\t\n\r\"'>");
            prologue = Prologue{QStringLiteral("Ö"), QString(), QStringLiteral("d\r\n<&>\"'\t")};
            Checklist& list = addChecklist(document, QStringLiteral("K–\n"), 0);
            addItem(list, 0, CheckitemKind::Pause, QStringLiteral("STOP UNTIL"), QStringLiteral("FL180 ✈"));
            addItem(list, 1, CheckitemKind::Query, QStringLiteral("Q?"), QStringLiteral("B1"));
            addItem(list, 2, CheckitemKind::Break, QStringLiteral("B1"), QString(), QString(),
                    QStringLiteral("x"));
            // The high surrogate is followed by a plain letter, so it has no partner and becomes
            // "?", while the complete pair before it is written as four bytes.
            addItem(list, 3, CheckitemKind::CR, QString::fromUcs4(U"\U0001F600") + QChar(0xD800) + u'z',
                    QString(), QStringLiteral("s.wav"));
            // Neither of the last two checklists has items. The sound gives "Empty" a child
            // element and so an end tag; "None" has nothing to hold and closes itself, although
            // its collection exists.
            addChecklist(document, QStringLiteral("Empty"), 1, false, QStringLiteral("e.wav")).ensureItems();
            addChecklist(document, QStringLiteral("None"), 2).ensureItems();
        } else {
            document.aircraft = QStringLiteral("Bare");
            prologue.eMail = QString(); // an empty author block writes no Prologue
        }
        Folders folders;
        const SaveResult saved = save(document, prologue, folders.file(), folders.app());
        QVERIFY2(saved.ok(), qPrintable(saved.error().message));
        // Compares whole files, so a change in the order of attributes, in line ends or in the
        // escaping shows here even where a reader would see no difference.
        QCOMPARE(readBytes(folders.file()), expected);
    }

    // Save writes the bytes directly, and they are libxml2's: its serialiser, given the same
    // document as a tree, writes the same bytes or refuses with the same message.
    void directBytesAreLibxmlBytes_data()
    {
        QTest::addColumn<quint32>("seed"); // 0: the rich document
        QTest::newRow("rich document") << 0u;
        // Random seeds start at 1 because 0 stands for the rich document.
        for (quint32 seed = 1; seed <= 400; ++seed)
            QTest::addRow("random %u", seed) << seed;
    }
    void directBytesAreLibxmlBytes()
    {
        QFETCH(quint32, seed);
        auto document = seed == 0 ? richDocument() : std::make_unique<Checklists>();
        Prologue prologue{QStringLiteral("Jane -- Doe"), QStringLiteral("jane@example.com"),
                          QStringLiteral("Line 1\r\nLine 2\r\n\r\n  indented & <b>")};
        if (seed != 0)
            randomDocument(seed, *document, prologue);
        const ChecklistBytes direct = checklistFileBytes(*document, document->aircraft, prologue, saveDate);
        const ChecklistBytes library =
            checklistFileBytesByLibxml(*document, document->aircraft, prologue, saveDate);
        // The messages come first, so if only one side refuses, the report shows its reason and
        // not just two different booleans.
        QCOMPARE(direct.error(), library.error());
        QCOMPARE(direct.ok(), library.ok());
        // A result is good exactly when its message is empty, and callers may test either.
        QCOMPARE(direct.ok(), direct.error().isEmpty());
        if (direct.ok()) {
            QCOMPARE(direct.value(), library.value());
            // Equal results would prove little if both were empty.
            QVERIFY(!direct.value().isEmpty());
        }
    }

    void headerDateFormat_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // The day has no leading zero, and the month is the locale's short name as it stands, with
        // a dot if the locale has one.
        QTest::newRow("English") << QDate(2002, 3, 5) << "en_US"
                                 << "5 Mar 2002";
        QTest::newRow("two-digit day") << QDate(1999, 12, 25) << "en_GB"
                                       << "25 Dec 1999";
        QTest::newRow("French month") << QDate(2024, 3, 1) << "fr_FR"
                                      << "1 mars 2024";
        QTest::newRow("German month") << QDate(2024, 10, 9) << "de_DE"
                                      << "9 Okt. 2024";
        // The year is filled up to four digits, so 987 becomes 0987.
        QTest::newRow("four-digit year") << QDate(987, 1, 2) << "en_US"
                                         << "2 Jan 0987";
    }
    void headerDateFormat()
    {
        QFETCH(QDate, date);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(headerDate(date, QLocale(locale)), text);
    }

    // Hyphens in a row are separated in the comment only; the file stays readable and the
    // attribute and elements keep the exact values.
    void commentStaysWellFormed_data()
    {
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<QString>("author");
        QTest::addColumn<QString>("eMail");
        QTest::newRow("pairs") << "A--B"
                               << "x--y"
                               << "--@--";
        // A hyphen at the end of a value is allowed alone, since CR LF follows each value and
        // keeps it away from the closing "-->".
        QTest::newRow("runs and ends") << "---"
                                       << "-"
                                       << "a-";
        // Unchanged, the first value would end the comment early and leave the rest of the header
        // as stray text before the root element.
        QTest::newRow("comment end") << "-->"
                                     << "<!--"
                                     << "--!>";
    }
    void commentStaysWellFormed()
    {
        QFETCH(QString, aircraft);
        QFETCH(QString, author);
        QFETCH(QString, eMail);
        Folders folders;
        Checklists document;
        // The document's own aircraft name stays empty here, so the check after reading back also
        // shows that the name passed as an argument is the one stored.
        const SaveResult saved = writeChecklistFile(document, aircraft, Prologue{author, eMail, QString()},
                                                    folders.file(), folders.app(), saveDate);
        QVERIFY2(saved.ok(), qPrintable(saved.error().message));
        const QString comment = commentOf(readBytes(folders.file()));
        QVERIFY2(!comment.contains(QLatin1String("--")), qPrintable(comment));
        // One line end follows the opening and one follows each of the six lines Name, Type,
        // Version, Date, Author and e-mail. A comment cut short by a value would have fewer.
        QCOMPARE(comment.count(QLatin1String("\r\n")), 7);
        const ReadResult read = readBack(folders.file());
        QVERIFY2(read.ok(), qPrintable(!read.ok() ? loadErrorMessage(read.error()) : QString()));
        QCOMPARE(read->document->aircraft, aircraft);
        QCOMPARE(read->author.Author, std::optional<QString>(author));
        QCOMPARE(read->author.eMail, std::optional<QString>(eMail));
    }

    // What the file holds of the author block, and what reading it back gives.
    void authorBlock_data()
    {
        QTest::addColumn<Prologue>("prologue");
        QTest::addColumn<QStringList>("elements");
        QTest::addColumn<QStringList>("fieldsBack"); // Author, eMail, Description; "-" for absent
        QTest::newRow("all three") << Prologue{"Ann", "a@b", "Text"}
                                   << QStringList{"Prologue", "Author", "Name", "e-mail", "Description"}
                                   << QStringList{"Ann", "a@b", "Text"};
        QTest::newRow("name and e-mail")
            << Prologue{"Ann", "a@b", ""} << QStringList{"Prologue", "Author", "Name", "e-mail"}
            << QStringList{"Ann", "a@b", "-"};
        QTest::newRow("name only") << Prologue{"Ann", "", ""} << QStringList{"Prologue", "Author", "Name"}
                                   << QStringList{"Ann", "-", "-"};
        QTest::newRow("description only")
            << Prologue{"", "", "Text"} << QStringList{"Prologue", "Description"}
            << QStringList{"-", "-", "Text"};
        // The address is stored inside the Author element, which is written only if there is a
        // name. Without one it stands in the header comment alone, which is not read back.
        QTest::newRow("e-mail alone is not stored")
            << Prologue{"", "a@b", ""} << QStringList{} << QStringList{"-", "-", "-"};
        QTest::newRow("e-mail without a name is not stored")
            << Prologue{"", "a@b", "Text"} << QStringList{"Prologue", "Description"}
            << QStringList{"-", "-", "Text"};
    }
    void authorBlock()
    {
        QFETCH(Prologue, prologue);
        QFETCH(QStringList, elements);
        QFETCH(QStringList, fieldsBack);
        Folders folders;
        Checklists document;
        document.aircraft = QStringLiteral("A");
        QVERIFY(save(document, prologue, folders.file(), folders.app()).ok());

        const QByteArray file = readBytes(folders.file());
        QStringList found;
        // The name must follow "<" directly, so end tags do not count, and a space or ">" must
        // follow it, so a longer name that starts the same does not match. The header comment's
        // "Author:" has no bracket and is passed over.
        static const QRegularExpression tag(QStringLiteral("<(Prologue|Author|Name|e-mail|Description)[ >]"));
        for (const auto& match : tag.globalMatch(QString::fromUtf8(file)))
            found.append(match.captured(1));
        QCOMPARE(found, elements);

        const ReadResult read = readBack(folders.file());
        QVERIFY(read.ok());
        // Turns an absent field into "-", which keeps it apart from a field that is there but
        // empty.
        const auto shown = [](const std::optional<QString>& field) {
            return field.value_or(QStringLiteral("-"));
        };
        QCOMPARE(QStringList({shown(read->author.Author), shown(read->author.eMail),
                              shown(read->author.Description)}),
                 fieldsBack);
    }

    // Moving items and reordering checklists changes only zorder; the file follows zorder.
    void writesInZorderOrder()
    {
        Checklists document;
        document.aircraft = QStringLiteral("A");
        // Checklists and items are added out of order, the checklists as 2, 0, 1 and the items of
        // B as 1, 2, 0, so neither the order of adding nor its reverse gives the expected file.
        Checklist& c = addChecklist(document, QStringLiteral("C"), 2);
        addChecklist(document, QStringLiteral("A"), 0);
        Checklist& b = addChecklist(document, QStringLiteral("B"), 1);
        addItem(b, 1, CheckitemKind::CR, QStringLiteral("second"), QString());
        addItem(b, 2, CheckitemKind::CR, QStringLiteral("third"), QString());
        addItem(b, 0, CheckitemKind::CR, QStringLiteral("first"), QString());
        addItem(c, 0, CheckitemKind::CR, QStringLiteral("only"), QString());
        Folders folders;
        QVERIFY(save(document, Prologue{}, folders.file(), folders.app()).ok());

        const ReadResult read = readBack(folders.file());
        QVERIFY(read.ok());
        QStringList names;
        // Walks the collection as the reader filled it, which is the order of the elements in the
        // file.
        for (const auto& checklist : *read->document)
            names.append(checklist->key);
        QCOMPARE(names, QStringList({"A", "B", "C"}));
        QStringList challenges;
        for (const auto& item : *read->document->Item(2).items)
            challenges.append(item->challenge);
        QCOMPARE(challenges, QStringList({"first", "second", "third"}));
    }

    void missingDefinitionLeavesFileAlone_data()
    {
        QTest::addColumn<bool>("oldFile");
        QTest::newRow("existing file") << true;
        QTest::newRow("no file yet") << false;
    }
    void missingDefinitionLeavesFileAlone()
    {
        QFETCH(bool, oldFile);
        Folders folders;
        QVERIFY(QFile::remove(QDir(folders.app()).filePath(QStringLiteral("Checklist13.dtd"))));
        putDtd(folders.files()); // one beside the file does not count: saving needs the application's
        if (oldFile)
            writeBytes(folders.file(), "old contents\r\n");
        // Taken after the definition and the old file are in place. Any change to them, and any
        // new or temporary file, makes the later comparison fail.
        const auto before = snapshot(folders.files());

        const SaveResult saved = save(*richDocument(), Prologue{}, folders.file(), folders.app());
        QCOMPARE(saved.error().kind, SaveError::DtdMissing);
        QCOMPARE(saved.error().message,
                 QStringLiteral("Checklist13.dtd could not be found. Please make sure that it is in "
                                "the application folder."));
        QCOMPARE(QString::fromLatin1(saveChecklistTitle), QStringLiteral("Save Checklist"));
        QCOMPARE(snapshot(folders.files()), before);
        // The definition was all that the application folder held, so after its removal the folder
        // must still be empty when the save has failed.
        QCOMPARE(QDir(folders.app()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }

    // A definition that is in the application folder but of no use keeps the sentence and says why.
    void unusableDefinitionTellsWhy_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // The kind picks how the definition is spoiled in the test below, and the reason is the
        // part of the message that has to follow the fixed sentence.
        QTest::newRow("a read fails (EIO)") << "io"
                                            << "could not be loaded: Input/output error.";
        QTest::newRow("no permission (EACCES)") << "permission"
                                                << "could not be loaded: Permission denied.";
        QTest::newRow("a folder") << "folder"
                                  << "could not be loaded: it is not a file.";
        QTest::newRow("rejects the skeleton") << "rejecting"
                                              << "No declaration for attribute version";
    }
    void unusableDefinitionTellsWhy()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        Folders folders;
        const QString dtd = QDir(folders.app()).filePath(QStringLiteral("Checklist13.dtd"));
        QVERIFY(QFile::remove(dtd));
        if (kind == QLatin1String("io")) {
            // Reading /proc/self/mem from its start fails with EIO.
            QVERIFY(QFile::link(QStringLiteral("/proc/self/mem"), dtd));
        } else if (kind == QLatin1String("permission")) {
            // Permission bits do not stop root, so the definition would be readable and the save
            // would succeed.
            if (::geteuid() == 0)
                QSKIP("root may read any file");
            putDtd(folders.app());
            QVERIFY(QFile::setPermissions(dtd, QFileDevice::WriteOwner));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(dtd));
        } else {
            // Parses as a definition but declares no version attribute, which the writer puts on
            // the root element, so validation is what fails.
            writeBytes(dtd, "<!ELEMENT Aircraft EMPTY>\n<!ATTLIST Aircraft name CDATA #REQUIRED>\n");
        }
        const SaveResult saved = save(*richDocument(), Prologue{}, folders.file(), folders.app());
        QCOMPARE(saved.error().kind, SaveError::DtdMissing);
        // The reason comes after an empty line, so the sentence stays the same as for a definition
        // that is not there at all.
        const QString sentence = QStringLiteral("Checklist13.dtd could not be found. Please make sure that "
                                                "it is in the application folder.\r\n\r\n");
        QVERIFY2(saved.error().message.startsWith(sentence), qPrintable(saved.error().message));
        QVERIFY2(saved.error().message.contains(reason), qPrintable(saved.error().message));
        QVERIFY(!QFile::exists(folders.file()));
    }

    // A definition that rejects the skeleton is as good as none.
    void rejectingDefinitionCountsAsMissing()
    {
        Folders folders;
        writeBytes(QDir(folders.app()).filePath(QStringLiteral("Checklist13.dtd")),
                   "<!ELEMENT Aircraft EMPTY>\n<!ATTLIST Aircraft name CDATA #REQUIRED>\n");
        QCOMPARE(save(*richDocument(), Prologue{}, folders.file(), folders.app()).error().kind,
                 SaveError::DtdMissing);
        // No file existed before, so even an empty one would mean that the target was opened
        // before the definition was checked.
        QVERIFY(!QFile::exists(folders.file()));
    }

    void failedWriteLeavesOldFile_data()
    {
        QTest::addColumn<QString>("target"); // relative to the files folder
        QTest::addColumn<QString>("notes");
        QTest::addColumn<QString>("reason");
        // For the targets that cannot be written, the reason is part of the path, which the
        // message has to name. The last two rows have a good target and fail because of the notes.
        QTest::newRow("target is a folder") << "folder.xml"
                                            << ""
                                            << "folder.xml";
        QTest::newRow("folder gone") << "gone/list.xml"
                                     << ""
                                     << "gone";
        // Opening a pipe for writing waits until someone reads from it, so a save that did not
        // look at the target's type first would hang here.
        QTest::newRow("target is a pipe") << "pipe.xml"
                                          << ""
                                          << "pipe.xml\": it is not a file";
        QTest::newRow("character XML cannot hold")
            << "list.xml"
            << "bell \x01"
            << "The character U+0001 in the notes of check item 1 of checklist \"A\" cannot be stored in a "
               "checklist file.";
        QTest::newRow("non-character") << "list.xml"
                                       << "\uFFFF"
                                       << "U+FFFF";
    }
    void failedWriteLeavesOldFile()
    {
        QFETCH(QString, target);
        QFETCH(QString, notes);
        QFETCH(QString, reason);
        Folders folders;
        QVERIFY(QDir(folders.files()).mkdir(QStringLiteral("folder.xml")));
        // With a file inside, the folder cannot be replaced or removed without the snapshot
        // showing it.
        writeBytes(folders.file(QStringLiteral("folder.xml/inside.xml")), "inside\n");
        QCOMPARE(::mkfifo(QFile::encodeName(folders.file(QStringLiteral("pipe.xml"))).constData(), 0600), 0);
        // This file is there in each row, also when the target is another one, so a save that
        // writes to the wrong place is noticed.
        writeBytes(folders.file(), "old\r\ncontents");
        const auto before = snapshot(folders.files());

        Checklists document;
        document.aircraft = QStringLiteral("A");
        // The only item of the only checklist, which is why the refusal speaks of check item 1 of
        // checklist "A".
        addItem(addChecklist(document, QStringLiteral("A"), 0), 0, CheckitemKind::CR, QStringLiteral("x"),
                QStringLiteral("y"), QString(), notes);
        const SaveResult saved = save(document, Prologue{}, folders.file(target), folders.app());
        QCOMPARE(saved.error().kind, SaveError::Failed);
        QVERIFY2(saved.error().message.contains(reason), qPrintable(saved.error().message));
        QCOMPARE(snapshot(folders.files()), before); // old file byte for byte, no temporary file left
    }

    void readOnlyTargetLeavesOldFile()
    {
        // Root may write the file in spite of its mode, so the failure expected below would not
        // happen.
        if (::geteuid() == 0)
            QSKIP("root may write a read-only file");
        Folders folders;
        writeBytes(folders.file(), "old");
        // The folder itself stays writable. Moving a new file over the old one needs permission
        // for the folder only, so the refusal has to come from a look at the file's own mode.
        QVERIFY(QFile::setPermissions(folders.file(), QFileDevice::ReadOwner));
        const auto before = snapshot(folders.files());
        const SaveResult saved = save(*richDocument(), Prologue{}, folders.file(), folders.app());
        QCOMPARE(saved.error().kind, SaveError::Failed);
        QVERIFY(!saved.error().message.isEmpty());
        QCOMPARE(snapshot(folders.files()), before);
    }

    void oddPaths_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("space") << "with space";
        // A hash and a percent sign have a meaning in URIs. A path taken for one would be cut at
        // "#", and "100%20 off" would become "100 off" with a different file behind it.
        QTest::newRow("hash") << "a#b";
        QTest::newRow("non-ASCII") << "Prüfliste ✈";
        QTest::newRow("percent") << "100%20 off";
    }
    // Both the file's folder and the application folder may have any name.
    void oddPaths()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        // The application folder lies inside the file's folder, so putDtd() on it creates both,
        // and both paths contain the odd name.
        const QString app = QDir(dir.path()).filePath(folder + QStringLiteral("/app ") + folder);
        putDtd(app);
        const QString path =
            QDir(dir.path()).filePath(folder + QStringLiteral("/") + folder + QStringLiteral(".xml"));
        Checklists document;
        document.aircraft = folder;
        const SaveResult saved = save(document, Prologue{}, path, app);
        QVERIFY2(saved.ok(), qPrintable(saved.error().message));
        const ReadResult read = readBack(path);
        QVERIFY2(read.ok(), qPrintable(!read.ok() ? loadErrorMessage(read.error()) : QString()));
        QCOMPARE(read->document->aircraft, folder);
    }

    void overwritesExistingFile()
    {
        Folders folders;
        // Far longer than the new file, so if the old contents were overwritten in place without
        // being cut, the rest would stand behind the root element and spoil the reading.
        writeBytes(folders.file(), QByteArray(10000, 'x'));
        Checklists document;
        document.aircraft = QStringLiteral("New");
        QVERIFY(save(document, Prologue{}, folders.file(), folders.app()).ok());
        QVERIFY(readBytes(folders.file()).startsWith("<?xml version=\"1.0\"?>\n<!--"));
        QCOMPARE(readBack(folders.file())->document->aircraft, QStringLiteral("New"));
        // The definition is here because readBack() has just put it there. Nothing else may be
        // left, above all no temporary file.
        QCOMPARE(QDir(folders.files()).entryList(QDir::Files), QStringList({"Checklist13.dtd", "list.xml"}));
    }

    // Whatever the writer writes, the reader opens: a document beyond what the reader takes is
    // refused before the file is touched. The limits are libxml2's own (one text, one comment,
    // one start tag) and the reader's (file size, counts).
    void limitsOfTheFile_data()
    {
        QTest::addColumn<QString>("shape");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("refusal"); // empty: saved, and read back unchanged
        const qint64 count = maxElementCount;
        // The rows come in pairs, one at the limit and one a single unit above it. Together they
        // pin the limit exactly: a check that is too strict fails the first and one that is too
        // loose fails the second.
        QTest::newRow("32767 items") << "items" << count << "";
        QTest::newRow("32768 items") << "items" << count + 1
                                     << "checklist \"A\" holds more than 32767 check items.";
        QTest::newRow("32767 checklists") << "checklists" << count << "";
        QTest::newRow("32768 checklists")
            << "checklists" << count + 1 << "it holds more than 32767 checklists.";
        QTest::newRow("challenge at the text limit") << "challenge" << maxXmlTextBytes << "";
        QTest::newRow("challenge above the text limit") << "challenge" << maxXmlTextBytes + 1
                                                        << "the challenge of check item 2 of checklist \"A\" "
                                                           "is 10000001 bytes long, and a checklist file "
                                                           "can hold at most 10000000 bytes in one text.";
        // Notes are measured as the parser holds them, with each reference as one character,
        // though their written form is longer.
        QTest::newRow("notes of references and wide characters at the text limit")
            << "notes" << maxXmlTextBytes << "";
        QTest::newRow("notes of references and wide characters above the text limit")
            << "notes" << maxXmlTextBytes + 1
            << "the notes of check item 1 of checklist \"A\" is 10000001 bytes";
        // Attributes are measured as written, with each quote as six bytes, unlike the texts of
        // elements.
        QTest::newRow("checklist name at the attribute limit")
            << "checklist name" << maxXmlAttributeBytes << "";
        QTest::newRow("checklist name above the attribute limit")
            << "checklist name" << maxXmlAttributeBytes + 1
            << QStringLiteral("the name of checklist 2 is %1 bytes long").arg(maxXmlAttributeBytes + 1);
        QTest::newRow("aircraft name at the attribute limit")
            << "aircraft name" << maxXmlAttributeBytes << "";
        QTest::newRow("aircraft name above the attribute limit")
            << "aircraft name" << maxXmlAttributeBytes + 1
            << QStringLiteral("the aircraft name is %1 bytes long").arg(maxXmlAttributeBytes + 1);
        QTest::newRow("header comment at the text limit") << "comment" << maxXmlTextBytes << "";
        QTest::newRow("header comment above the text limit")
            << "comment" << maxXmlTextBytes + 1
            << "the header comment, which holds the aircraft name, the "
               "author's name and the e-mail address, is 10000001 bytes long";
        QTest::newRow("file at the size cap") << "file" << maxXmlFileSize << "";
        QTest::newRow("file above the size cap") << "file" << maxXmlFileSize + 1
                                                 << "The checklist cannot be saved: the file would be larger "
                                                    "than 64 MB, the largest checklist file "
                                                    "that can be opened.";
    }
    void limitsOfTheFile()
    {
        QFETCH(QString, shape);
        QFETCH(qint64, amount);
        QFETCH(QString, refusal);
        Folders folders;
        Checklists document;
        Prologue prologue;
        // Has to run before the old file is written and the snapshot is taken, since some shapes
        // save a scratch file in the same folder.
        limitDocument(shape, amount, document, prologue, folders);
        writeBytes(folders.file(), "old\r\ncontents");
        const auto before = snapshot(folders.files());

        const SaveResult saved = save(document, prologue, folders.file(), folders.app());
        if (!refusal.isEmpty()) {
            QCOMPARE(saved.error().kind, SaveError::Failed);
            QVERIFY2(saved.error().message.startsWith(QLatin1String("The checklist cannot be saved: ")),
                     qPrintable(saved.error().message.left(300)));
            // Long values can make a message long, so no more than its first 300 characters are
            // printed. The search itself covers all of it.
            QVERIFY2(saved.error().message.contains(refusal), qPrintable(saved.error().message.left(300)));
            QCOMPARE(snapshot(folders.files()), before);
            return;
        }
        QVERIFY2(saved.ok(), qPrintable(saved.error().message.left(300)));
        const QByteArray file = readBytes(folders.file());
        // Makes sure that the document really sits at the limit. If limitDocument() missed its
        // amount by a few bytes, the row would still pass but no longer test the edge.
        if (shape == QLatin1String("file"))
            QCOMPARE(file.size(), amount);
        if (shape == QLatin1String("comment"))
            QCOMPARE(parsedCommentLength(file), amount);
        const ReadResult read = readBack(folders.file());
        QVERIFY2(read.ok(), qPrintable(!read.ok() ? loadErrorMessage(read.error()).left(300) : QString()));
        QVERIFY(contentsOf(*read->document) == contentsOf(document)); // QCOMPARE would print megabytes
        // A field that was empty on saving has no element and reads as absent, so both sides are
        // brought to an empty string.
        QCOMPARE(read->author.Author.value_or(QString()), prologue.Author);
        QCOMPARE(read->author.eMail.value_or(QString()), prologue.eMail);
    }

    // Whatever Import reads, Save writes and Open reads back. Each LCR file is all of what grows
    // most in XML, as much of it as Import takes (found by halving).
    void largestImportSavesAndReopens_data()
    {
        QTest::addColumn<QByteArray>("head"); // then the unit n times, then the tail
        QTest::addColumn<QByteArray>("unit");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<qint64>("within"); // an n that Import takes
        QTest::addColumn<qint64>("beyond"); // an n that it refuses
        // Most XML for what Import counts: "&amp;" in the texts of many items.
        QTest::newRow("ampersands in line breaks")
            << QByteArray("L:\r") << "B:" + QByteArray(1000, '&') + "\r" << QByteArray() << 10'000LL
            << 14'000LL;
        // 6 bytes each in the attribute, and the name is in the header comment too.
        QTest::newRow("quotes in the aircraft name")
            << QByteArray("A:") << QByteArray("\"") << QByteArray("\r") << 1'600'000LL << 1'700'000LL;
        QTest::newRow("quotes in a checklist name")
            << QByteArray("L:") << QByteArray("\"") << QByteArray("\r") << 1'600'000LL << 1'700'000LL;
        // The header comment puts a space between two hyphens.
        QTest::newRow("hyphens in the aircraft name")
            << QByteArray("A:") << QByteArray("-") << QByteArray("\r") << 4'900'000LL << 5'000'000LL;
        // The euro sign is one byte of Windows-1252, three of UTF-8.
        QTest::newRow("euro signs in a challenge") << QByteArray("L:a\rC:") << QByteArray("\x80")
                                                   << QByteArray("\rR:\r") << 3'300'000LL << 3'400'000LL;
    }
    void largestImportSavesAndReopens()
    {
        QFETCH(QByteArray, head);
        QFETCH(QByteArray, unit);
        QFETCH(QByteArray, tail);
        QFETCH(qint64, within);
        QFETCH(qint64, beyond);
        Folders folders;
        const QString imported = folders.file(QStringLiteral("import.txt"));
        // Writes the same file anew for each n, so only the last one tried is on disk.
        const auto import = [&](qint64 n) {
            writeBytes(imported, head + unit.repeated(n) + tail);
            return parseLcrFile(imported);
        };
        // The search needs a lower end that is taken and an upper end that is refused. If a change
        // to the limits moves the edge out of this range, these checks fail and the row needs new
        // numbers.
        QVERIFY(import(within).ok());
        QVERIFY(!import(beyond).ok());
        // Each step keeps within taken and beyond refused and halves the gap, until they are
        // neighbours and within is the largest count accepted. From 10,000 and 14,000 the first
        // try is 12,000. A gap of 100,000 needs about 17 imports.
        while (beyond - within > 1) {
            const qint64 middle = (within + beyond) / 2;
            (!import(middle).ok() ? beyond : within) = middle;
        }
        // Imports once more, as the last count tried in the loop may have been a refused one.
        const LcrReadResult read = import(within);
        QVERIFY2(read.ok(), qPrintable(!read.ok() ? read.error().message : QString()));

        const SaveResult saved = save(*read->document, Prologue{}, folders.file(), folders.app());
        QVERIFY2(saved.ok(), qPrintable(saved.error().message.left(300)));
        const ReadResult reopened = readBack(folders.file());
        QVERIFY2(reopened.ok(),
                 qPrintable(!reopened.ok() ? loadErrorMessage(reopened.error()).left(300) : QString()));
        QVERIFY(contentsOf(*reopened->document) ==
                contentsOf(*read->document)); // QCOMPARE would print megabytes
    }

    // Import counts each record at the bytes that Save writes for it: the file of an imported
    // document is what the reader counted and the header's date, to the byte.
    void importCountsTheBytesSaveWrites_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::newRow("nothing") << QByteArray();
        // Here the lines end in CR LF; the rows for the largest imports use a lone CR.
        QTest::newRow("only an aircraft") << QByteArray("A:Piper\r\n");
        QTest::newRow("empty checklists") << QByteArray("A:x\r\nL:a\r\nL:b\r\nX+\r\nL:c\r\nXY\r\n");
        QTest::newRow("every record") << QByteArray(
            "A:Cessna\r\nL:Start\r\nX+\r\nS:s.wav\r\nP:p\r\nZ:z\r\nS:z.wav\r\nQ:q\r\nR:r\r\nN:n\r\n"
            "B:\r\nB:            b\r\nC:c\r\nR:r\r\nS:s\r\nN:n\r\nL:Next\r\nS:only.wav\r\n");
        // The same character can cost differently by place: a quote takes six bytes in a checklist
        // name but one in a challenge, a tab five and one.
        QTest::newRow("markup in every text") << QByteArray(
            "A:<\"&'>\r\nL:<\"&'>\t\r\nS:<&>\r\nC:<&>\"\t\r\nR:>\r\nS:&\r\nN:&&\r\nQ:<\r\nR:>\r\n");
        // In the comment the aircraft name grows by a space between each two neighbouring hyphens,
        // here three spaces. The checklist name is not part of the comment and gets none.
        QTest::newRow("hyphens in the aircraft name") << QByteArray("A:--a---b-\r\nL:--\r\n");
        QTest::newRow("beyond ASCII") << QByteArray("A:\x80\xe9\r\nL:\x80\r\nC:\xfc\r\nR:\x9f\r\n");
        QTest::newRow("items without a checklist before them") << QByteArray("L:\r\nB:a\r\nL:b\r\n");
    }
    void importCountsTheBytesSaveWrites()
    {
        QFETCH(QByteArray, file);
        Folders folders;
        const QString imported = folders.file(QStringLiteral("import.txt"));
        writeBytes(imported, file);
        const LcrReadResult read = parseLcrFile(imported);
        QVERIFY2(read.ok(), qPrintable(!read.ok() ? read.error().message : QString()));
        const QDate date(2002, 3, 5);
        const ChecklistBytes saved =
            checklistFileBytes(*read->document, read->document->aircraft, Prologue{}, date);
        QCOMPARE(saved.error(), QString());
        // The reader cannot know the day of the save, so its count leaves out the date. The date's
        // length varies with the day and the locale's month name, and is added here.
        QCOMPARE(qint64(saved.value().size()), read->xmlBytes + headerDate(date).toUtf8().size());
    }

    // The measure of a text is the bytes the writer writes for it, in an element and in an
    // attribute value.
    void measureIsWhatTheWriterWrites_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain") << "Flaps 20";
        QTest::newRow("markup") << "<a href=\"x\">&amp;</a> 'q'";
        QTest::newRow("white space") << "a\tb\nc\rd\r\ne";
        QTest::newRow("two and three bytes") << "é € ✈";
        QTest::newRow("surrogate pair") << "a😀b";
        QTest::newRow("lone surrogates") << QString(QChar(0xDC00)) + "x" + QChar(0xD800);
    }
    void measureIsWhatTheWriterWrites()
    {
        QFETCH(QString, text);
        const QDate date(2002, 3, 5);
        // Gives the size of a whole file with one checklist and one item. The size without the
        // text is later subtracted from the size with it, so the fixed parts cancel out and only
        // the bytes of the text remain. A quote as the name gives a difference of 6, as a
        // challenge 1.
        const auto size = [&](const QString& name, const QString& challenge) {
            Checklists document;
            document.aircraft = QStringLiteral("A");
            Checklist& checklist = document.add(name, QString(), false, false);
            Checkitem& item = checklist.ensureItems().add(QStringLiteral("CI0"), challenge, QString(),
                                                          QString(), QString(), CheckitemKind::CR);
            item.zorder = 0;
            const ChecklistBytes bytes = checklistFileBytes(document, document.aircraft, Prologue{}, date);
            // A refused document gives -1, which makes the differences below wrong and the test
            // fail.
            return bytes.ok() ? qint64(bytes.value().size()) : -1;
        };
        const XmlTextSize measured = measureXmlText(text);
        QCOMPARE(size(text, QString()) - size(QString(), QString()), measured.attribute);
        QCOMPARE(size(QString(), text) - size(QString(), QString()), measured.element);
        QCOMPARE(measured.utf8, qint64(text.toUtf8().size()));
        QCOMPARE(measured.unholdable, -1);
        // With the second argument true, a lone low surrogate counts as a character that cannot be
        // held, and 0 is its position at the start of the text. By default it is accepted and
        // written as "?", so the check above expects -1 in each row.
        QCOMPARE(measureXmlText(text, true).unholdable, text.startsWith(QChar(0xDC00)) ? 0 : -1);
    }

    // The fast measure agrees with the walk unit by unit, on every kind of unit and across the
    // pieces it sums in.
    void measureIsTheWalkUnitByUnit_data()
    {
        QTest::addColumn<QString>("text");
        QString low;
        // Includes the control characters that XML cannot hold, so the position of the first of
        // them is compared too. The row that starts at 0x20 leaves them out.
        for (char16_t c = 0; c < 0x100; ++c)
            low += QChar(c);
        QTest::newRow("empty") << QString();
        QTest::newRow("every unit below U+0100") << low;
        QTest::newRow("printable below U+0100") << low.mid(0x20);
        QTest::newRow("two and three bytes") << QString::fromUtf16(u"\u0100\u07ff\u0800\u20ac\ufffd");
        QTest::newRow("U+FFFE") << QString::fromUtf16(u"a\ufffe");
        QTest::newRow("U+FFFF") << QString::fromUtf16(u"a\uffff");
        QTest::newRow("surrogate pair") << QString::fromUtf16(u"a\U0001F600b");
        QTest::newRow("lone high surrogate") << QString::fromUtf16(u"ab") + QChar(0xD800);
        QTest::newRow("lone low surrogate") << QString(QChar(0xDFFF)) + "ab";
        const QString mixed = QString::fromUtf16(u"<&>\"\t\r\n a\u00e9\u20ac");
        // The text has 11 units, so 3000 copies make 33,000, enough to need several pieces.
        QTest::newRow("many pieces") << mixed.repeated(3000);
        // The control stands at position 33,000. If the fast measure counted from the start of the
        // piece, it would give a smaller number than the walk.
        QTest::newRow("a control in a later piece") << mixed.repeated(3000) + QChar(0x1) + mixed;
        QTest::newRow("a pair in a later piece") << mixed.repeated(3000) + QString::fromUtf16(u"\U0001F600");
        // Each unit here takes the longest reference, and a later row has the widest character of
        // a single unit. If the sums within a piece were held in too small a type, they would
        // overflow in these rows first.
        QTest::newRow("most references in one piece") << QString(8192, QLatin1Char('"'));
        QTest::newRow("most references in two pieces") << QString(8193 * 2, QLatin1Char('&'));
        QTest::newRow("most bytes in one piece") << QString(8192, QChar(0x20AC)) + "&";
    }
    void measureIsTheWalkUnitByUnit()
    {
        QFETCH(QString, text);
        // The argument changes which units count as impossible to store, so both settings have to
        // agree with the walk.
        for (const bool incoming : {false, true}) {
            const XmlTextSize fast = measureXmlText(text, incoming);
            const XmlTextSize walked = measureXmlTextByUnit(text, incoming);
            QCOMPARE(fast.utf8, walked.utf8);
            QCOMPARE(fast.element, walked.element);
            QCOMPARE(fast.attribute, walked.attribute);
            QCOMPARE(fast.unholdable, walked.unholdable);
        }
    }

    // The text limit is libxml2's own, to the byte: one more byte in a file is refused. A
    // comment's limit is counted over what the parser holds of the file, so a little less of it
    // is certain to load.
    void readerRefusesJustAboveTheTextLimit_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");
        QTest::addColumn<int>("slack"); // bytes below the limit that load
        const QByteArray head = "<?xml version=\"1.0\"?>\n";
        const QByteArray doctype = "<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n";
        QTest::newRow("text") << head + doctype +
                                     "<Aircraft name=\"A\"><Checklist name=\"A\"><CheckItem><Challenge>"
                              << QByteArray("</Challenge><Response/></CheckItem></Checklist></Aircraft>\n")
                              << 0;
        // The slack makes the accepted comment 4096 bytes shorter than the limit, while the
        // refused one is still just one byte above it.
        QTest::newRow("comment") << head + "<!--"
                                 << "-->\n" + doctype + "<Aircraft name=\"A\"/>\n"
                                 << 4096;
    }
    void readerRefusesJustAboveTheTextLimit()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        QFETCH(int, slack);
        QTemporaryDir dir;
        putDtd(dir.path());
        const QString path = dir.filePath(QStringLiteral("long.xml"));
        // Written by hand and not through save(), which would refuse such a text itself, so this
        // is about the reader alone.
        writeBytes(path, before + QByteArray(maxXmlTextBytes + 1, 'c') + after);
        QVERIFY(!readChecklistFile(path).ok());
        writeBytes(path, before + QByteArray(maxXmlTextBytes - slack, 'c') + after);
        const ReadResult read = readChecklistFile(path);
        QVERIFY2(read.ok(), qPrintable(!read.ok() ? loadErrorMessage(read.error()) : QString()));
    }

    void applicationFolderLookup_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QString>("expected"); // relative to the install prefix
        // Both places have the definition in this row, which shows that the one beside the program
        // wins.
        QTest::newRow("beside the program") << true << true << "bin";
        QTest::newRow("in share/tallyrun-editor") << false << true << "share/tallyrun-editor";
        QTest::newRow("nowhere: the program's folder") << false << false << "bin";
    }
    void applicationFolderLookup()
    {
        QFETCH(bool, beside);
        QFETCH(bool, shared);
        QFETCH(QString, expected);
        QTemporaryDir prefix;
        // Made even if no definition goes into it, since the last row expects this folder as the
        // answer and canonicalPath() gives an empty string for a folder that does not exist.
        QDir().mkpath(prefix.filePath(QStringLiteral("bin")));
        if (beside)
            putDtd(prefix.filePath(QStringLiteral("bin")));
        if (shared)
            putDtd(prefix.filePath(QStringLiteral("share/tallyrun-editor")));
        // The canonical form resolves links and "..", so two spellings of the same folder compare
        // as equal.
        QCOMPARE(QDir(applicationFolder(prefix.filePath(QStringLiteral("bin")))).canonicalPath(),
                 QDir(prefix.filePath(expected)).canonicalPath());
    }
};

// Runs the tests without a GUI application, so no display is needed. The include that follows
// brings in the meta-object code for the class, which is needed because the class is declared in a
// source file and not in a header.
QTEST_GUILESS_MAIN(TestXmlWriter)
#include "tst_xmlwriter.moc"
