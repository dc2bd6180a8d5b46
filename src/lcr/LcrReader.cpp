/*
 * Turns LCR text, taken line by line from an AnsiLineReader, into a whole Checklists document or a
 * bare run of check items. The parse functions work on one current record, kept in lcrTag and
 * lcrText: readLcrRecord moves it on, and whoever consumes a record must leave the following one
 * current for the loop above. Each record is held against the limits of a checklist file before it
 * is used. A problem at any depth is thrown and becomes a refusal in parse or parseItems, so a
 * half-built document is dropped.
 */
#include "lcr/LcrReader.h"

#include "lcr/AnsiLines.h"
#include "lcr/LcrRecordCheck.h"
#include "model/FixedTexts.h"

#include <QDir>

namespace {

// Thrown by the parser's steps and caught at the top: the read ends at the first problem.
struct ReadFailure
{
    LcrReadError error;
};

// Record tags are cut two characters long, so this cannot be mistaken for the query tag "Q:".
constexpr char16_t endOfFileTag[] = u"Q"; // no record has a one-character tag

QStringView withoutLeadingSpaces(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

// Tags are compared character by character: this runs for every line of the file.
bool isTag(QStringView tag, const char (&expected)[3])
{
    // The size is tested first because the end-of-file tag has no second character to index.
    return tag.size() == 2 && tag[0] == QLatin1Char(expected[0]) && tag[1] == QLatin1Char(expected[1]);
}

// The records that may begin an item. "R:", "S:" and "N:" are missing because readItem consumes
// them inside an item; one met where an item should begin is out of order.
bool isItemTag(QStringView tag)
{
    return isTag(tag, "C:") || isTag(tag, "Z:") || isTag(tag, "P:") || isTag(tag, "Q:") || isTag(tag, "B:");
}

// Good for one read: the line number and the size check run on from record to record and are not
// reset.
class LcrParser
{
public:
    LcrReadResult parse(const QString& path)
    {
        try {
            if (!m_file.open(path, maxLcrFileSize))
                throw ReadFailure{{LcrReadError::Unreadable, m_file.errorString(), 0}};
            // Has to finish before xmlBytes() is asked, since m_check sees the records as they are
            // parsed.
            std::unique_ptr<Checklists> document = parseRecords();
            return LcrFile{std::move(document), m_check.xmlBytes()};
        } catch (const ReadFailure& failure) {
            return Refused{failure.error};
        }
    }

    LcrItemsResult parseItems(QString text)
    {
        try {
            // Counts UTF-16 units. A Windows-1252 byte decodes to one unit, so the limit allows as
            // many characters here as in a file.
            if (text.size() > maxLcrFileSize)
                throw ReadFailure{{LcrReadError::Unreadable,
                                   QStringLiteral("it is larger than %1 MB").arg(maxLcrFileSize >> 20), 0}};
            m_file.setText(std::move(text));
            return parseItemRecords();
        } catch (const ReadFailure& failure) {
            return Refused{failure.error};
        }
    }

private:
    // Item records only, as if a checklist had been started before the first.
    std::unique_ptr<Checkitems> parseItemRecords()
    {
        auto items = std::make_unique<Checkitems>();
        int itemCounter = 0;
        readLcrRecord();
        while (lcrTag != QStringView(endOfFileTag)) {
            if (!isItemTag(lcrTag))
                failExpecting("'C:'");
            // Tested before the item is read, so the counter given to readItem stays below
            // maxElementCount.
            if (itemCounter == maxElementCount)
                fail(QStringLiteral("Too many check items--a checklist can hold at most %1.")
                         .arg(maxElementCount));
            readItem(*items, itemCounter);
            ++itemCounter;
        }
        // Blank text or nothing but comments ends here, whereas parseRecords accepts a file
        // without records as an empty document.
        if (itemCounter == 0)
            fail(QStringLiteral("There is no check item in the text."));
        return items;
    }

    std::unique_ptr<Checklists> parseRecords()
    {
        auto document = std::make_unique<Checklists>();
        // Stands unless an "A:" record replaces it.
        document->aircraft = QString::fromLatin1(unknownAircraft);
        Checklist* checklist = nullptr;
        int itemCounter = 0;
        bool firstRecord = true;

        readLcrRecord();
        while (lcrTag != QStringView(endOfFileTag)) {
            if (isTag(lcrTag, "A:")) {
                // Counts records, not lines: comments and blank lines may come before "A:", but a
                // second "A:" is refused.
                if (!firstRecord)
                    fail(
                        QStringLiteral("Was not expecting 'A:' record type--can only appear as first line of "
                                       "LCR formatted file."));
                document->aircraft = lcrText;
                readLcrRecord();
            } else if (isTag(lcrTag, "L:")) {
                if (document->Count() == maxElementCount)
                    fail(QStringLiteral("Too many checklists--an LCR formatted file can hold at most %1.")
                             .arg(maxElementCount));
                checklist = &document->add(lcrText, QString(), false, false);
                // Zero-based: the first checklist makes Count() 1 and gets zorder 0.
                checklist->zorder = static_cast<qint16>(document->Count() - 1);
                // The item branch dereferences checklist->items.
                checklist->ensureItems();
                itemCounter = 0;
                readLcrRecord();
                // Any tag beginning with X is consumed, but only "X+" sets the separator. The
                // order is fixed: an X record after "S:" is refused by the main loop.
                if (lcrTag.startsWith(QLatin1Char('X'))) {
                    if (isTag(lcrTag, "X+"))
                        checklist->separator = true;
                    readLcrRecord();
                }
                if (isTag(lcrTag, "S:")) {
                    checklist->sound = lcrText;
                    readLcrRecord();
                }
            } else if (isItemTag(lcrTag)) {
                if (!checklist)
                    failExpecting("'L:'");
                if (itemCounter == maxElementCount)
                    fail(QStringLiteral(
                             "Too many check items in checklist '%1'--a checklist can hold at most %2.")
                             .arg(checklist->key, QString::number(maxElementCount)));
                readItem(*checklist->items, itemCounter);
                ++itemCounter;
            } else {
                failExpecting("'L:' or 'C:'");
            }
            firstRecord = false;
        }
        return document;
    }

    // One item from its first record on; leaves the record after the item current.
    void readItem(Checkitems& items, int counter)
    {
        // Each record's text is moved into the item: the next record replaces it anyway, and a
        // copy cost a count up and down on the text, several for every item of the file.
        QString challenge;
        QString response;
        CheckitemKind kind = CheckitemKind::CR;
        if (isTag(lcrTag, "B:")) {
            kind = CheckitemKind::Break;
            challenge = std::move(lcrText);
        } else if (isTag(lcrTag, "Z:")) {
            kind = CheckitemKind::Link;
            challenge = std::move(lcrText);
            response = FixedText::string(FixedText::linkResponse);
        } else if (isTag(lcrTag, "P:")) {
            // Here the record's text is the response and the challenge is the fixed text, the
            // reverse of a link.
            kind = CheckitemKind::Pause;
            response = std::move(lcrText);
            challenge = FixedText::string(FixedText::pauseChallenge);
        } else {
            kind = isTag(lcrTag, "Q:") ? CheckitemKind::Query : CheckitemKind::CR;
            // Must be taken before the next read, which overwrites lcrText with the response.
            challenge = std::move(lcrText);
            readLcrRecord();
            if (!isTag(lcrTag, "R:"))
                failExpecting("'R:'");
            response = std::move(lcrText);
        }
        readLcrRecord();
        QString sound;
        // Sound, then notes, each optional. With "N:" first, the "S:" after it stays current and
        // the caller refuses it as no start of an item.
        if (isTag(lcrTag, "S:")) {
            sound = std::move(lcrText);
            readLcrRecord();
        }
        QString notes;
        if (isTag(lcrTag, "N:")) {
            notes = std::move(lcrText);
            readLcrRecord();
        }
        // Positions count from 1, keys and zorder from 0: the first item goes in at 1 with
        // keyFor(0) and zorder 0.
        items.insert(items.Count() + 1,
                     std::make_unique<Checkitem>(Checkitem{.key = Checkitems::keyFor(counter),
                                                           .challenge = std::move(challenge),
                                                           .response = std::move(response),
                                                           .sound = std::move(sound),
                                                           .notes = std::move(notes),
                                                           .zorder = static_cast<qint16>(counter),
                                                           .kind = kind}));
    }

    // Makes the next record current, past short and comment lines; at the end of the file the
    // tag is "Q".
    void readLcrRecord()
    {
        for (;;) {
            if (!m_file.readLine(m_line)) {
                lcrTag = endOfFileTag;
                lcrText.clear();
                return;
            }
            // Counted before any line is skipped, so that a reported number matches the line in
            // the file.
            ++lcrLineNumber;
            const QStringView record = lcrStripped(m_line);
            if (record.size() < 2 || isTag(record.left(2), "//"))
                continue;
            // "C:   Flaps " gives the tag "C:" and the text "Flaps"; a bare "L:" gives an empty
            // text.
            lcrTag = record.left(2);
            lcrText = withoutLeadingSpaces(record.mid(2)).toString();
            checkSavable();
            return;
        }
    }

    // The document must fit in a checklist file: Save would refuse it, or write a file that
    // does not open.
    void checkSavable()
    {
        const std::optional<LcrRefusal> refused = m_check.add(lcrTag, lcrText);
        if (!refused)
            return;
        // fail() does not return, so no case runs into the next. The default shares the last
        // message, so that no kind of refusal passes as savable.
        switch (refused->kind) {
        case LcrRefusal::Unholdable:
            fail(QStringLiteral("The character %1 cannot be stored in a checklist file.")
                     .arg(unitName(refused->unit)));
        case LcrRefusal::TextTooLarge:
            fail(QStringLiteral("The text takes %1 bytes in a checklist file, which can hold at most %2 in "
                                "one text.")
                     .arg(refused->bytes)
                     .arg(refused->most));
        case LcrRefusal::FileTooLarge:
        default:
            fail(QStringLiteral("The checklists up to here would make a checklist file larger than %1 MB, "
                                "the largest that can be opened.")
                     .arg(maxXmlFileSize >> 20));
        }
    }

    [[noreturn]] void fail(const QString& message)
    {
        // The line is the last one read: for a missing "R:", that of the record found in its
        // place.
        throw ReadFailure{{LcrReadError::Format, message, lcrLineNumber}};
    }
    [[noreturn]] void failExpecting(const char* expected)
    {
        // When the text ends too early, the tag found is shown as 'Q'.
        fail(QStringLiteral("Was expecting ") + QLatin1String(expected) +
             QStringLiteral(" record type, but found '") + lcrTag.toString() + QLatin1Char('\''));
    }

    AnsiLineReader m_file;
    QStringView m_line;
    QStringView lcrTag; // in the file's text
    // An owned copy, unlike the tag, so readItem can move it into the item.
    QString lcrText;
    qint64 lcrLineNumber = 0; // physical lines read, blank and comment lines included
    LcrRecordCheck m_check;
};

} // namespace

// Only the space character is stripped: a tab is part of the line.
QStringView lcrStripped(QStringView line)
{
    // Returns a part of the same text without copying; a line of spaces becomes empty.
    line = withoutLeadingSpaces(line);
    qsizetype n = line.size();
    while (n > 0 && line.at(n - 1) == QLatin1Char(' '))
        --n;
    return line.left(n);
}

LcrReadResult parseLcrFile(const QString& path)
{
    return LcrParser().parse(path);
}

LcrItemsResult parseLcrItems(QString text)
{
    return LcrParser().parseItems(std::move(text));
}

QString lcrErrorText(const LcrReadError& error, const QString& path)
{
    if (error.kind == LcrReadError::Unreadable)
        return QStringLiteral("The file \"%1\" could not be read: %2.")
            .arg(QDir::toNativeSeparators(path), error.message);
    // A format message is already a sentence and gets its line below it, as "(Line = 12)"; the
    // path is not used.
    return error.message + QStringLiteral("\r\n(Line = ") + QString::number(error.line) + QLatin1Char(')');
}
