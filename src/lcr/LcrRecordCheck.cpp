#include "lcr/LcrRecordCheck.h"

#include "lcr/LcrReader.h"
#include "model/Limits.h"

#include <algorithm>

namespace {

template <std::size_t N> constexpr qint64 bytesOf(const char (&)[N])
{
    return N - 1;
}

// The markup that the writer puts around what the records give. The declaration, the header
// comment without its texts, the document type and the root element without its name:
constexpr qint64 fileMarkup = bytesOf("<?xml version=\"1.0\"?>\n") +
                              bytesOf("<!--\r\nName: \r\nType: Tallyrun for Fly! II\r\nVersion: 1.3\r\nDate: "
                                      "\r\nAuthor: \r\ne-mail: \r\n-->\n") +
                              bytesOf("<!DOCTYPE Aircraft SYSTEM \"Checklist13.dtd\">\n") +
                              bytesOf("<Aircraft name=\"\" version=\"1.3\"");
constexpr qint64 emptyElementEnd = bytesOf("/>");
// What an element with content takes more than one without.
constexpr qint64 rootContent = bytesOf(">") + bytesOf("</Aircraft>") - emptyElementEnd;
constexpr qint64 rootEnd = bytesOf("\n");
constexpr qint64 checklistMarkup = bytesOf("<Checklist name=\"\" version=\"1.3\"") + emptyElementEnd;
constexpr qint64 checklistContent = bytesOf(">") + bytesOf("</Checklist>") - emptyElementEnd;
constexpr qint64 separatorMarkup = bytesOf(" separator=\"yes\"");
constexpr qint64 itemMarkup = bytesOf("<CheckItem version=\"1.3\">") + bytesOf("</CheckItem>");

bool isTag(QStringView tag, const char (&expected)[3])
{
    return tag.size() == 2 && tag[0] == QLatin1Char(expected[0]) && tag[1] == QLatin1Char(expected[1]);
}

// The markup of the element that holds the record's text, as the writer writes it: the item's
// own element for a record that starts an item; none for a tag that holds no text.
qint64 elementMarkup(QStringView tag)
{
    if (isTag(tag, "C:"))
        return itemMarkup + bytesOf("<Challenge></Challenge>");
    if (isTag(tag, "Q:"))
        return itemMarkup + bytesOf("<Query></Query>");
    if (isTag(tag, "Z:"))
        return itemMarkup + bytesOf("<Link></Link>");
    if (isTag(tag, "P:"))
        return itemMarkup + bytesOf("<Pause></Pause>");
    if (isTag(tag, "B:"))
        return itemMarkup + bytesOf("<Break></Break>");
    if (isTag(tag, "R:"))
        return bytesOf("<Response></Response>");
    if (isTag(tag, "S:"))
        return bytesOf("<SoundFile></SoundFile>");
    if (isTag(tag, "N:"))
        return bytesOf("<Notes></Notes>");
    return -1;
}

// The aircraft name stands in the root element and in the header comment.
qint64 aircraftBytes(QStringView name)
{
    return xmlAttributeBytes(name) + xmlCommentBytes(name);
}

} // namespace

LcrRecordCheck::LcrRecordCheck()
    : m_bytes(fileMarkup + emptyElementEnd + rootEnd),
      m_aircraftBytes(aircraftBytes(QString::fromLatin1(unknownAircraft)))
{
    m_bytes += m_aircraftBytes;
}

qint64 LcrRecordCheck::xmlBytes() const
{
    return m_bytes;
}

std::optional<LcrRefusal> LcrRecordCheck::add(QStringView tag, QStringView text)
{
    const XmlTextSize size = measureXmlText(text, true);
    if (size.unholdable >= 0)
        return LcrRefusal{LcrRefusal::Unholdable, 0, 0, text[size.unholdable].unicode()};

    const auto tooLarge = [](qint64 bytes, qint64 most) -> std::optional<LcrRefusal> {
        if (bytes > most)
            return LcrRefusal{LcrRefusal::TextTooLarge, bytes, most, 0};
        return std::nullopt;
    };
    const bool firstContent = m_checklistOpen && !m_checklistHasContent;
    if (isTag(tag, "A:")) {
        // The rest of the comment has room beside the name.
        const qint64 comment = xmlCommentBytes(text);
        if (auto refused = tooLarge(std::max(size.attribute, comment), maxXmlAttributeBytes))
            return refused;
        m_bytes += size.attribute + comment - m_aircraftBytes;
        m_aircraftBytes = size.attribute + comment;
    } else if (isTag(tag, "L:")) {
        if (auto refused = tooLarge(size.attribute, maxXmlAttributeBytes))
            return refused;
        if (!m_checklistOpen)
            m_bytes += rootContent;
        m_bytes += checklistMarkup + size.attribute;
        m_checklistOpen = true;
        m_checklistHasContent = false;
    } else if (isTag(tag, "X+")) {
        if (m_checklistOpen)
            m_bytes += separatorMarkup;
    } else if (const qint64 markup = elementMarkup(tag); markup >= 0) {
        if (auto refused = tooLarge(size.utf8, maxXmlTextBytes))
            return refused;
        m_bytes += markup + size.element;
        if (firstContent)
            m_bytes += checklistContent;
        m_checklistHasContent = m_checklistOpen;
    }
    if (m_bytes + lcrHeaderXmlBytes > maxXmlFileSize)
        return LcrRefusal{LcrRefusal::FileTooLarge, m_bytes, maxXmlFileSize, 0};
    return std::nullopt;
}
