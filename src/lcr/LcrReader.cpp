#include "lcr/LcrReader.h"

#include "lcr/AnsiLines.h"
#include "xmlfile/ChecklistReader.h"

#include <QDir>

namespace {

// Thrown by the parser's steps and caught at the top: the read ends at the first problem.
struct ReadFailure
{
    LcrReadError error;
};

const QString endOfFileTag = QStringLiteral("Q"); // no record has a one-character tag

QStringView withoutLeadingSpaces(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i) == QLatin1Char(' '))
        ++i;
    return text.mid(i);
}

// Only the space character is stripped: a tab is part of the line.
QStringView stripped(QStringView line)
{
    line = withoutLeadingSpaces(line);
    qsizetype n = line.size();
    while (n > 0 && line.at(n - 1) == QLatin1Char(' '))
        --n;
    return line.left(n);
}

bool isItemTag(const QString& tag)
{
    for (const char* itemTag : {"C:", "Z:", "P:", "Q:", "B:"})
        if (tag == QLatin1String(itemTag))
            return true;
    return false;
}

class LcrParser
{
public:
    LcrReadResult parse(const QString& path)
    {
        try {
            if (!m_file.open(path, maxLcrFileSize))
                throw ReadFailure{{LcrReadError::Unreadable, m_file.errorString(), 0}};
            return LcrReadResult{parseRecords(), std::nullopt};
        } catch (const ReadFailure& failure) {
            return LcrReadResult{nullptr, failure.error};
        }
    }

private:
    std::unique_ptr<Checklists> parseRecords()
    {
        auto document = std::make_unique<Checklists>();
        document->aircraft = QString::fromLatin1(unknownAircraft);
        Checklist* checklist = nullptr;
        int itemCounter = 0;
        bool firstRecord = true;

        readLcrRecord();
        while (lcrTag != endOfFileTag) {
            if (lcrTag == QLatin1String("A:")) {
                if (!firstRecord)
                    fail(QStringLiteral("Was not expecting 'A:' record type--can only appear as first line of "
                                        "LCR formatted file."));
                document->aircraft = lcrText;
                readLcrRecord();
            } else if (lcrTag == QLatin1String("L:")) {
                if (document->Count() == maxElementCount)
                    fail(QStringLiteral("Too many checklists--an LCR formatted file can hold at most %1.")
                             .arg(maxElementCount));
                checklist = &document->add(lcrText, QString(), false, false);
                checklist->zorder = static_cast<qint16>(document->Count() - 1);
                checklist->ensureItems();
                itemCounter = 0;
                readLcrRecord();
                if (lcrTag.startsWith(QLatin1Char('X'))) {
                    if (lcrTag == QLatin1String("X+"))
                        checklist->separator = true;
                    readLcrRecord();
                }
                if (lcrTag == QLatin1String("S:")) {
                    checklist->sound = lcrText;
                    readLcrRecord();
                }
            } else if (isItemTag(lcrTag)) {
                if (!checklist)
                    fail(QStringLiteral("Was expecting 'L:' record type, but found '") + lcrTag +
                         QLatin1Char('\''));
                if (itemCounter == maxElementCount)
                    fail(QStringLiteral("Too many check items in checklist '%1'--a checklist can hold at most %2.")
                             .arg(checklist->key, QString::number(maxElementCount)));
                readItem(*checklist->items, itemCounter);
                ++itemCounter;
            } else {
                fail(QStringLiteral("Was expecting 'L:' or 'C:' record type, but found '") + lcrTag +
                     QLatin1Char('\''));
            }
            firstRecord = false;
        }
        return document;
    }

    // One item from its first record on; leaves the record after the item current.
    void readItem(Checkitems& items, int counter)
    {
        QString challenge = lcrText;
        QString response;
        CheckitemKind kind = CheckitemKind::CR;
        if (lcrTag == QLatin1String("B:")) {
            kind = CheckitemKind::Break;
        } else if (lcrTag == QLatin1String("Z:")) {
            kind = CheckitemKind::Link;
            response = QStringLiteral("COMPLETE");
        } else if (lcrTag == QLatin1String("P:")) {
            kind = CheckitemKind::Pause;
            response = lcrText;
            challenge = QStringLiteral("STOP UNTIL");
        } else {
            kind = lcrTag == QLatin1String("Q:") ? CheckitemKind::Query : CheckitemKind::CR;
            readLcrRecord();
            if (lcrTag != QLatin1String("R:"))
                fail(QStringLiteral("Was expecting 'R:' record type, but found '") + lcrTag + QLatin1Char('\''));
            response = lcrText;
        }
        readLcrRecord();
        QString sound;
        if (lcrTag == QLatin1String("S:")) {
            sound = lcrText;
            readLcrRecord();
        }
        QString notes;
        if (lcrTag == QLatin1String("N:")) {
            notes = lcrText;
            readLcrRecord();
        }
        Checkitem& item =
            items.add(QStringLiteral("CI") + QString::number(counter), challenge, response, sound, notes, kind);
        item.zorder = static_cast<qint16>(counter);
    }

    // Makes the next record current, past short and comment lines; at the end of the file the
    // tag is "Q".
    void readLcrRecord()
    {
        QString line;
        for (;;) {
            if (!m_file.readLine(line)) {
                if (m_file.failed())
                    throw ReadFailure{{LcrReadError::Unreadable, m_file.errorString(), 0}};
                lcrTag = endOfFileTag;
                lcrText.clear();
                return;
            }
            ++lcrLineNumber;
            const QStringView record = stripped(line);
            if (record.size() < 2 || record.startsWith(QLatin1String("//")))
                continue;
            lcrTag = record.left(2).toString();
            lcrText = withoutLeadingSpaces(record.mid(2)).toString();
            return;
        }
    }

    [[noreturn]] void fail(const QString& message)
    {
        throw ReadFailure{{LcrReadError::Format, message, lcrLineNumber}};
    }

    AnsiLineReader m_file;
    QString lcrTag;
    QString lcrText;
    qint64 lcrLineNumber = 0; // physical lines read, blank and comment lines included
};

} // namespace

LcrReadResult parseLcrFile(const QString& path)
{
    return LcrParser().parse(path);
}

QString lcrErrorText(const LcrReadError& error, const QString& path)
{
    if (error.kind == LcrReadError::Unreadable)
        return QStringLiteral("The file \"%1\" could not be read: %2.")
            .arg(QDir::toNativeSeparators(path), error.message);
    return error.message + QStringLiteral("\r\n(Line = ") + QString::number(error.line) + QLatin1Char(')');
}
