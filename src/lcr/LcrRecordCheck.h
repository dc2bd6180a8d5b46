#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Why a checklist file could not hold what LCR records make.
struct LcrRefusal
{
    enum Kind {
        FileTooLarge, // the file would be larger than maxXmlFileSize
        TextTooLarge, // one text would take `bytes`, more than the `most` it can
        Unholdable,   // the text holds `unit`, which no checklist file can
    };
    Kind kind = FileTooLarge;
    qint64 bytes = 0;
    qint64 most = 0;
    char16_t unit = 0;
};

// Follows LCR records as Import reads them, and as Export writes them, so that Export writes no
// file that Import refuses: what Import reads, Save writes. It counts the bytes of the checklist
// file that Save writes for the records, exactly as the writer writes them, and holds every text
// to the writer's character rule.
class LcrRecordCheck
{
public:
    LcrRecordCheck();

    // Takes the next record, its tag and its text as the reader takes it, whether or not it stands
    // in its place: what the first record the file cannot hold does to it.
    std::optional<LcrRefusal> add(QStringView tag, QStringView text);

    // The bytes of the checklist file that Save writes for the records so far, without the
    // header's date and with no author block.
    qint64 xmlBytes() const;

private:
    qint64 m_bytes;
    qint64 m_aircraftBytes; // of the aircraft name, which stands in the file once, in two places
    bool m_checklistOpen = false;
    bool m_checklistHasContent = false;
};
