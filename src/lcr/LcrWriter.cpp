#include "lcr/LcrWriter.h"

#include "fileio/SaveFile.h"
#include "lcr/AnsiLines.h"
#include "lcr/LcrReader.h"
#include "lcr/LcrRecordCheck.h"
#include "model/Limits.h"

#include <QDir>

#include <algorithm>
#include <optional>

namespace {

// Gathers the whole file, which is small: a file that Import would refuse is refused before the
// disk is touched, and what Import takes is no larger than maxLcrFileSize.
class RecordWriter
{
public:
    // Unchecked, it writes whatever it is given: a text for the clipboard is no file to import.
    explicit RecordWriter(bool checked = true) : m_checked(checked) {}
    Q_DISABLE_COPY_MOVE(RecordWriter)

    // A line break inside the text is written as a space, so the record keeps to its line.
    void record(const char (&tag)[3], QStringView text) { write(QLatin1StringView(tag, 2), text, 0); }
    // Line breaks start in the second print zone, where they stand out from the other records.
    void breakRecord(QStringView text) { write(QLatin1StringView("B:"), text, breakTextColumn - 1); }

    // Room for `units` at once: growing by doubling copied the text several times and touched
    // twice the memory it needs.
    void reserve(qsizetype units) { m_text.resize(std::min<qsizetype>(units, maxLcrFileSize + minimumRoom)); }

    // Why Import would refuse the file, which then was not gathered whole; empty when it would not.
    const QString& refusal() const { return m_refusal; }
    // What was written, each character one that Windows-1252 holds.
    QString text() const { return QStringView(m_text).first(m_used).toString(); }
    // The whole file as Windows-1252, once nothing was refused.
    std::optional<QByteArray> bytes() const { return encodeWindows1252(QStringView(m_text).first(m_used)); }

private:
    // What Import refuses of the text as it reads it back, counted as Import counts it.
    void check(QLatin1StringView tag, QStringView written)
    {
        if (!m_checked)
            return;
        ++m_lines;
        if (m_used > maxLcrFileSize) {
            m_refusal =
                QStringLiteral("the file would be larger than %1 MB, the largest that can be imported.")
                    .arg(maxLcrFileSize >> 20);
            return;
        }
        // The tag in UTF-16 on the stack: a QString of it cost an allocation a line.
        const char16_t tagText[2] = {char16_t(tag[0].unicode()), char16_t(tag[1].unicode())};
        const std::optional<LcrRefusal> refused = m_check.add(QStringView(tagText, 2), lcrStripped(written));
        if (!refused)
            return;
        switch (refused->kind) {
        case LcrRefusal::Unholdable:
            m_refusal = QStringLiteral("the text of line %1 holds the character %2, which a checklist file "
                                       "cannot hold, so the file could not be imported again.")
                            .arg(m_lines)
                            .arg(unitName(refused->unit));
            break;
        case LcrRefusal::TextTooLarge:
            m_refusal =
                QStringLiteral("the text of line %1 takes %2 bytes in a checklist file, which can hold at "
                               "most %3 in one text.")
                    .arg(m_lines)
                    .arg(refused->bytes)
                    .arg(refused->most);
            break;
        case LcrRefusal::FileTooLarge:
        default:
            m_refusal =
                QStringLiteral("the checklists would make a checklist file larger than %1 MB, so the file "
                               "could not be imported again.")
                    .arg(maxXmlFileSize >> 20);
            break;
        }
    }

    // The tag (ASCII), padded with spaces to `textColumn`, then the text and CR LF.
    void write(QLatin1StringView tag, QStringView text, qsizetype textColumn)
    {
        if (!m_refusal.isEmpty())
            return;
        const qsizetype head = std::max(tag.size(), textColumn);
        // At most one unit per character.
        const qsizetype needed = head + text.size() + 2;
        if (m_used + needed > m_text.size())
            m_text.resize(std::max(m_used + needed, 2 * m_text.size() + minimumRoom));
        char16_t* out = textData() + m_used;
        out = std::copy(tag.begin(), tag.end(), out);
        out = std::fill_n(out, head - tag.size(), u' ');
        char16_t* const written = out;
        out = toWindows1252Line(out, text);
        const QStringView line(written, out);
        out[0] = u'\r';
        out[1] = u'\n';
        m_used = out + 2 - textData();
        check(tag, line);
    }

    char16_t* textData() { return reinterpret_cast<char16_t*>(m_text.data()); }

    static constexpr qsizetype minimumRoom = 64 * 1024;
    QString m_text;
    qsizetype m_used = 0;
    qint64 m_lines = 0;
    LcrRecordCheck m_check;
    QString m_refusal;
    bool m_checked;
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

// The most units that writeDocument writes: every text whole, each record with the widest head
// and its line end.
qsizetype unitsAtMost(const Checklists& document)
{
    constexpr qsizetype record = breakTextColumn + 2;
    qsizetype units = record + document.aircraft.size();
    for (const auto& checklist : document) {
        units += 3 * record + checklist->key.size() + checklist->sound.size();
        if (checklist->items)
            for (const auto& item : *checklist->items)
                units += 4 * record + item->challenge.size() + item->response.size() + item->sound.size() +
                         item->notes.size();
    }
    return units;
}

void writeChecklist(RecordWriter& out, const Checklist& checklist)
{
    out.record("L:", checklist.key);
    if (checklist.separator)
        out.record("X+", QStringView());
    if (!checklist.sound.isEmpty())
        out.record("S:", checklist.sound);
    if (checklist.items)
        for (const Checkitem* item : checklist.items->inZorder())
            writeItem(out, *item);
}

void writeDocument(RecordWriter& out, const Checklists& document)
{
    out.record("A:", document.aircraft);
    for (const Checklist* checklist : document.inZorder())
        writeChecklist(out, *checklist);
}

LcrWriteResult writeFailure(const QString& path, const QString& reason)
{
    return Refused{QStringLiteral("The checklist could not be exported to \"%1\": %2")
                       .arg(QDir::toNativeSeparators(path), reason)};
}

} // namespace

QString lcrItemLines(const Checkitem& item)
{
    RecordWriter out(false);
    writeItem(out, item);
    return out.text();
}

QString lcrChecklistLines(const Checklist& checklist)
{
    RecordWriter out(false);
    writeChecklist(out, checklist);
    return out.text();
}

LcrWriteResult writeLcrFile(const Checklists& document, const QString& path)
{
    // Import refuses more, and the model cannot hold more once read.
    if (document.Count() > maxElementCount)
        return Refused{QStringLiteral("The checklists cannot be exported: there are more than %1.")
                           .arg(maxElementCount)};
    for (const auto& checklist : document)
        if (checklist->itemCount() > maxElementCount)
            return Refused{
                QStringLiteral(
                    "The checklists cannot be exported: checklist '%1' holds more than %2 check items.")
                    .arg(checklist->key)
                    .arg(maxElementCount)};

    RecordWriter out;
    out.reserve(unitsAtMost(document));
    writeDocument(out, document);
    if (!out.refusal().isEmpty())
        return Refused{QStringLiteral("The checklists cannot be exported: ") + out.refusal()};

    const std::optional<QByteArray> encoded = out.bytes();
    if (!encoded)
        return writeFailure(path, QStringLiteral("this system has no Windows-1252 converter"));
    if (const SaveFileResult saved = saveFileAtomically(path, *encoded); !saved.ok())
        return writeFailure(path, saved.error());
    return LcrWriteResult{};
}
