#include "app/FileArgument.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

namespace {

// A scheme as URLs spell it, of two characters or more: "C:" is left to be a name.
const QRegularExpression& schemePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return pattern;
}

FileArgument refused(const QString& error)
{
    return {QString(), error};
}

} // namespace

FileArgument fileArgument(const QString& argument)
{
    const QRegularExpressionMatch scheme = schemePattern().match(argument);
    if (!scheme.hasMatch())
        return {argument, QString()};
    if (scheme.captured().compare(QLatin1String("file:"), Qt::CaseInsensitive) != 0) {
        if (QFileInfo::exists(argument))
            return {argument, QString()};
        return refused(QStringLiteral("'%1' is not a local file; only files and file: URLs can be opened.")
                           .arg(argument));
    }

    // Tolerant, as a typed URL may hold a space or a lone "%".
    const QUrl url(argument);
    // toLocalFile() would make a host into a network share's "//host/..."; a URL's path must be
    // absolute, and a file name holds no NUL.
    const QString path = url.path(QUrl::FullyDecoded);
    if (!url.isValid() || !QDir::isAbsolutePath(path) || path.contains(QChar(0)))
        return refused(QStringLiteral("'%1' is not a valid file URL.").arg(argument));
    if (!url.host().isEmpty() && url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) != 0)
        return refused(
            QStringLiteral("'%1' names a file on another computer; only local files can be opened.")
                .arg(argument));
    return {path, QString()};
}
