#include "lcr/LcrWriter.h"

#include "lcr/AnsiLines.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

class RecordWriter
{
public:
    explicit RecordWriter(QIODevice& device) : m_lines(device) {}

    // The line writer puts a line break inside the text as a space, so the record keeps to its line.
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
    // The tag, padded with spaces to `textColumn`, then the text.
    void write(QLatin1String tag, QStringView text, qsizetype textColumn = 0)
    {
        static constexpr char blanks[] = "                ";
        static_assert(breakTextColumn - 1 < qsizetype(sizeof blanks));
        if (m_failed)
            return;
        m_lines.append(tag);
        if (tag.size() < textColumn)
            m_lines.append(QLatin1String(blanks, textColumn - tag.size()));
        m_lines.append(text);
        if (!m_lines.endLine())
            m_failed = true;
    }

    AnsiLineWriter m_lines;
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
