#include "lcr/LcrWriter.h"

#include "fileio/DurableFile.h"
#include "lcr/AnsiLines.h"

#include <QDir>

#include <algorithm>
#include <cstring>

namespace {

class RecordWriter
{
public:
    explicit RecordWriter(DurableFile& file) : m_file(file)
    {
        m_buffer.resize(DurableFile::pieceBytes + DurableFile::pieceBytes / 4);
    }
    Q_DISABLE_COPY_MOVE(RecordWriter)

    // A line break inside the text is written as a space, so the record keeps to its line.
    void record(const char (&tag)[3], QStringView text) { write(QLatin1StringView(tag, 2), text, 0); }
    // Line breaks start in the second print zone, where they stand out from the other records.
    void breakRecord(QStringView text) { write(QLatin1StringView("B:"), text, breakTextColumn - 1); }

    // Writes what is left gathered; false when any piece failed.
    bool finish()
    {
        if (!m_failed && m_used > 0)
            handOver();
        return !m_failed;
    }

private:
    // The tag (ASCII), padded with spaces to `textColumn`, then the text and CR LF.
    void write(QLatin1StringView tag, QStringView text, qsizetype textColumn)
    {
        if (m_failed)
            return;
        const qsizetype head = std::max(tag.size(), textColumn);
        // At most one byte per character.
        const qsizetype needed = head + text.size() + 2;
        if (m_used + needed > m_buffer.size())
            m_buffer.resize(m_used + needed);
        char* out = m_buffer.data() + m_used;
        std::memcpy(out, tag.data(), tag.size());
        std::memset(out + tag.size(), ' ', head - tag.size());
        out = toWindows1252Line(out + head, text);
        out[0] = '\r';
        out[1] = '\n';
        m_used = out + 2 - m_buffer.constData();
        if (m_used >= DurableFile::pieceBytes)
            handOver();
    }

    // The file writes the piece while the next is gathered in the other buffer.
    void handOver()
    {
        if (!m_file.write(QByteArrayView(m_buffer.constData(), m_used)))
            m_failed = true;
        m_used = 0;
        m_buffer.swap(m_other);
        m_buffer.resize(m_other.size());
    }

    DurableFile& m_file;
    QByteArray m_buffer;
    QByteArray m_other;
    qsizetype m_used = 0;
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
            out.record("X+", QStringView());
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
    DurableFile file(path);
    if (const QString refused = file.open(); !refused.isEmpty())
        return writeFailure(path, refused);
    RecordWriter out(file);
    writeDocument(out, document);
    if (!out.finish())
        return writeFailure(path, file.errorString());
    if (const QString failed = file.commit(); !failed.isEmpty())
        return writeFailure(path, failed);
    return LcrWriteResult{};
}
