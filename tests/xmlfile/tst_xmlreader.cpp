/*
 * Drives readChecklistFile over XML texts and checks either the document and author fields it
 * returns or the single error with its reason, line and position. Table tests take their rows from
 * the slot of the same name ending in _data: the contents go into a temporary folder, are read
 * back and compared with the row. Expected lines and positions are counted by hand from those
 * contents, so adding or removing one line break or blank in a shared prefix shifts them. A read
 * must be checked with ok() before its document or its error is used. A few tests call
 * parseItemText, AuthorFields, loadErrorMessage and the input guard directly.
 */
#include "XmlTestFiles.h"

#include "xmlfile/ChecklistReader.h"
#include "xmlfile/InputGuard.h"
#include "xmlfile/ItemText.h"

#include <QDir>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <random>

using namespace xmltest;

namespace {

const QByteArray prolog13 = "<?xml version=\"1.0\"?>\n<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n";

// A plain copy of the compared fields of one check item, so that a whole checklist can be compared
// with a literal list. The order of the members matters: version13HandWritten and others fill it
// by position, as key, challenge, response, sound, notes, zorder, kind.
struct Item
{
    QString key, challenge, response, sound, notes;
    int zorder;
    CheckitemKind kind;
};

// Asks whether the fields are absent, not whether they are blank: a field that is present with an
// empty text makes this false.
bool holdsNoAuthorField(const AuthorFields& author)
{
    return !author.Author && !author.eMail && !author.Description;
}

// Copies the items in the order of the collection. A checklist without a collection gives an empty
// list, the same as one whose collection is empty, so a test that needs to tell these apart has to
// look at the items member itself.
QList<Item> itemsOf(const Checklist& checklist)
{
    QList<Item> items;
    if (checklist.items)
        for (const auto& item : *checklist.items)
            items.append(Item{item->key, item->challenge, item->response, item->sound, item->notes,
                              item->zorder, item->kind});
    return items;
}

// Lets QCOMPARE compare lists of Item. QString treats a null and an empty string as equal, so an
// expected QString() matches an empty text that was read and the other way round.
bool operator==(const Item& a, const Item& b)
{
    return a.key == b.key && a.challenge == b.challenge && a.response == b.response && a.sound == b.sound &&
           a.notes == b.notes && a.zorder == b.zorder && a.kind == b.kind;
}

// QtTest finds this overload through the type of its argument and uses it to print an item that
// differs. The returned text is allocated with new[] and belongs to the caller.
char* toString(const Item& item)
{
    // The four free texts go in through one arg() call, which fills their places in a single pass.
    // A challenge that itself contains "%6" is therefore printed as it stands instead of being
    // taken for the place of the sound.
    return QTest::toString(QStringLiteral("{%1 z%2 k%3 \"%4\" / \"%5\" sound \"%6\" notes \"%7\"}")
                               .arg(item.key)
                               .arg(item.zorder)
                               .arg(int(item.kind))
                               .arg(item.challenge, item.response, item.sound, item.notes));
}

// Builds an expected item of the kind CR. The ordinal is zero-based and gives both the key and the
// zorder: cr(2, ...) expects the key "CI2" and zorder 2. Items of other kinds are written out in
// full in the tests.
Item cr(int ordinal, const QString& challenge, const QString& response, const QString& sound = QString(),
        const QString& notes = QString())
{
    return Item{
        QStringLiteral("CI%1").arg(ordinal), challenge, response, sound, notes, ordinal, CheckitemKind::CR};
}

// Gives the keys as the collection is iterated, duplicates included. The first name here is the
// checklist that Item(1) returns in the tests, since Item() counts from 1 while zorder counts from
// 0.
QStringList namesInCollectionOrder(const Checklists& document)
{
    QStringList names;
    for (const auto& checklist : document)
        names.append(checklist->key);
    return names;
}

// A 1.3 file in a fresh folder with the definition beside it.
class Folder
{
public:
    // The definition is in place before any file is written, so a text that names Checklist13.dtd
    // resolves beside itself and the read needs no folder of shipped definitions. Tests that need
    // the definition to be missing use a bare QTemporaryDir instead.
    Folder() { putDtd(m_dir.path()); }
    QString path(const QString& name) const { return m_dir.filePath(name); }
    // Returns the full path, so the call can stand directly inside readChecklistFile(). Without a
    // name every call writes to list.xml; a test that needs several files at once has to name
    // them, as failuresPrintNothing does.
    QString write(const QByteArray& contents, const QString& name = QStringLiteral("list.xml")) const
    {
        writeBytes(path(name), contents);
        return path(name);
    }

private:
    // Deletes the folder and what is in it on destruction, so the Folder must stay alive until the
    // file has been read.
    QTemporaryDir m_dir;
};

// Captures what is written to the process's standard error while it lives.
class StderrCapture
{
public:
    // Redirects the file descriptor and not just a Qt message handler, so text that a C library
    // prints to stderr is caught as well.
    StderrCapture()
    {
        // Text buffered before the capture must go to the real standard error now; flushed later,
        // it would end up in the temporary file and count as captured.
        std::fflush(stderr);
        // Keeps a second descriptor for the original target, the only way back once dup2 has
        // replaced descriptor 2.
        m_saved = ::dup(STDERR_FILENO);
        m_file = std::tmpfile();
        ::dup2(::fileno(m_file), STDERR_FILENO);
    }
    // Ends the capture: puts standard error back and returns what was written in between. Call it
    // once, since it closes both the saved descriptor and the temporary file, and call it before a
    // check that may leave the test function early.
    QByteArray finish()
    {
        // Pushes the last buffered text into the temporary file while descriptor 2 still points
        // there. After the dup2 below it would go to the real standard error and be missing from
        // the result.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        // Descriptor 2 and m_file share one file offset, which stands behind the last byte
        // written. Without going back to the start the loop would read nothing.
        std::rewind(m_file);
        QByteArray text;
        char buffer[512];
        // Reads until fread returns 0. Each piece is appended with its length, so a zero byte in
        // the output does not cut the text short.
        while (const size_t n = std::fread(buffer, 1, sizeof buffer, m_file))
            text.append(buffer, static_cast<qsizetype>(n));
        std::fclose(m_file);
        return text;
    }

private:
    int m_saved = -1;
    std::FILE* m_file = nullptr;
};

// Adds no byte order mark. Rows that want one put FF FE in front themselves, and
// markupLookalikesLoad has a row that depends on its absence.
QByteArray utf16le(const QString& text)
{
    return QStringEncoder(QStringConverter::Utf16LE).encode(text);
}

// Reserves the whole result first, because some rows ask for tens of thousands of copies and
// should not copy the growing text again and again. A count of 0 gives an empty array.
QByteArray repeated(const QByteArray& part, int count)
{
    QByteArray out;
    out.reserve(part.size() * count);
    for (int i = 0; i < count; ++i)
        out += part;
    return out;
}

} // namespace

class TestXmlReader : public QObject
{
    Q_OBJECT
private slots:
    // The rows fix the rules of the split. The text behind the last hyphen is the response, and
    // the pieces before it are joined again with " - " as the challenge. Any hyphen counts, even
    // inside a word, so "Pre-flight check" comes back as "Pre - flight check".
    void parseItemTextTable_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("challenge");
        QTest::addColumn<QString>("response");
        QTest::newRow("challenge and response") << "Flaps - UP"
                                                << "Flaps"
                                                << "UP";
        QTest::newRow("two hyphens") << "Fuel Pump - Left - ON"
                                     << "Fuel Pump - Left"
                                     << "ON";
        QTest::newRow("no hyphen") << "Lights"
                                   << ""
                                   << "Lights";
        // Without a hyphen nothing is split and nothing trimmed: the whole text is the response.
        // Trimming belongs to the split alone.
        QTest::newRow("no hyphen keeps blanks") << "  Lights  "
                                                << ""
                                                << "  Lights  ";
        // The response is what follows the last hyphen even when that is empty. Empty pieces are
        // dropped only from the challenge, so "Flaps" does not move over to become the response.
        QTest::newRow("trailing hyphen") << "Flaps -"
                                         << "Flaps"
                                         << "";
        QTest::newRow("leading hyphen") << "- UP"
                                        << ""
                                        << "UP";
        QTest::newRow("hyphen inside a word") << "Pre-flight check - DONE"
                                              << "Pre - flight check"
                                              << "DONE";
        // Split at the hyphens this is "A ", "", " B ", " " and " C". The last piece gives the
        // response "C"; of the others the two blank ones are dropped and the rest join to "A - B".
        QTest::newRow("empty pieces dropped") << "A -- B - - C"
                                              << "A - B"
                                              << "C";
        // The first piece loses only its trailing blanks, while the response loses those on both
        // sides: "  Flaps  " becomes "  Flaps" and "  UP  " becomes "UP".
        QTest::newRow("leading blanks of first piece stay") << "  Flaps  -  UP  "
                                                            << "  Flaps"
                                                            << "UP";
        QTest::newRow("only tabs are not blanks") << "\tFlaps\t-\tUP\t"
                                                  << "\tFlaps\t"
                                                  << "\tUP\t";
        QTest::newRow("only hyphens") << "---"
                                      << ""
                                      << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void parseItemTextTable()
    {
        QFETCH(QString, text);
        QFETCH(QString, challenge);
        QFETCH(QString, response);
        const ItemText parsed = parseItemText(text);
        QCOMPARE(parsed.challenge, challenge);
        QCOMPARE(parsed.response, response);
    }

    // Two million hyphens make two million empty pieces, all dropped, so the challenge is empty
    // and "x" is the response. Work that grows with the square of the length would take some
    // 4,000,000,000,000 steps and miss the limit by far; the five seconds are generous for work
    // done in one pass.
    void parseItemTextManyHyphensIsLinear()
    {
        QElapsedTimer timer;
        timer.start();
        const ItemText parsed = parseItemText(QString(2'000'000, QLatin1Char('-')) + QStringLiteral("x"));
        QCOMPARE(parsed.response, QStringLiteral("x"));
        QVERIFY(parsed.challenge.isEmpty());
        QVERIFY2(timer.elapsed() < 5000, "parseItemText must not be quadratic");
    }

    // Read without a folder of shipped definitions. The expected items have the shape that
    // parseItemText gives: "Magnetos - Left" keeps its inner hyphen in the challenge, and an item
    // without a challenge keeps the blanks around its response.
    void unversionedFixture()
    {
        const ReadResult result = readChecklistFile(fixture(QStringLiteral("unversioned.xml")));
        // QVERIFY2 may evaluate its message even when the check passes, so error() is asked for
        // only behind !ok(). On failure the macro returns from the test, which keeps the
        // dereference of document below from being reached. The same form is used throughout the
        // tests.
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        const Checklists& document = *result->document;
        QCOMPARE(document.aircraft, QStringLiteral("Piper Cub"));
        QCOMPARE(namesInCollectionOrder(document), QStringList({"Before Start", "Shutdown"}));
        QCOMPARE(document.Item(2).zorder, 1);
        QVERIFY(!document.Item(1).separator);
        QCOMPARE(itemsOf(document.Item(1)),
                 QList<Item>(
                     {cr(0, "Fuel", "ON"), cr(1, "Magnetos - Left", "BOTH"), cr(2, "", "  Look around  ")}));
        QCOMPARE(itemsOf(document.Item(2)), QList<Item>({cr(0, "Mixture", "")}));
        QVERIFY(holdsNoAuthorField(result->author));
    }

    // The file names its own definition, which the editor ships; elements and the author block
    // per the 1.2 rules.
    void version12Fixture()
    {
        // The second argument names the folder from which the reader takes a definition that does
        // not stand beside the file.
        const ReadResult result =
            readChecklistFile(fixture(QStringLiteral("v12.xml")), QStringLiteral(TALLYRUN_DATA_DIR));
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        const Checklists& document = *result->document;
        QCOMPARE(document.aircraft, QStringLiteral("Cessna 152"));
        QCOMPARE(namesInCollectionOrder(document), QStringList({"Preflight", "Runup"}));
        QCOMPARE(document.Item(1).zorder, 0);
        QCOMPARE(document.Item(2).zorder, 1); // the Prologue between them does not count
        QCOMPARE(document.Item(1).sound, QStringLiteral("preflight.wav"));
        QCOMPARE(itemsOf(document.Item(1)),
                 QList<Item>({cr(0, "Flaps", "UP"), cr(1, "Fuel Quantity", "CHECK", "fuel.wav", "Both tanks"),
                              cr(2, "", "")}));
        // No version below the root means anything in 1.2; a later element replaces an earlier one.
        QCOMPARE(itemsOf(document.Item(2)), QList<Item>({cr(0, "Mags", "DONE")}));
        // Compared as optionals, so a field missing from the file fails the check instead of
        // passing as an empty text.
        QCOMPARE(result->author.Author, std::optional<QString>(QStringLiteral("J. Doe")));
        QCOMPARE(result->author.eMail, std::optional<QString>(QStringLiteral("jd@example.com")));
        QCOMPARE(result->author.Description, std::optional<QString>(QStringLiteral("Club aircraft")));
    }

    // A file saved into a folder without its definition opens with the editor's own copy of
    // it, validated; a definition beside the file is the one used, and a missing one of
    // another name is refused as before.
    void shippedDefinitionsWhenMissingBeside_data()
    {
        QTest::addColumn<QByteArray>("besideDtd"); // empty: none beside the file
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason"); // empty: loads
        // Carries no version attributes. It loads as 1.3 only when the definition supplies them as
        // defaults, so a successful read also shows that a definition was really applied.
        const QByteArray list =
            "<Aircraft name=\"A\"><Checklist name=\"L\"><CheckItem><Challenge>c</Challenge>"
            "<Response>r</Response></CheckItem></Checklist></Aircraft>";
        const QByteArray v13 = "<?xml version=\"1.0\"?>\n<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n";
        QTest::newRow("1.3, none beside") << QByteArray() << v13 + list << "";
        // Loading alone would not prove validation. An empty CheckItem is well-formed, so its
        // refusal shows that the shipped definition is also used to check the content.
        QTest::newRow("1.3, none beside, invalid")
            << QByteArray()
            << v13 + "<Aircraft name=\"A\"><Checklist name=\"L\"><CheckItem/></Checklist></Aircraft>"
            << "Element CheckItem content does not follow the DTD";
        QTest::newRow("1.2, none beside")
            << QByteArray()
            << QByteArray(
                   "<!DOCTYPE Aircraft SYSTEM \"Checklist12.dtd\">\n<Aircraft name=\"A\" version=\"1.2\"/>")
            << "";
        // The definition beside the file knows nothing but an empty Aircraft. The list is valid by
        // the shipped definition, so the refusal shows that the one beside the file won. The error
        // names Checklist, the first element the small definition does not cover.
        QTest::newRow("1.3, one beside is used")
            << QByteArray("<!ELEMENT Aircraft EMPTY>\n<!ATTLIST Aircraft name CDATA #REQUIRED>\n")
            << v13 + list << "No declaration for attribute name of element Checklist";
        QTest::newRow("another name, none beside")
            << QByteArray() << "<!DOCTYPE Aircraft SYSTEM \"Checklist14.dtd\">\n" + list
            << "Checklist14.dtd\" could not be loaded: it does not exist.";
    }
    void shippedDefinitionsWhenMissingBeside()
    {
        QFETCH(QByteArray, besideDtd);
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        // Not a Folder, which would put Checklist13.dtd beside the file and take away the point of
        // the rows that have none.
        QTemporaryDir dir;
        if (!besideDtd.isEmpty())
            writeBytes(dir.filePath(QStringLiteral("Checklist13.dtd")), besideDtd);
        const QString path = dir.filePath(QStringLiteral("list.xml"));
        writeBytes(path, contents);
        const ReadResult result = readChecklistFile(path, QStringLiteral(TALLYRUN_DATA_DIR));
        if (reason.isEmpty()) {
            QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
            QCOMPARE(result->document->aircraft, QStringLiteral("A"));
        } else {
            QVERIFY(!result.ok());
            QVERIFY2(result.error().reason.contains(reason), qPrintable(result.error().reason));
        }
    }

    void version13HandWritten()
    {
        Folder folder;
        // Versions left out take the definition's default; whitespace between elements means
        // nothing, whitespace inside a text is kept; other versions are skipped.
        const QString path = folder.write(prolog13 + R"(<Aircraft name="  Spaced  ">
  <Prologue>
    <Author version="2.0"><Name>Ignored</Name></Author>
    <Description>Line 1&#13;&#10;Line 2
Line 3</Description>
  </Prologue>
  <Checklist name="Before Start" separator="Yes">
    <CheckItem>
      <Challenge>   </Challenge>
      <Response> UP </Response>
    </CheckItem>
    <CheckItem version="1.2"><Challenge>Skipped</Challenge><Response/></CheckItem>
    <CheckItem><Query>Cold</Query><Response>Warm up</Response><SoundFile>q.wav</SoundFile><Notes>a&#13;&#10;b</Notes></CheckItem>
    <CheckItem><Link>Takeoff</Link></CheckItem>
    <CheckItem><Pause>ATC</Pause></CheckItem>
    <CheckItem><Break>Warm up</Break></CheckItem>
    <SoundFile>first.wav</SoundFile>
  </Checklist>
  <Checklist name="Skipped" version="1.2"/>
  <Checklist name="Takeoff" separator="yes" version="1.3"/>
</Aircraft>
)");
        const ReadResult result = readChecklistFile(path);
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        const Checklists& document = *result->document;
        QCOMPARE(document.aircraft, QStringLiteral("  Spaced  "));
        // The checklist of version 1.2 between the two is left out altogether and takes no number,
        // so "Takeoff" is Item(2) with zorder 1.
        QCOMPARE(namesInCollectionOrder(document), QStringList({"Before Start", "Takeoff"}));
        QCOMPARE(document.Item(2).zorder, 1);
        QVERIFY(!document.Item(1).separator); // only the exact value "yes" counts
        QVERIFY(document.Item(2).separator);
        QCOMPARE(document.Item(1).sound, QStringLiteral("first.wav"));
        QVERIFY(document.Item(2).items); // a checklist read always has a collection
        QCOMPARE(document.Item(2).items->Count(), 0);
        // The skipped 1.2 item takes no ordinal either: the Query behind it is CI1. The kinds with
        // a single text get the other half filled in: a Link has the response "COMPLETE", a Pause
        // has the challenge "STOP UNTIL" and its own text as response, and a Break keeps its text
        // as challenge with an empty response.
        QCOMPARE(itemsOf(document.Item(1)),
                 QList<Item>({cr(0, "   ", " UP "),
                              {"CI1", "Cold", "Warm up", "q.wav", "a\r\nb", 1, CheckitemKind::Query},
                              {"CI2", "Takeoff", "COMPLETE", "", "", 2, CheckitemKind::Link},
                              {"CI3", "STOP UNTIL", "ATC", "", "", 3, CheckitemKind::Pause},
                              {"CI4", "Warm up", "", "", "", 4, CheckitemKind::Break}}));
        // The Author element is marked version 2.0 and is passed over with all it holds, so the
        // field is absent and not empty. The Description beside it carries no version, takes the
        // default and is read.
        QVERIFY(!result->author.Author);
        QVERIFY(!result->author.eMail);
        // A stored CR LF reference reads back as CR LF, a literal line break as LF.
        QCOMPARE(result->author.Description,
                 std::optional<QString>(QStringLiteral("Line 1\r\nLine 2\nLine 3")));
    }

    // Without a document type the reader applies the children as they come: a later one overrides.
    void version13WithoutDocumentType()
    {
        // Without a document type no defaults are filled in, so every element here carries its
        // version itself. Leaving one out is a failure, as the rows marked "unvalidated" in
        // loadFailures show.
        Folder folder;
        const QString path = folder.write(R"(<Aircraft name="A" version="1.3">
<Checklist name="L" version="1.3">
<CheckItem version="1.3"><Link>Other</Link><Response>Override</Response><Break>B</Break><Query>Q</Query></CheckItem>
<CheckItem version="1.3"><Pause>P</Pause><Challenge>C</Challenge><Notes>n1</Notes><Notes>n2</Notes></CheckItem>
<CheckItem version="1.3"/>
</Checklist>
<Prologue version="1.3"><Author version="1.3"><e-mail>x@y</e-mail></Author></Prologue>
</Aircraft>)");
        const ReadResult result = readChecklistFile(path);
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        // In the first item the Query comes last and sets kind and challenge, and the response
        // "Override" is gone because Break and Query follow it. In the second, Pause sets the kind
        // and the response "P"; the later Challenge replaces "STOP UNTIL" but leaves the kind
        // alone, and of two Notes the last stays. An item without children still counts.
        QCOMPARE(itemsOf(result->document->Item(1)),
                 QList<Item>({{"CI0", "Q", "", "", "", 0, CheckitemKind::Query},
                              {"CI1", "C", "P", "", "n2", 1, CheckitemKind::Pause},
                              cr(2, "", "")}));
        QVERIFY(!result->author.Author);
        QCOMPARE(result->author.eMail, std::optional<QString>(QStringLiteral("x@y")));
    }

    // Internal entities are ordinary XML: their text and elements read as if written in place.
    void internalEntitiesExpand()
    {
        Folder folder;
        const QString path = folder.write(R"(<?xml version="1.0"?>
<!DOCTYPE Aircraft SYSTEM "Checklist13.dtd" [
<!ENTITY plane "Cessna &amp; Co">
<!ENTITY item "<CheckItem><Challenge>Flaps</Challenge><Response>&plane;</Response></CheckItem>">
]>
<Aircraft name="&plane;"><Checklist name="A">&item;&item;</Checklist></Aircraft>)");
        const ReadResult result = readChecklistFile(path);
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        QCOMPARE(result->document->aircraft, QStringLiteral("Cessna & Co"));
        // Two references to one entity give two separate items, numbered 0 and 1. The response
        // passes through two levels, item and then plane, and the "&amp;" inside plane arrives as
        // a single "&".
        QCOMPARE(itemsOf(result->document->Item(1)),
                 QList<Item>({cr(0, "Flaps", "Cessna & Co"), cr(1, "Flaps", "Cessna & Co")}));
    }

    // A long checklist repeats its responses; each text is held once however often it stands.
    void repeatedResponsesShareOneCopy()
    {
        Folder folder;
        const QString path = folder.write(prolog13 + R"(<Aircraft name="A"><Checklist name="L">
<CheckItem><Challenge>Pump</Challenge><Response>ON</Response></CheckItem>
<CheckItem><Challenge>Lights</Challenge><Response>ON</Response></CheckItem>
<CheckItem><Challenge>Radio</Challenge><Response>OFF</Response></CheckItem>
</Checklist></Aircraft>)");
        const ReadResult result = readChecklistFile(path);
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        const Checkitems& items = *result->document->Item(1).items;
        QCOMPARE(itemsOf(result->document->Item(1)),
                 QList<Item>({cr(0, "Pump", "ON"), cr(1, "Lights", "ON"), cr(2, "Radio", "OFF")}));
        // Equal texts would compare equal even as two copies, so the addresses are compared: the
        // same address means both strings share one buffer. constData() is needed because data()
        // on a non-const string would detach it and break the sharing.
        QCOMPARE(items.Item(1).response.constData(), items.Item(2).response.constData());
        // The counterpart: different texts have different buffers, so the check above is not met
        // by just any pair.
        QVERIFY(items.Item(1).challenge.constData() != items.Item(2).challenge.constData());
    }

    // These all load without an error. A root of an unknown version or of another name gives a
    // document with no aircraft name and no checklists; the name "New" is not taken over. A file
    // without any element is different and fails, see loadFailures.
    void rootVersion_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("aircraft");
        QTest::addColumn<int>("checklists");
        QTest::newRow("unknown version gives an empty document")
            << QByteArray(
                   R"(<Aircraft name="New" version="1.4"><Checklist name="A" version="1.4"/></Aircraft>)")
            << "" << 0;
        QTest::newRow("no Aircraft root")
            << QByteArray(R"(<Plane name="X"><CheckList name="A"/></Plane>)") << "" << 0;
        QTest::newRow("empty 1.3 document")
            << QByteArray(prolog13 + R"(<Aircraft name="Bare" version="1.3"/>)") << "Bare" << 0;
    }
    void rootVersion()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, aircraft);
        QFETCH(int, checklists);
        Folder folder;
        const ReadResult result = readChecklistFile(folder.write(contents));
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        QCOMPARE(result->document->aircraft, aircraft);
        QCOMPARE(result->document->Count(), checklists);
    }

    void authorFieldsApply()
    {
        // A fresh AuthorFields holds no field at all, so the first applyTo() has nothing to write
        // and leaves the prologue untouched.
        AuthorFields fields;
        Prologue prologue{"Old", "old@mail", "Old text"};
        fields.applyTo(prologue);
        // No author fields: every field is kept.
        QCOMPARE(QStringList({prologue.Author, prologue.eMail, prologue.Description}),
                 QStringList({"Old", "old@mail", "Old text"}));

        fields.Author = QStringLiteral("New");
        // Assigning even a null QString makes the optional hold a value. That is what separates
        // clearing a field from leaving it alone.
        fields.Description = QString(); // present but empty: overwrites
        fields.applyTo(prologue);
        QCOMPARE(prologue.Author, QStringLiteral("New"));
        QCOMPARE(prologue.eMail, QStringLiteral("old@mail")); // absent from the file: kept
        QCOMPARE(prologue.Description, QString());
    }

    // The members of LoadError are filled in the order reason, line, position. The reason and its
    // place are separated by CR LF, not by a line feed alone.
    void loadErrorMessageText()
    {
        QCOMPARE(loadErrorMessage(LoadError{QStringLiteral("Bad thing"), 12, 7}),
                 QStringLiteral("Bad thing\r\n(Line = 12, Position = 7)"));
    }

    // Each row gives a file, whether Checklist13.dtd stands beside it, and the expected error. The
    // reason is matched in part, since some reasons contain the path of the temporary folder. A
    // position of -1 leaves the column unchecked.
    void loadFailures_data()
    {
        QTest::addColumn<bool>("dtdBeside");
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason"); // a part of the reason
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("position"); // -1: any

        QTest::newRow("definition missing beside the file")
            << false << QByteArray(prolog13 + R"(<Aircraft name="A" version="1.3"/>)")
            << "Checklist13.dtd\" could not be loaded: it does not exist." << 2 << -1;
        // The lines are two of prolog13, Aircraft on 3, Checklist on 4 and the wrong end tag on 5.
        // That end tag is 11 characters long, and position 12 is the one right behind it.
        QTest::newRow("not well-formed")
            << true << QByteArray(prolog13 + "<Aircraft name=\"A\">\n<Checklist name=\"B\">\n</Aircraft>\n")
            << "Opening and ending tag mismatch: Checklist line 4 and Aircraft" << 5 << 12;
        QTest::newRow("invalid against the definition")
            << true
            << QByteArray(prolog13 + "<Aircraft name=\"A\">\n<Checklist name=\"B\"><CheckItem><Challenge>x"
                                     "</Challenge></CheckItem></Checklist>\n</Aircraft>\n")
            << "Element CheckItem content does not follow the DTD" << 4 << -1;
        QTest::newRow("required attribute missing")
            << true << QByteArray(prolog13 + "<Aircraft version=\"1.3\"/>") << "does not carry attribute name"
            << 3 << -1;
        QTest::newRow("broken definition named by the file")
            << true
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Aircraft SYSTEM \"broken.dtd\">\n<Aircraft "
                          "name=\"A\"/>")
            << "broken.dtd, line 2)" << 2 << -1;
        QTest::newRow("external general entity")
            << true
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n"
                          "<!ENTITY secret SYSTEM \"/etc/hostname\">\n]>\n<Aircraft name=\"&secret;\"/>")
            << "The external entity \"secret\" is not allowed" << 3 << -1;
        // The entity is declared but never used, and the declaration alone is enough for the
        // refusal. The reported line is that of the declaration, not of a reference.
        QTest::newRow("external entity, never referenced")
            << true
            << QByteArray("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n"
                          "<!ENTITY pic SYSTEM \"pic.png\" NDATA png>\n]>\n<Aircraft name=\"A\"/>")
            << "The external entity \"pic\" is not allowed" << 2 << -1;
        QTest::newRow("external parameter entity")
            << true
            << QByteArray("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n"
                          "<!ENTITY % more SYSTEM \"more.dtd\">\n%more;\n]>\n<Aircraft name=\"A\"/>")
            << "The external entity \"more\" is not allowed" << 2 << -1;
        QTest::newRow("definition over the network")
            << true
            << QByteArray("<!DOCTYPE Aircraft SYSTEM \"http://127.0.0.1:9/Checklist13.dtd\">\n<Aircraft "
                          "name=\"A\"/>")
            << "\"http://127.0.0.1:9/Checklist13.dtd\" is not a local file" << 1 << -1;
        // This device delivers bytes without end, so the kind of file must be looked at before
        // anything is read from it.
        QTest::newRow("definition is a device")
            << true << QByteArray("<!DOCTYPE Aircraft SYSTEM \"/dev/zero\">\n<Aircraft name=\"A\"/>")
            << "\"/dev/zero\" could not be loaded: it is not a file." << 1 << -1;
        // loadFailures creates this pipe without a writer. Opening it for reading in the usual way
        // would block, and the time check would never be reached.
        QTest::newRow("definition is a pipe")
            << true << QByteArray("<!DOCTYPE Aircraft SYSTEM \"pipe.dtd\">\n<Aircraft name=\"A\"/>")
            << "pipe.dtd\" could not be loaded: it is not a file." << 1 << -1;
        QTest::newRow("entity bomb")
            << true
            << QByteArray("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n"
                          "<!ENTITY a \"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa\">\n"
                          "<!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">\n"
                          "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">\n"
                          "<!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">\n"
                          "<!ENTITY e \"&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;&d;\">\n"
                          "<!ENTITY f \"&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;&e;\">\n"
                          "<!ENTITY g \"&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;&f;\">\n"
                          "]>\n<Aircraft name=\"A\"><Checklist name=\"&g;\"/></Aircraft>")
            << "Entity references expand to far more text than the file holds." << 10 << -1;
        QTest::newRow("entity loop")
            << true
            << QByteArray("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n<!ENTITY a \"x&b;\">\n"
                          "<!ENTITY b \"&c;\">\n<!ENTITY c \"&a;\">\n]>\n<Aircraft name=\"&a;\"/>")
            << "An entity refers to itself." << 6 << -1;
        // libxml2 would expand the loop 40 deep, each level with the thousands of references below.
        QTest::newRow("entity loop among many references")
            << true
            << QByteArray("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n"
                          "<!ENTITY d \"" +
                          repeated("&c;", 16) + "\">\n<!ENTITY e \"" + repeated("&d;", 16) +
                          "\">\n<!ENTITY f \"" + repeated("&e;", 8) + "\">\n<!ENTITY g \"" +
                          repeated("&f;", 15) +
                          "&g;\">\n]>\n<Aircraft name=\"A\"><Checklist name=\"&g;\"/></Aircraft>")
            << "An entity refers to itself." << 7 << -1;
        QTest::newRow("elements nested too deeply")
            << true << QByteArray(prolog13 + "<Aircraft name=\"A\">\n" + repeated("<a>", 300) + "</Aircraft>")
            << "Elements are nested more than 256 deep." << 4 << -1;
        QTest::newRow("content model nested too deeply")
            << true
            << QByteArray("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n<!ELEMENT x " +
                          repeated("(", 200) + "a" + repeated(")", 200) + ">\n]>\n<Aircraft name=\"A\"/>")
            << "A content model of the document type is nested too deeply." << 2 << -1;
        // One byte more than the limit that the reason names. The two rows that follow do the same
        // for an attribute value and, with 50,001 characters against 50000, for a name.
        QTest::newRow("text longer than the parser takes")
            << true
            << QByteArray(prolog13 + "<Aircraft name=\"A\"><Prologue><Description>" +
                          QByteArray(10'000'001, 'x') + "</Description></Prologue></Aircraft>")
            << "A text or attribute value is longer than 10000000 bytes." << 3 << -1;
        QTest::newRow("attribute longer than the parser takes")
            << true << QByteArray(prolog13 + "<Aircraft name=\"" + QByteArray(10'000'001, 'x') + "\"/>")
            << "is longer than 10000000 bytes." << 3 << -1;
        QTest::newRow("name longer than the parser takes")
            << true
            << QByteArray(prolog13 + "<Aircraft name=\"A\"><" + QByteArray(50'001, 'x') + "/></Aircraft>")
            << "A name is longer than 50000 characters." << 3 << -1;
        // Lines that end in a carriage return alone count as lines, wherever a read piece ends.
        QTest::newRow("lone carriage returns")
            << true
            << QByteArray("<?xml version=\"1.0\"?>\r<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\r"
                          "<Aircraft name=\"A\">\r<Checklist name=\"B\">\r</Aircraft>\r")
            << "Opening and ending tag mismatch: Checklist line 4 and Aircraft" << 5 << 12;
        QTest::newRow("lone carriage returns across read pieces")
            << true
            << QByteArray(prolog13 + "<Aircraft name=\"A\">" +
                          repeated("<!-- ab -->\r<!-- abc -->\r\n<!---->\r\r", 3000) + "</Checklist>")
            << "Opening and ending tag mismatch: Aircraft line 3 and Checklist" << 3 + 4 * 3000 << 13;
        // Each reference is cheap for the parser; the text they add up to is not.
        QTest::newRow("one large entity referenced many times")
            << true
            << QByteArray("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n<!ENTITY big \"" +
                          QByteArray(60000, 'x') + "\">\n]>\n<Aircraft name=\"A\"><Prologue><Description>" +
                          repeated("&big;", 400) + "</Description></Prologue></Aircraft>")
            << "Entity references expand to more than 16 MB of text." << 4 << 30;
        // With no document type there is no validator, and the reader itself has to miss the
        // attribute. Its errors name the start tag of the element concerned.
        QTest::newRow("unvalidated: missing checklist name")
            << true
            << QByteArray("<Aircraft name=\"A\" version=\"1.3\">\n<Checklist version=\"1.3\"/>\n</Aircraft>")
            << "Element Checklist does not carry attribute name" << 2 << 1;
        QTest::newRow("unvalidated: missing version of a 1.3 item")
            << true
            << QByteArray("<Aircraft name=\"A\" version=\"1.3\">\n<Checklist name=\"B\" version=\"1.3\">\n"
                          "<CheckItem/>\n</Checklist>\n</Aircraft>")
            << "Element CheckItem does not carry attribute version" << 3 << 1;
        QTest::newRow("unvalidated: unversioned root without name")
            << true << QByteArray("<Aircraft>\n</Aircraft>")
            << "Element Aircraft does not carry attribute name" << 1 << 1;
        // The length is given because the first byte is zero: without it the array would end there
        // and be the same as the empty file below. The expected reason is empty, which every
        // reason contains, so only the line counts here, besides the checks that hold for all
        // rows.
        QTest::newRow("not XML at all") << true << QByteArray("\x00\x01\x02garbage", 10) << "" << 1 << -1;
        QTest::newRow("empty file") << true << QByteArray() << "The file holds no checklist element" << 1
                                    << 1;
    }
    void loadFailures()
    {
        QFETCH(bool, dtdBeside);
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QFETCH(int, line);
        QFETCH(int, position);

        QTemporaryDir dir;
        if (dtdBeside)
            putDtd(dir.path());
        // Written for every row, though only some name them: a definition whose second line lacks
        // a content model, and a pipe. Nothing reads them unless the checklist file asks for them.
        writeBytes(dir.filePath(QStringLiteral("broken.dtd")),
                   "<!ELEMENT Aircraft EMPTY>\n<!ELEMENT oops>\n");
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.dtd"))).constData(), 0600), 0);
        const QString path = dir.filePath(QStringLiteral("list.xml"));
        writeBytes(path, contents);
        // Taken after all files are in place and compared at the end, so a read that creates,
        // changes or removes something in the folder fails the test.
        const auto before = snapshot(dir.path());

        QElapsedTimer timer;
        timer.start();
        const ReadResult result = readChecklistFile(path);
        QVERIFY2(timer.elapsed() < 5000, "a hostile file must be rejected at once");
        QVERIFY(!result.ok());
        QVERIFY2(result.error().reason.contains(reason), qPrintable(result.error().reason));
        // libxml2 ends its messages with a line break. The reason must come without it, because
        // loadErrorMessage adds its own break before the place.
        QVERIFY(!result.error().reason.endsWith(QLatin1Char('\n')));
        QVERIFY(!result.error().reason.isEmpty());
        QCOMPARE(result.error().line, line);
        if (position >= 0)
            QCOMPARE(result.error().position, position);
        QCOMPARE(snapshot(dir.path()), before);
    }

    // Each failure names one place, the start of what is wrong (a start tag's "<", where the
    // text ends), 1-based, and a reason that says what is wrong in full: the streaming
    // validator's "Misplaced X" and "Expecting more child" become libxml2's whole wording,
    // wherever in a large file the element stands.
    void loadErrorWording_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("position");
        const QByteArray open =
            prolog13 + "<Aircraft name=\"A\" version=\"1.3\">\n  <Checklist name=\"B\" version=\"1.3\">\n";
        const QByteArray close = "  </Checklist>\n</Aircraft>\n";
        // Far more than the reader's parser reads ahead, so that the streaming validator speaks first.
        const QByteArray items = repeated(
            "    <CheckItem version=\"1.3\"><Challenge>c</Challenge><Response>r</Response></CheckItem>\n",
            3000);
        const int after = 5 + 3000; // the line after the items
        // The complete content model of CheckItem in libxml2's notation. These rows compare the
        // whole reason, so a change of that model in Checklist13.dtd has to be repeated here.
        const QString itemModel = QStringLiteral(
            "Element CheckItem content does not follow the DTD, expecting (((Challenge , Response) | Link | "
            "Pause | (Query , Response) | Break) , SoundFile? , Notes?), got ");
        QTest::newRow("misplaced child, far into the file")
            << QByteArray(
                   open + items +
                   "    <CheckItem version=\"1.3\"><Challenge>x</Challenge><Response>y</Response><Notes>n"
                   "</Notes><SoundFile>s</SoundFile></CheckItem>\n" +
                   close)
            << itemModel + "(Challenge Response Notes SoundFile)" << after << 5;
        QTest::newRow("a child missing, far into the file")
            << QByteArray(open + items +
                          "    <CheckItem version=\"1.3\"><Challenge>x</Challenge></CheckItem>\n" + close)
            << itemModel + "(Challenge)" << after << 5;
        // Three blanks stand before the tag, hence position 4. The line is the one where the tag
        // begins, not the next one, where it ends and the parser has all of it.
        QTest::newRow("a start tag over two lines")
            << QByteArray(open + items +
                          "   <CheckItem\n      version=\"1.3\"><Response>x</Response></CheckItem>\n" + close)
            << itemModel + "(Response)" << after << 4;
        // Author stands right behind the Prologue tag, which is 10 characters long, so it starts
        // at position 11. The error belongs to Author itself and not to the Prologue around it.
        QTest::newRow("an element inside another the reader passes whole")
            << QByteArray(prolog13 +
                          "<Aircraft name=\"A\" version=\"1.3\">\n<Prologue><Author><e-mail>x</e-mail>"
                          "</Author><Description>d</Description></Prologue>\n</Aircraft>\n")
            << "Element Author content does not follow the DTD, expecting (Name , e-mail?), got (e-mail)" << 4
            << 11;
        // The children are listed up to 30 names, here SoundFile and 29 CheckItem, followed by
        // dots. The child that was out of place is named after the list, since with thousands of
        // children it may lie beyond the cut.
        QTest::newRow("thousands of children are cut short")
            << QByteArray(open + "    <SoundFile>s</SoundFile>\n" + items + close)
            << "Element Checklist content does not follow the DTD, expecting (CheckItem* , SoundFile?), got "
               "(SoundFile" +
                   QString(" CheckItem").repeated(29) + " ...); Misplaced CheckItem"
            << 4 << 3;
        // Told at the element that holds the reference.
        QTest::newRow("an element of an entity's text, far into the file")
            << QByteArray("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n<!ENTITY item "
                          "'<CheckItem><Response>x</Response></CheckItem>'>\n]>\n<Aircraft name=\"A\">\n"
                          " <Checklist name=\"B\">\n" +
                          items + "&item;\n</Checklist>\n</Aircraft>\n")
            << itemModel + "(Response)" << 5 << 2;
        // Position 56 is made up of 4 blanks, 25 characters of the CheckItem tag, 24 of the
        // Challenge and 2 more blanks, 55 in all, before Bogus begins.
        QTest::newRow("undeclared element, far into the file")
            << QByteArray(open + items +
                          "    <CheckItem version=\"1.3\"><Challenge>x</Challenge>  <Bogus/></CheckItem>\n" +
                          close)
            << "No declaration for element Bogus" << after << 56;
        // A tab counts as one position, whatever its width on the screen, so the tag behind it is
        // at 2.
        QTest::newRow("the reader's own refusal, at an indented start tag")
            << QByteArray(
                   "<Aircraft name=\"A\" version=\"1.3\">\n\t<Checklist version=\"1.3\"/>\n</Aircraft>")
            << "Element Checklist does not carry attribute name" << 2 << 2;
        // The text ends inside an element: which one, and where the text ends.
        QTest::newRow("ends after a line break inside an element")
            << QByteArray(open + "    <CheckItem version=\"1.3\"><Challenge>x</Challenge>\n")
            << "Premature end of data in tag CheckItem line 5" << 6 << 1;
        // The last line is 36 characters long, 2 blanks and a tag of 34, so the text ends at
        // position 37.
        QTest::newRow("ends inside an element")
            << QByteArray(prolog13 +
                          "<Aircraft name=\"A\" version=\"1.3\">\n  <Checklist name=\"B\" version=\"1.3\">")
            << "Premature end of data in tag Checklist line 4" << 4 << 37;
        // No element at all.
        const QString none =
            QStringLiteral("The file holds no checklist element; it is not a checklist file.");
        QTest::newRow("only a declaration") << QByteArray("<?xml version=\"1.0\"?>\n") << none << 2 << 1;
        QTest::newRow("only white space") << QByteArray("\n\n  ") << none << 3 << 3;
        QTest::newRow("only a byte order mark") << QByteArray("\xEF\xBB\xBF") << none << 1 << 1;
        QTest::newRow("only a comment") << QByteArray("<!-- list -->\n") << none << 2 << 1;
        QTest::newRow("only a document type")
            << QByteArray("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n") << none << 2 << 1;
        QTest::newRow("plain text") << QByteArray("Flaps - UP\n") << none << 1 << 1;
        // A declaration the content contradicts.
        QTest::newRow("UTF-8 declared UTF-16")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n<Aircraft name=\"A\"/>\n")
            << "The file declares the encoding \"UTF-16\", which does not match its content: that is in an "
               "encoding that keeps ASCII, as UTF-8 does."
            << 1 << 39;
        // The declaration is 38 characters long, and position 39 is right behind it. Positions
        // count characters and not the two bytes that each takes here, and the byte order mark is
        // left out. The row below follows the same count, with 41 characters and position 42.
        QTest::newRow("UTF-16 declared UTF-8")
            << QByteArray("\xFF\xFE" +
                          utf16le("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Aircraft name=\"A\"/>\n"))
            << "The file declares the encoding \"UTF-8\", which does not match its content: that is in "
               "UTF-16, "
               "little-endian."
            << 1 << 39;
        QTest::newRow("UTF-16 little-endian declared big-endian")
            << QByteArray("\xFF\xFE" +
                          utf16le("<?xml version=\"1.0\" encoding=\"UTF-16BE\"?>\n<Aircraft name=\"A\"/>\n"))
            << "The file declares the encoding \"UTF-16BE\", which does not match its content: that is in "
               "UTF-16, little-endian."
            << 1 << 42;
    }
    void loadErrorWording()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QFETCH(int, line);
        QFETCH(int, position);
        Folder folder;
        const ReadResult result = readChecklistFile(folder.write(contents));
        QVERIFY(!result.ok());
        // Unlike loadFailures, this compares the whole reason and always the position, so any
        // change of wording in the reader shows up here.
        QCOMPARE(result.error().reason, reason);
        QCOMPARE(result.error().line, line);
        QCOMPARE(result.error().position, position);
    }

    // Only the first error is told, and only its reason and place are worked out: libxml2
    // reports every further one too, and a place beyond line 65535 is found by reading the file
    // again.
    void manyErrorsAreWorkedOutOnce()
    {
        const QByteArray good =
            "<CheckItem version=\"1.3\"><Challenge>c</Challenge><Response>r</Response></CheckItem>\n";
        const QByteArray bad =
            "<CheckItem version=\"1.3\"><Bogus/><Challenge>c</Challenge><Response>r</Response>"
            "</CheckItem>\n";
        Folder folder;
        const QString path = folder.write(
            prolog13 + "<Aircraft name=\"A\" version=\"1.3\">\n<Checklist name=\"B\" version=\"1.3\">\n" +
            repeated(good, 30000) + "</Checklist>\n<Checklist name=\"C\" version=\"1.3\">\n" +
            repeated(good, 30000) + "</Checklist>\n<Checklist name=\"D\" version=\"1.3\">\n" +
            repeated(good, 10000) + repeated(bad, 3000) + "</Checklist>\n</Aircraft>\n");
        QElapsedTimer timer;
        timer.start();
        const ReadResult result = readChecklistFile(path);
        // Taken once, straight after the read, so the checks in between do not count and the
        // message shows the same number that was tested.
        const qint64 elapsed = timer.elapsed();
        QVERIFY(!result.ok());
        QCOMPARE(result.error().reason, QStringLiteral("No declaration for element Bogus"));
        QCOMPARE(result.error().line, 70009);
        QCOMPARE(result.error().position, 26);
        QVERIFY2(elapsed < 3000, qPrintable(QStringLiteral("%1 ms").arg(elapsed)));
    }

    // Inputs on which libxml2 2.9 spends time out of all proportion to their size are refused
    // before it gets there, with the place of what was too much.
    void craftedFilesAreRefused_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("reason"); // a part of the reason
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("position"); // -1: any
        // Puts out count copies of the form, each with a blank before it and every "%" replaced by
        // the running number: two copies of a%="" give a0="" and a1="". The rows also use it for
        // declarations, where one form may hold several and they all get the same number.
        const auto attributes = [](const char* form, int count) {
            QByteArray list;
            for (int i = 0; i < count; ++i)
                list += ' ' + QByteArray(form).replace("%", QByteArray::number(i));
            return list;
        };
        const QByteArray subset = "<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n";
        // The name and 255 more make 256, the highest count allowed. The file still fails, but
        // with the validator's complaint about a0, which shows that the guard let it pass.
        QTest::newRow("256 attributes reach the parser")
            << QByteArray(prolog13 + "<Aircraft name=\"A\"" + attributes("a%=\"\"", 255) + "/>")
            << "No declaration for attribute a0 of element Aircraft" << 3 << -1;
        QTest::newRow("257 attributes")
            << QByteArray(prolog13 + "<Aircraft name=\"A\"" + attributes("a%=\"\"", 256) + "/>")
            << "The element carries more than 256 attributes." << 3 << 1;
        QTest::newRow("60000 attributes")
            << QByteArray(prolog13 + "\n  <Aircraft name=\"A\"" + attributes("a%=''", 60000) + "/>")
            << "The element carries more than 256 attributes." << 4 << 3;
        // The tag has 302 attributes in all, yet the parser's own error about the "<" in a value
        // is the one reported: that "<" comes after only 102 of them, so the limit of 256 has not
        // been reached there.
        QTest::newRow("a \"<\" among 300 attributes")
            << QByteArray(prolog13 + "<Aircraft name=\"A\"" + attributes("a%=\"\"", 100) + " b='<'" +
                          attributes("c%=\"\"", 200) + "/>")
            << "Unescaped '<' not allowed in attributes values" << 3 << -1;
        // Namespace declarations count towards the limit like other attributes.
        QTest::newRow("60000 namespace declarations")
            << QByteArray(prolog13 + "<Aircraft name=\"A\"" + attributes("xmlns:a%=\"u\"", 60000) + "/>")
            << "The element carries more than 256 attributes." << 3 << 1;
        QTest::newRow("attributes in an entity")
            << QByteArray(subset + "<!ENTITY e '<Checklist name=\"x\"" + attributes("a%=\"\"", 300) +
                          "/>'>\n]>\n<Aircraft name=\"A\">&e;</Aircraft>")
            << "The entity \"e\" holds an element with more than 256 attributes." << 2 << -1;
        // Defaults would be added to every Checklist without appearing in its tag, so the
        // declarations are counted themselves. No Checklist occurs in this file, and it is still
        // refused.
        QTest::newRow("attributes declared with defaults")
            << QByteArray(subset + "<!ATTLIST Checklist" + attributes("a% CDATA 'v'", 300) +
                          ">\n]>\n<Aircraft name=\"A\"/>")
            << "The document type declares more than 256 attributes for element \"Checklist\"." << 2 << -1;
        QByteArray entities;
        for (int i = 0; i < 4097; ++i)
            entities += "<!ENTITY e" + QByteArray::number(i) + " ''>\n";
        QTest::newRow("4097 entities")
            << QByteArray(subset + entities + "]>\n<Aircraft name=\"A\"/>")
            << "The document type holds more than 4096 declarations." << 4098 << -1;
        // A subset far larger than the parser's lookup limit is still counted as it is read.
        QTest::newRow("400000 element declarations")
            << QByteArray(subset + attributes("<!ELEMENT x% EMPTY>\n", 400000) + "]>\n<Aircraft name=\"A\"/>")
            << "The document type holds more than 4096 declarations." << 4098 << -1;
        // The limit holds for all kinds together: 1366 rounds of an element, an attribute list and
        // a notation make 4098 declarations, one to a line, although no kind alone comes near
        // 4096.
        QTest::newRow("declarations of every kind")
            << QByteArray(
                   subset +
                   attributes(
                       "<!ELEMENT x% EMPTY>\n<!ATTLIST x% a CDATA #IMPLIED>\n<!NOTATION n% SYSTEM 'x'>\n",
                       1366) +
                   "]>\n<Aircraft name=\"A\"/>")
            << "The document type holds more than 4096 declarations." << 4098 << -1;
        QTest::newRow("content model of 65 parts")
            << QByteArray(subset + "<!ELEMENT x (" + repeated("(a|b)?,", 32) +
                          "c)>\n]>\n<Aircraft name=\"A\"/>")
            << "The content model of element \"x\" has more than 64 parts." << 2 << -1;
        QTest::newRow("content models of 1025 parts in all")
            << QByteArray(subset + attributes("<!ELEMENT x% (a,b,c,d,e,f,g,h)>\n", 129) +
                          "]>\n<Aircraft name=\"A\"/>")
            << "The content models of the document type have more than 1024 parts in all." << 70
            << -1; // 15 parts each
        // The same kind of tag as above, encoded in two bytes a character. The expected place is
        // the same as in single-byte text, so the count has to work on characters and not on raw
        // bytes.
        const QByteArray utf16 =
            "\xFF\xFE" +
            utf16le(QString::fromUtf8(prolog13 + "<Aircraft name=\"A\"" + attributes("a%=\"\"", 300) + "/>"));
        QTest::newRow("attributes in UTF-16")
            << utf16 << "The element carries more than 256 attributes." << 3 << 1;
        QTest::newRow("a declared encoding that the first bytes contradict")
            << QByteArray("<?xml version=\"1.0\" encoding=\"UTF-16LE\"?>\n<Aircraft name=\"A\"/>")
            << "which does not match its content" << 1 << -1;
        QTest::newRow("EBCDIC") << QByteArray("\x4C\x6F\xA7\x94\x40\xA5", 6)
                                << "a character encoding that checklist files cannot be read in" << 1 << 1;
    }
    void craftedFilesAreRefused()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, reason);
        QFETCH(int, line);
        QFETCH(int, position);
        Folder folder;
        const ReadResult result = readChecklistFile(folder.write(contents));
        QVERIFY(!result.ok());
        QVERIFY2(result.error().reason.contains(reason), qPrintable(result.error().reason.left(300)));
        QCOMPARE(result.error().line, line);
        if (position >= 0)
            QCOMPARE(result.error().position, position);
    }

    // What only looks like too many attributes to a careless scan: "=" in values, texts,
    // comments, CDATA sections, processing instructions and the document type's literals.
    void markupLookalikesLoad_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("aircraft");
        // 300 equals signs, more than the 256 attributes allowed. If any of the places below were
        // scanned as a tag, the count would go over the limit and the file would be refused.
        const QByteArray many = repeated("a=", 300);
        QTest::newRow("in places of every kind")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n"
                          "<!ENTITY t \"x " +
                          many + ">\">\n<!-- <" + many + "> -->\n<?pi <" + many +
                          ">?>\n]>\n"
                          "<Aircraft name=\"x'" +
                          many +
                          "\">\n"
                          "<!-- <x " +
                          many + "> --><?pi <x " + many +
                          "?>"
                          "<Prologue><Description><![CDATA[<x " +
                          many + ">]]>&lt;x " + many + "&gt;</Description></Prologue></Aircraft>")
            << QString::fromLatin1("x'" + many);
        // Neither a mark nor an encoding in the declaration says that this is UTF-16. It has to be
        // recognised from the first bytes, where "<" is followed by a zero byte.
        QTest::newRow("UTF-16 without a byte order mark")
            << utf16le(QString::fromUtf8(prolog13 + "<Aircraft name=\"Prüfung\"/>")) << "Prüfung";
        // The bytes E9 and 80 are not valid UTF-8 where they stand, so the name comes out right
        // only when the declared encoding is used for decoding.
        QTest::newRow("Windows-1252 declared")
            << QByteArray("<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n"
                          "<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n<Aircraft name=\"Caf\xe9 \x80\"/>")
            << QString::fromUtf8("Café €");
    }
    void markupLookalikesLoad()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, aircraft);
        Folder folder;
        const ReadResult result = readChecklistFile(folder.write(contents));
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        QCOMPARE(result->document->aircraft, aircraft);
    }

    // Text that entity references produce counts once towards the budget, however deep it was
    // produced: 9 MB of it loads, and so does 12 MB through elements and attributes of another
    // entity.
    void entityTextCountsOnce_data()
    {
        QTest::addColumn<QByteArray>("declarations");
        QTest::addColumn<QByteArray>("content"); // of Aircraft
        // Also selects what is checked: -1 expects the refusal, 0 a Description of full length,
        // and a higher number that many checklists with their sounds.
        QTest::addColumn<int>("checklists");     // -1: refused
        QTest::addColumn<QString>("reason");     // of the refusal
        const QByteArray big = "<!ENTITY big \"" + QByteArray(60000, 'x') + "\">\n";
        const QString budget = QStringLiteral("Entity references expand to more than 16 MB of text.");
        const QString tooLong = QStringLiteral("A text is longer than a checklist file can hold.");
        // 150 references of 60,000 characters make 9,000,000, the size that the test expects of
        // the Description.
        QTest::newRow("9 MB in text")
            << big << "<Prologue><Description>" + repeated("&big;", 150) + "</Description></Prologue>" << 0
            << QString();
        // 290 * 60,000 = 17,400,000 characters, beyond the budget for the whole file.
        QTest::newRow("17 MB in text")
            << big << "<Prologue><Description>" + repeated("&big;", 290) + "</Description></Prologue>" << -1
            << budget;
        // Each within the budget, but more than one text of a checklist file holds: it could not be saved.
        QTest::newRow("10.02 MB in one text")
            << big << "<Prologue><Description>" + repeated("&big;", 167) + "</Description></Prologue>" << -1
            << tooLong;
        // The name has only 2,000,000 characters as it is read. Written as &quot;, each quote
        // takes six bytes, 12,000,000 in all, so the limit has to be applied to the escaped
        // length.
        QTest::newRow("a name whose quotes the writer must escape")
            << QByteArray() << "<Checklist name='" + QByteArray(2'000'000, '"') + "'/>" << -1 << tooLong;
        // Each list holds 120,000 characters in its name and as many in its SoundFile, and 50 of
        // them make 12,000,000. Counting the text once for big and once more for list would give
        // 24,000,000 and refuse a file that must load.
        QTest::newRow("12 MB through another entity's elements")
            << QByteArray(big + "<!ENTITY list '<Checklist "
                                "name=\"&big;&big;\"><SoundFile>&big;&big;</SoundFile></Checklist>'>\n")
            << repeated("&list;", 50) << 50 << QString();
    }
    void entityTextCountsOnce()
    {
        QFETCH(QByteArray, declarations);
        QFETCH(QByteArray, content);
        QFETCH(int, checklists);
        QFETCH(QString, reason);
        Folder folder;
        const ReadResult result = readChecklistFile(
            folder.write("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n" + declarations +
                         "]>\n<Aircraft name=\"A\">" + content + "</Aircraft>"));
        if (checklists < 0) {
            QVERIFY(!result.ok());
            QCOMPARE(result.error().reason, reason);
            return;
        }
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        QCOMPARE(result->document->Count(), checklists);
        // Looks at the last checklist, since Item() counts from 1. Its sound is two references of
        // 60,000 characters, so a text cut short or lost late in the file is noticed.
        if (checklists)
            QCOMPARE(result->document->Item(checklists).sound.size(), 120000);
        else
            QCOMPARE(result->author.Description.value_or(QString()).size(), 9'000'000);
    }

    // A leading U+FEFF is a character of the text like any other, in names and texts alike.
    void leadingByteOrderMarkIsKept()
    {
        // Kept as a separate string and joined with +. Written into one literal, a letter such as
        // the "A" that follows would be taken as a further digit of the last hexadecimal escape.
        const QByteArray bom = "\xEF\xBB\xBF";
        Folder folder;
        const ReadResult result = readChecklistFile(folder.write(
            prolog13 + "<Aircraft name=\"" + bom + "A\" version=\"1.3\"><Checklist name=\"" + bom + bom +
            "L\" version=\"1.3\"><CheckItem version=\"1.3\"><Challenge>" + bom + "C</Challenge><Response>" +
            bom + "</Response><Notes>&#xFEFF;&lt;n</Notes></CheckItem><SoundFile>" + bom +
            "s</SoundFile></Checklist></Aircraft>"));
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        const QString mark(QChar(0xFEFF));
        QCOMPARE(result->document->aircraft, mark + "A");
        QCOMPARE(result->document->Item(1).key, mark + mark + "L");
        QCOMPARE(result->document->Item(1).sound, mark + "s");
        // Challenge and response hold the character as raw bytes, while the Notes have it as a
        // numeric reference followed by an escaped "<". Both ways must give the same character.
        QCOMPARE(itemsOf(result->document->Item(1)),
                 QList<Item>({cr(0, mark + "C", mark, QString(), mark + "<n")}));
    }

    void failuresPrintNothing()
    {
        Folder folder;
        const QString invalid = folder.write(prolog13 + "<Aircraft/>", QStringLiteral("invalid.xml"));
        const QString broken = folder.write(prolog13 + "<Aircraft name='a'>", QStringLiteral("broken.xml"));
        // libxml2 reports a failed encoding conversion on its global channel, not the parse's.
        const QString undecodable =
            folder.write("<?xml version=\"1.0\" encoding=\"SHIFT_JIS\"?>\n<Aircraft name=\"\xff\xfe\x81\"/>",
                         QStringLiteral("undecodable.xml"));
        // A folder without a definition, so that this read fails on the missing Checklist13.dtd.
        QTemporaryDir noDtd;
        const QString missing = noDtd.filePath(QStringLiteral("missing.xml"));
        writeBytes(missing, prolog13 + "<Aircraft name='a'/>");

        // Started only after all files are written, so that nothing but the four reads falls into
        // the capture.
        StderrCapture capture;
        // The result is kept and checked after finish(), because a failing QVERIFY here would
        // leave the function with standard error still redirected. The chain stops at the first
        // file that loads, and allFailed is then false.
        const bool allFailed = !readChecklistFile(invalid).ok() && !readChecklistFile(broken).ok() &&
                               !readChecklistFile(missing).ok() && !readChecklistFile(undecodable).ok();
        const QByteArray printed = capture.finish();
        QVERIFY(allFailed);
        QCOMPARE(printed, QByteArray());
    }

    void unreadablePaths_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << "missing.xml"
                                      << "missing.xml\" could not be loaded: it does not exist.";
        QTest::newRow("a folder") << "folder.xml"
                                  << "folder.xml\" could not be loaded: it is not a file.";
        QTest::newRow("a pipe") << "pipe.xml"
                                << "pipe.xml\" could not be loaded: it is not a file.";
        QTest::newRow("too large") << "huge.xml"
                                   << "huge.xml\" could not be loaded: it is larger than 64 MB.";
    }
    void unreadablePaths()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        // Folder, pipe and large file are created for every row; only missing.xml is not, which is
        // what its row needs.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.xml")));
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("pipe.xml"))).constData(), 0600), 0);
        QFile huge(dir.filePath(QStringLiteral("huge.xml")));
        // One byte more than 64 MB. Setting the size without writing leaves a sparse file on most
        // file systems, so the row costs hardly any disk space.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(64 * 1024 * 1024 + 1)); // sparse
        huge.close();
        const ReadResult result = readChecklistFile(dir.filePath(name));
        QVERIFY(!result.ok());
        QVERIFY2(result.error().reason.contains(reason), qPrintable(result.error().reason));
        // Nothing of the file was read, so there is no place to name. Line and position 0 tell
        // this apart from errors in the text, which count from 1.
        QCOMPARE(result.error().line, 0);
        QCOMPARE(result.error().position, 0);
    }

    // zorder is 16-bit: one element more than it can number is a clear failure, not a wrap.
    void countLimits_data()
    {
        QTest::addColumn<bool>("items");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("reason"); // empty: loads
        QTest::newRow("32767 checklists") << false << 32767 << "";
        QTest::newRow("32768 checklists") << false << 32768 << "The file holds more than 32767 checklists.";
        QTest::newRow("32767 items") << true << 32767 << "";
        QTest::newRow("32768 items") << true << 32768
                                     << "Checklist \"Long\" holds more than 32767 check items.";
    }
    void countLimits()
    {
        QFETCH(bool, items);
        QFETCH(int, count);
        QFETCH(QString, reason);
        // Every repeated element ends its own line. The line of the element that is one too many
        // can therefore be worked out from the count alone.
        const QByteArray body =
            items ? "<Checklist name=\"Long\">\n" +
                        repeated("<CheckItem><Challenge/><Response/></CheckItem>\n", count) + "</Checklist>\n"
                  : repeated("<Checklist name=\"c\"/>\n", count);
        Folder folder;
        const ReadResult result =
            readChecklistFile(folder.write(prolog13 + "<Aircraft name=\"A\">\n" + body + "</Aircraft>\n"));
        if (reason.isEmpty()) {
            QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
            const Checklist& last = items ? result->document->Item(1) : result->document->Item(count);
            // The numbering starts at 0, so the last of 32767 elements has the zorder 32766.
            QCOMPARE(items ? last.items->Item(count).zorder : last.zorder, 32766);
        } else {
            QVERIFY(!result.ok());
            QCOMPARE(result.error().reason, reason);
            QCOMPARE(result.error().line, 4 + 32767 + (items ? 1 : 0)); // the element one too many
        }
    }

    // The document is built while the file is read in pieces: entity references among the
    // elements keep their place, at the root and inside a checklist.
    void entityReferencesKeepTheirPlace()
    {
        Folder folder;
        const QString path = folder.write(R"(<?xml version="1.0"?>
<!DOCTYPE Aircraft SYSTEM "Checklist13.dtd" [
<!ENTITY two "<CheckItem><Challenge>2</Challenge><Response>b</Response></CheckItem>">
<!ENTITY middle '<Checklist name="M">&two;</Checklist>'>
]>
<Aircraft name="A"><Checklist name="F"><CheckItem><Challenge>1</Challenge><Response>a</Response></CheckItem>&two;<CheckItem><Challenge>3</Challenge><Response>c</Response></CheckItem><SoundFile>s</SoundFile></Checklist>&middle;<Checklist name="L"/>&middle;</Aircraft>)");
        const ReadResult result = readChecklistFile(path);
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        // The entity middle is referenced twice and gives two checklists, one on each side of "L".
        // Both keep their place and the shared name "M". A reader that collected the direct
        // children first and the entity text later would give another order.
        QCOMPARE(namesInCollectionOrder(*result->document), QStringList({"F", "M", "L", "M"}));
        QCOMPARE(itemsOf(result->document->Item(1)),
                 QList<Item>({cr(0, "1", "a"), cr(1, "2", "b"), cr(2, "3", "c")}));
        QCOMPARE(result->document->Item(1).sound, QStringLiteral("s"));
        QCOMPARE(itemsOf(result->document->Item(2)), QList<Item>({cr(0, "2", "b")}));
        QCOMPARE(result->document->Item(4).zorder, 3);
    }

    // Texts far longer than one read piece, and many-byte characters wherever a piece ends.
    void textsAcrossReadPieces()
    {
        // Ten characters but 13 bytes a round, because two of them take two and three bytes in
        // UTF-8. 3000 rounds make one text of 39,000 bytes.
        const QString challenge = QString(QStringLiteral("Prüfung ✈ ")).repeated(3000);
        const QString notes = QString(QStringLiteral("x\r\ny")).repeated(20000);
        QByteArray items;
        // Challenges of 1 to 37 characters shift the many-byte characters against the piece ends
        // from item to item. The characters used are all single QChars, so left() cannot cut one
        // in half.
        for (int i = 0; i < 2000; ++i)
            items += "<CheckItem><Challenge>" + challenge.left(i % 37 + 1).toUtf8() +
                     "</Challenge><Response>&lt;" + QByteArray::number(i) + "&gt;</Response></CheckItem>";
        Folder folder;
        // Each CR is written as a reference, since an XML parser turns a literal CR LF into a
        // plain LF. Without that the notes would come back shorter than the text they are compared
        // with.
        const QString path = folder.write(
            prolog13 + "<Aircraft name=\"A\"><Checklist name=\"L\"><CheckItem><Challenge>" +
            challenge.toUtf8() + "</Challenge><Response/><Notes>" + notes.toUtf8().replace("\r", "&#13;") +
            "</Notes></CheckItem>" + items + "</Checklist></Aircraft>");
        const ReadResult result = readChecklistFile(path);
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        const Checkitems& read = *result->document->Item(1).items;
        // The one long item comes first, followed by the 2000 short ones, so the short item i is
        // Item(i + 2).
        QCOMPARE(read.Count(), 2001);
        QCOMPARE(read.Item(1).challenge, challenge);
        QCOMPARE(read.Item(1).notes, notes);
        for (int i = 0; i < 2000; ++i) {
            QCOMPARE(read.Item(i + 2).challenge, challenge.left(i % 37 + 1));
            QCOMPARE(read.Item(i + 2).response, QStringLiteral("<%1>").arg(i));
        }
    }

    // The quick guard over a whole file refuses what the guard that follows the markup
    // refuses, at the same place, and leaves the same bytes: over random files of markup, line
    // ends of every kind, many-byte characters and tags with many attributes. (A "<" inside a
    // value cuts the count short: the parser refuses the file there, see craftedFilesAreRefused.)
    void quickGuardAgreesWithTheFullOne()
    {
        const char* parts[] = {"<a>",
                               "</a>",
                               "<b x='1' y=\"2\">",
                               "\n",
                               "\r",
                               "\r\n",
                               "text ",
                               "é✈",
                               "<!-- c\n= -->",
                               "<![CDATA[ <x> = ]]>",
                               "<?pi x=?>",
                               "<c/>",
                               "='q'",
                               "\"",
                               "'",
                               ">",
                               "<",
                               "<d\ne='\r'\n>",
                               "<!DOCTYPE a [<!ENTITY e 'v>'>]>"};
        // The fixed seed gives the same sequence in every run, so the file number printed on a
        // failure leads back to the same text.
        std::mt19937 random(13);
        for (int n = 0; n < 3000; ++n) {
            // Every third file starts without a declaration. The line below gives every seventh
            // one a declaration of an encoding: files whose number divides by 21 begin with it,
            // the others have it as a second declaration.
            QByteArray text = n % 3 ? "<?xml version=\"1.0\"?>\n" : "";
            const int length = int(random() % 600);
            if (n % 7 == 0)
                text += "<?xml version=\"1.0\" encoding=\"EBCDIC-US\"?>";
            for (int i = 0; i < length; ++i)
                text += parts[random() % std::size(parts)];
            // About one file in four ends in an open tag with 250 to 261 attributes, on both sides
            // of the limit of 256. The tag is not closed, so the end of the input comes into play
            // as well.
            if (random() % 4 == 0) {
                text += "<z";
                for (int i = 0, count = 250 + int(random() % 12); i < count; ++i)
                    text += " a=\"\"";
            }
            // Each guard gets its own copy because both are handed bytes that they may change. The
            // two are compared afterwards, since they must agree on the bytes they leave as well
            // as on the refusal.
            QByteArray quick = text;
            QByteArray followed = text;
            const std::optional<LoadError> byQuick = libxml::InputGuard::guardWhole(quick);
            libxml::InputGuard full;
            full.feed(followed.data(), int(followed.size()));
            const std::optional<LoadError>& byFull = full.refusal();
            QVERIFY2(quick == followed, qPrintable(QString::number(n)));
            // Has to come before the details: once both are known to be refusals or both not,
            // testing byQuick alone makes it valid to look into byFull.
            QCOMPARE(byQuick.has_value(), byFull.has_value());
            if (byQuick) {
                QCOMPARE(byQuick->reason, byFull->reason);
                QCOMPARE(byQuick->line, byFull->line);
                QCOMPARE(byQuick->position, byFull->position);
            }
        }
    }

    // The reader hands back the memory of what it has parsed as it goes; every text of a file
    // many times larger than what goes back at once still arrives whole and in its place.
    void largeFilesReadWhole()
    {
        const QString note = QStringLiteral("Prüfung ✈ note ").repeated(8);
        QByteArray items;
        const int count = 30000;
        for (int i = 0; i < count; ++i)
            items += "<CheckItem><Challenge>C " + QByteArray::number(i) + "</Challenge><Response>R " +
                     QByteArray::number(i % 7) + "</Response><Notes>" + note.toUtf8() +
                     QByteArray::number(i) + "</Notes></CheckItem>\n";
        Folder folder;
        const QString path = folder.write(prolog13 + "<Aircraft name=\"A\"><Checklist name=\"L\">\n" + items +
                                          "</Checklist></Aircraft>");
        // Makes sure that the file is large enough for the test to mean something. The notes alone
        // have 144 bytes for each of 30,000 items, 4,320,000 in all, against 4,194,304 here.
        QVERIFY(QFileInfo(path).size() > 4 * 1024 * 1024);
        const ReadResult result = readChecklistFile(path);
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        const Checkitems& read = *result->document->Item(1).items;
        QCOMPARE(read.Count(), count);
        for (int i = 0; i < count; ++i) {
            const Checkitem& item = read.Item(i + 1);
            // Compared by hand with QFAIL, so that the message names the number of the item that
            // differs.
            if (item.challenge != QStringLiteral("C %1").arg(i) ||
                item.response != QStringLiteral("R %1").arg(i % 7) || item.notes != note + QString::number(i))
                QFAIL(qPrintable(QStringLiteral("item %1 reads back as \"%2\"").arg(i).arg(item.challenge)));
        }
    }

    // Errors far into a large file, beyond line 65535, name the element's own line; a parser
    // error later in the file still comes before what the reading steps found earlier.
    void errorsDeepInALargeFile_data()
    {
        QTest::addColumn<QByteArray>("prolog");
        QTest::addColumn<QByteArray>("last"); // the last item, beyond line 70000
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("reason");
        // 0 means the line of the last item itself, 2 the end of the text: after the last item
        // come its line break, the tail and one more line break.
        QTest::addColumn<int>("lineAfterLast"); // the error's line less the last item's
        const QByteArray good =
            "<CheckItem version=\"1.3\"><Challenge>c</Challenge><Response>r</Response></CheckItem>";
        QTest::newRow("invalid against the definition")
            << prolog13 << QByteArray("<CheckItem><Challenge>c</Challenge></CheckItem>")
            << QByteArray("</Checklist></Aircraft>") << "Element CheckItem content does not follow the DTD"
            << 0;
        // The empty second line keeps this prolog as long as prolog13, two lines, so the line
        // numbers do not depend on whether there is a document type.
        QTest::newRow("unvalidated: missing version")
            << QByteArray("<?xml version=\"1.0\"?>\n\n")
            << QByteArray("<CheckItem><Challenge>c</Challenge></CheckItem>")
            << QByteArray("</Checklist></Aircraft>") << "Element CheckItem does not carry attribute version"
            << 0;
        // The item without a version is what the reading steps object to. The tail closes the
        // checklist but not Aircraft, so the parser fails at the end of the text, two lines
        // further down, and that is the error expected.
        QTest::newRow("not well-formed after a reading failure")
            << QByteArray("<?xml version=\"1.0\"?>\n\n") << QByteArray("<CheckItem/>") + good
            << QByteArray("</Checklist>") << "Premature end of data" << 2;
        QTest::newRow("well-formed and valid")
            << prolog13 << good << QByteArray("</Checklist></Aircraft>") << "" << 0;
        // Straight after a checklist already read and freed, with nothing between them.
        QTest::newRow("unvalidated: checklist without name")
            << QByteArray("<?xml version=\"1.0\"?>\n\n")
            << QByteArray("</Checklist><Checklist version=\"1.3\">") << QByteArray("</Checklist></Aircraft>")
            << "Element Checklist does not carry attribute name" << 0;
    }
    void errorsDeepInALargeFile()
    {
        QFETCH(QByteArray, prolog);
        QFETCH(QByteArray, last);
        QFETCH(QByteArray, tail);
        QFETCH(QString, reason);
        QFETCH(int, lineAfterLast);
        const QByteArray good =
            "<CheckItem version=\"1.3\"><Challenge>c</Challenge><Response>r</Response></CheckItem>\n";
        QByteArray before = prolog + "<Aircraft name=\"A\" version=\"1.3\">\n";
        for (const int count : {32000, 32000, 6000})
            before += "<Checklist name=\"L\" version=\"1.3\">\n" + repeated(good, count) + "</Checklist>\n";
        before += "<Checklist name=\"M\" version=\"1.3\">" + good;
        const int lastLine = static_cast<int>(before.count('\n')) + 1;
        QVERIFY(lastLine > 70000);
        Folder folder;
        const ReadResult result = readChecklistFile(folder.write(before + last + "\n" + tail + "\n"));
        if (reason.isEmpty()) {
            QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
            QCOMPARE(result->document->Count(), 4);
            QCOMPARE(result->document->Item(3).itemCount(), 6000);
            return;
        }
        QVERIFY(!result.ok());
        QVERIFY2(result.error().reason.contains(reason), qPrintable(result.error().reason));
        QCOMPARE(result.error().line, lastLine + lineAfterLast);
    }

    // The validator checks ID references once the whole file is read; the attributes it checks
    // must still be there, and a reference to no ID still fails.
    void idReferencesAreChecked_data()
    {
        QTest::addColumn<QByteArray>("reference");
        QTest::addColumn<bool>("loads");
        QTest::newRow("to an earlier item") << QByteArray("first") << true;
        QTest::newRow("to no item") << QByteArray("none") << false;
    }
    void idReferencesAreChecked()
    {
        QFETCH(QByteArray, reference);
        QFETCH(bool, loads);
        const QByteArray item = "<CheckItem><Challenge>c</Challenge><Response>r</Response></CheckItem>";
        Folder folder;
        // The internal subset gives CheckItem an ID and an IDREF attribute. The ID stands in the
        // middle of the first checklist and the reference in the second, so the ID must still be
        // known after the checklist that holds it has been read.
        const QString path = folder.write(
            "<?xml version=\"1.0\"?>\n<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\" [\n"
            "<!ATTLIST CheckItem id ID #IMPLIED ref IDREF #IMPLIED>\n]>\n"
            "<Aircraft name=\"A\"><Checklist name=\"L\">" +
            repeated(item, 50) +
            "<CheckItem id=\"first\"><Challenge>c</Challenge><Response>r</Response></CheckItem>" +
            repeated(item, 50) + "</Checklist><Checklist name=\"M\"><CheckItem ref=\"" + reference +
            "\"><Challenge>c</Challenge><Response>r</Response></CheckItem>" + "</Checklist></Aircraft>");
        const ReadResult result = readChecklistFile(path);
        QCOMPARE(result.ok(), loads);
        if (loads)
            QCOMPARE(result->document->Item(1).itemCount(), 101);
    }

    // Several of these names mean something in a URL. A path turned into one without escaping
    // would be cut at "#" or "?", and "100%20 off" would be decoded to a name with a blank in
    // place of "%20". Both the file and the definition beside it must be found.
    void oddPaths_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::newRow("space") << "with space";
        QTest::newRow("hash") << "a#b";
        QTest::newRow("non-ASCII") << "Prüfliste ✈";
        QTest::newRow("percent") << "100%20 off";
        QTest::newRow("question mark and semicolon") << "what?;x=1";
        QTest::newRow("brackets") << "Saved [2]";
        QTest::newRow("leading hyphen") << "-list";
    }
    void oddPaths()
    {
        QFETCH(QString, folder);
        QTemporaryDir dir;
        // The folder name also serves as file name and as checklist name, so the key read back at
        // the end checks the same characters inside the XML text.
        const QString odd = dir.filePath(folder);
        putDtd(odd);
        // A wrong folder for the definition would fail: there is none one level up.
        const QString path = QDir(odd).filePath(folder + QStringLiteral(".xml"));
        writeBytes(path, prolog13 + "<Aircraft name=\"A\"><Checklist name=\"" + folder.toUtf8() +
                             "\"/></Aircraft>");
        const ReadResult result = readChecklistFile(path);
        QVERIFY2(result.ok(), qPrintable(!result.ok() ? loadErrorMessage(result.error()) : QString()));
        QCOMPARE(result->document->Item(1).key, folder);
    }
};

// Runs the slots under a QCoreApplication, with no need of a display. The .moc file is included
// below because a class with Q_OBJECT that is defined in a .cpp file needs its generated code in
// the same translation unit.
QTEST_GUILESS_MAIN(TestXmlReader)
#include "tst_xmlreader.moc"
