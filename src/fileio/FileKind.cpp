#include "fileio/FileKind.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace {

// Far more white space than any checklist file starts with.
constexpr qint64 headSize = 64 * 1024;

bool startsLikeXml(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray head = file.read(headSize);
    // The byte order mark, or failing one the "<" itself, tells UTF-16 and UTF-32 apart; the
    // decoder drops the mark.
    QStringDecoder decoder(QStringConverter::encodingForData(head, u'<').value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(head);
    for (const QChar c : text) {
        if (!c.isSpace())
            return c == QLatin1Char('<');
    }
    return false;
}

} // namespace

FileKind fileKind(const QString& path)
{
    if (startsLikeXml(path))
        return FileKind::Checklist;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("xml"))
        return FileKind::Checklist;
    if (suffix == QLatin1String("lcr") || suffix == QLatin1String("txt"))
        return FileKind::Lcr;
    return FileKind::Unknown;
}
