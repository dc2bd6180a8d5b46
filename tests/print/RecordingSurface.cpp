/*
 * Keeps the print state it is given and turns each drawing call into a log line, so that tests can
 * compare a whole print job as text. Printed texts are also stored with their page, position and
 * style.
 */
#include "RecordingSurface.h"

#include <algorithm>

namespace {

// Up to ten significant digits without trailing zeros: 720.0 is logged as 720 and 220.5 as 220.5.
QString number(double value)
{
    return QString::number(value, 'g', 10);
}

} // namespace

RecordingSurface::RecordingSurface(double scaleWidth, double scaleHeight)
    : m_scaleWidth(scaleWidth), m_scaleHeight(scaleHeight)
{
}

double RecordingSurface::textWidth(const QString& text)
{
    m_longestMeasured = std::max(m_longestMeasured, text.size());
    // "Flaps" in 10-point type is 5 * 10 * 5.25 = 262.5 wide; bold and italic make no difference.
    return text.size() * m_size * 5.25;
}

double RecordingSurface::textHeight(const QString&)
{
    return m_size * 22 + 0.5;
}

void RecordingSurface::printText(double x, double y, const QString& text)
{
    QString type = number(m_size);
    if (m_bold)
        type += QLatin1Char('b');
    if (m_italic)
        type += QLatin1Char('i');
    record(QStringLiteral("text %1,%2 %3 \"%4\"").arg(number(x), number(y), type, text));
    m_texts.append({m_page, x, y, text, m_size, m_bold, m_italic});
}

void RecordingSurface::drawLine(double x1, double y1, double x2, double y2, LineStyle style, int widthPixels)
{
    record(QStringLiteral("line %1,%2 %3,%4 %5 %6")
               .arg(number(x1), number(y1), number(x2), number(y2),
                    style == LineStyle::Solid ? QStringLiteral("solid") : QStringLiteral("dashdotdot"))
               .arg(widthPixels));
}

void RecordingSurface::newPage()
{
    record(QStringLiteral("newpage"));
    ++m_page;
}

void RecordingSurface::endDoc()
{
    // Recorded before the flag is set, so the end itself does not count as drawing after the end,
    // but a second one does.
    record(QStringLiteral("end"));
    m_ended = true;
}

void RecordingSurface::record(const QString& entry)
{
    if (m_ended)
        m_drawnAfterEnd = true;
    m_log.append(entry);
}

QStringList RecordingSurface::logFrom(const QString& marker) const
{
    for (qsizetype i = 0; i < m_log.size(); ++i)
        if (m_log.at(i).contains(marker))
            return m_log.mid(i);
    return {};
}

std::optional<RecordingSurface::Text> RecordingSurface::find(const QString& text) const
{
    for (const Text& printed : m_texts)
        if (printed.text == text)
            return printed;
    return std::nullopt;
}
