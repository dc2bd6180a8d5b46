#include "PdfText.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QXmlStreamReader>

#include <cmath>

namespace {

QByteArray run(const QString& program, const QStringList& arguments, QString& error)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        error = program + QStringLiteral(" failed: ") +
                QString::fromLocal8Bit(process.readAllStandardError()) + process.errorString();
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

QList<PdfWord> PdfText::lineStartingWith(const QString& first, int page) const
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PdfWord& start = words.at(i);
        if (start.text != first || (page && start.page != page))
            continue;
        QList<PdfWord> line{start};
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const PdfWord& next = words.at(j);
            if (next.page != start.page || std::abs(next.yMin - start.yMin) > 0.5)
                break;
            line.append(next);
        }
        return line;
    }
    return {};
}

const PdfWord* PdfText::word(const QString& text) const
{
    for (const PdfWord& word : words)
        if (word.text == text)
            return &word;
    return nullptr;
}

PdfText readPdfText(const QString& path)
{
    PdfText result;
    const QByteArray html =
        run(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")}, result.error);
    if (!result.error.isEmpty())
        return result;
    QXmlStreamReader xml(html);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const auto number = [&attributes](const char* name) {
            return attributes.value(QLatin1String(name)).toDouble();
        };
        if (xml.name() == QLatin1String("page")) {
            result.pages.append(QSizeF(number("width"), number("height")));
        } else if (xml.name() == QLatin1String("word")) {
            const int page = static_cast<int>(result.pages.size());
            const double xMin = number("xMin"), yMin = number("yMin"), xMax = number("xMax"),
                         yMax = number("yMax");
            // Ligatures such as "ff" come back as one character.
            const QString text = xml.readElementText().normalized(QString::NormalizationForm_KC);
            result.words.append({page, xMin, yMin, xMax, yMax, text});
        }
    }
    if (xml.hasError())
        result.error = QStringLiteral("pdftotext output: ") + xml.errorString();
    return result;
}

int pdfPageCount(const QString& path)
{
    QString error;
    const QString info = QString::fromLocal8Bit(run(QStringLiteral("pdfinfo"), {path}, error));
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)"), QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}
