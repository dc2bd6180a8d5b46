#include "lcr/LcrWriter.h"

#include "lcr/AnsiLines.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// CR LF, a lone CR and a lone LF each become one space. Copies the runs between line breaks,
// not single characters: notes run to many lines.
void appendOnOneLine(QString& line, QStringView text)
{
    qsizetype begin = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        line.append(text.mid(begin, i - begin));
        line.append(QLatin1Char(' '));
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i; // the LF that follows stands for both
        begin = i + 1;
    }
    line.append(text.mid(begin));
}

class RecordWriter
{
public:
    explicit RecordWriter(QIODevice& device) : m_lines(device) {}

    void record(const char* tag, const QString& text) { write(QLatin1String(tag), text); }
    // Line breaks start in the second print zone, where they stand out from the other records.
    void breakRecord(const QString& text) { write(QLatin1String("B:"), text, breakTextColumn - 1); }
    void tagOnly(const char* tag) { write(QLatin1String(tag), QStringView()); }

    // Writes what the lines left gathered; false when any line failed.
    bool finish()
    {
        if (!m_failed && !m_lines.flush())
            m_failed = true;
        return !m_failed;
    }

private:
    // The tag, padded with spaces to `textColumn`, then the text on one line. One line buffer
    // serves every record.
    void write(QLatin1String tag, QStringView text, qsizetype textColumn = 0)
    {
        m_line.resize(0);
        m_line.append(tag);
        if (m_line.size() < textColumn)
            m_line.resize(textColumn, QLatin1Char(' '));
        appendOnOneLine(m_line, text);
        if (!m_failed && !m_lines.writeLine(m_line))
            m_failed = true;
    }

    AnsiLineWriter m_lines;
    QString m_line;
    bool m_failed = false;
};

void writeItem(RecordWriter& out, const Checkitem& item)
{
    switch (item.kind) {
    case CheckitemKind::Link:
        out.record("Z:", item.challenge);
        break;
    case CheckitemKind::Pause:
        out.record("P:", item.response);
        break;
    case CheckitemKind::Query:
        out.record("Q:", item.challenge);
        out.record("R:", item.response);
        break;
    case CheckitemKind::Break:
        out.breakRecord(item.challenge);
        break;
    case CheckitemKind::CR:
    default: // a kind code outside 0 to 4 is written as a challenge and response
        out.record("C:", item.challenge);
        out.record("R:", item.response);
        break;
    }
    if (!item.sound.isEmpty())
        out.record("S:", item.sound);
    if (!item.notes.isEmpty())
        out.record("N:", item.notes);
}

void writeDocument(RecordWriter& out, const Checklists& document)
{
    out.record("A:", document.aircraft);
    for (const Checklist* checklist : document.inZorder()) {
        out.record("L:", checklist->key);
        if (checklist->separator)
            out.tagOnly("X+");
        if (!checklist->sound.isEmpty())
            out.record("S:", checklist->sound);
        if (checklist->items)
            for (const Checkitem* item : checklist->items->inZorder())
                writeItem(out, *item);
    }
}

LcrWriteResult writeFailure(const QString& path, const QString& reason)
{
    return LcrWriteResult{QStringLiteral("The checklist could not be exported to \"%1\": %2")
                              .arg(QDir::toNativeSeparators(path), reason)};
}

} // namespace

LcrWriteResult writeLcrFile(const Checklists& document, const QString& path)
{
    // QSaveFile replaces the target by renaming; over a device or pipe that would put a plain
    // file in its place.
    const QFileInfo target(path);
    if (target.exists() && !target.isFile() && !target.isDir())
        return writeFailure(path, QStringLiteral("it is not a file"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return writeFailure(path, file.errorString());
    RecordWriter out(file);
    writeDocument(out, document);
    if (!out.finish())
        return writeFailure(path, file.errorString());
    // commit() ignores a failure of the last buffered write and would put the cut-off file in
    // place of the old one; a full disk often shows only here.
    if (!file.flush() || !file.commit())
        return writeFailure(path, file.errorString());
    return LcrWriteResult{};
}
