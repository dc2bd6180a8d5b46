#pragma once

#include <QSet>
#include <QString>

// Gives texts that repeat one copy while a document is read: responses such as "ON", "CHECKED"
// or "COMPLETE" stand on most items of a checklist, and each would otherwise hold its own
// allocation for as long as the document is open.
class SharedTexts
{
public:
    // The copy seen first of a text equal to `text`, or `text` itself, now remembered.
    QString share(const QString& text)
    {
        // Long texts (notes) seldom repeat; hashing them would cost more than it saves.
        if (text.isEmpty() || text.size() > maxSharedLength)
            return text;
        const auto found = m_seen.constFind(text);
        if (found != m_seen.cend())
            return *found;
        m_seen.insert(text);
        return text;
    }

private:
    static constexpr qsizetype maxSharedLength = 40;
    QSet<QString> m_seen;
};
