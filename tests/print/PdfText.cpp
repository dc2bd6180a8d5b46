/*
 * Reads PDF files back for the print tests by running poppler's command line tools and parsing
 * what they print. Every tool goes through one helper, which returns the standard output or fills
 * an error text, and the readers stop when that text is not empty. Words are kept in the order the
 * tool lists them, and the line searches depend on that, since they take neighbours in the list as
 * neighbours on the page.
 */
#include "PdfText.h"

#include <QHash>
#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <cmath>

namespace {

// On success error is left untouched, so callers must pass it in empty and can then test it for
// emptiness. A tool that cannot be started, runs longer than a minute, crashes or exits with
// another code than 0 counts as failed, and its output is dropped.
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

// The index first must be valid. Each word is compared with the first one and not with its
// predecessor, so small shifts cannot add up: after a start at 100.0 a word at 100.4 belongs to
// the line, and one at 100.6 ends it.
QList<PdfWord> PdfText::lineFrom(qsizetype first) const
{
    const PdfWord& start = words.at(first);
    QList<PdfWord> line{start};
    for (qsizetype j = first + 1; j < words.size(); ++j) {
        const PdfWord& next = words.at(j);
        if (next.page != start.page || std::abs(next.yMin - start.yMin) > 0.5)
            break;
        line.append(next);
    }
    return line;
}

// Page 0 searches all pages. The word is accepted wherever it stands in its line, and the result
// runs from there to the end of the line, so the words to its left are missing.
QList<PdfWord> PdfText::lineStartingWith(const QString& first, int page) const
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PdfWord& start = words.at(i);
        if (start.text == first && (!page || start.page == page))
            return lineFrom(i);
    }
    return {};
}

QList<PdfWord> PdfText::line(const QString& text, int page) const
{
    for (qsizetype i = 0; i < words.size(); ++i) {
        const PdfWord& start = words.at(i);
        // A word starts a line when it is the very first, or when the word before it is on another
        // page or more than half a point higher or lower, the same limit as in lineFrom.
        const bool startsLine =
            i == 0 || words.at(i - 1).page != start.page || std::abs(words.at(i - 1).yMin - start.yMin) > 0.5;
        // Without the second condition the tail of a longer line could pass for the whole line.
        if (start.page != page || !startsLine)
            continue;
        const QList<PdfWord> found = lineFrom(i);
        QStringList texts;
        for (const PdfWord& word : found)
            texts.append(word.text);
        if (texts.join(QLatin1Char(' ')) == text)
            return found;
    }
    return {};
}

// The pointer leads into words, so it holds just as long as this object lives and the list is not
// changed. Of several equal words the first is found.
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
        // A copy, so the numbers can be read whatever the reader does next.
        const QXmlStreamAttributes attributes = xml.attributes();
        const auto number = [&attributes](const char* name) {
            return attributes.value(QLatin1String(name)).toDouble();
        };
        if (xml.name() == QLatin1String("page")) {
            result.pages.append(QSizeF(number("width"), number("height")));
        } else if (xml.name() == QLatin1String("word")) {
            // Words carry no page number, but they stand inside their page element. The number of
            // pages begun so far is therefore the page of the word, counted from 1.
            const int page = static_cast<int>(result.pages.size());
            const double xMin = number("xMin"), yMin = number("yMin"), xMax = number("xMax"),
                         yMax = number("yMax");
            // Ligatures such as "ff" come back as one character.
            const QString text = xml.readElementText().normalized(QString::NormalizationForm_KC);
            result.words.append({page, xMin, yMin, xMax, yMax, text});
        }
    }
    // Pages and words read before the fault stay in the result, so callers must look at error
    // before they trust a missing word.
    if (xml.hasError())
        result.error = QStringLiteral("pdftotext output: ") + xml.errorString();
    return result;
}

// Unlike readPdfText it does not normalize, so a test can see which characters the file really
// maps to. A failed run and a file without text both give an empty string.
QString pdfPlainText(const QString& path)
{
    QString error;
    const QByteArray text =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")}, error);
    return error.isEmpty() ? QString::fromUtf8(text) : QString();
}

QString pdfInfoField(const QString& path, const QString& field)
{
    QString error;
    // Asked for UTF-8, whatever the locale the test runs in.
    const QString info = QString::fromUtf8(
        run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), path}, error));
    // The multiline option lets ^ and $ match at each line of the listing. From "Pages:   3" the
    // blanks are skipped and "3" is captured. The field is escaped so that its characters are
    // taken literally.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^%1:\\s+(.*)$").arg(QRegularExpression::escape(field)),
                           QRegularExpression::MultilineOption)
            .match(info);
    return match.hasMatch() ? match.captured(1) : QString();
}

int pdfPageCount(const QString& path)
{
    bool ok = false;
    // A field that is missing, or a run that failed, arrives as an empty string, which toInt
    // refuses.
    const int pages = pdfInfoField(path, QStringLiteral("Pages")).toInt(&ok);
    return ok ? pages : -1;
}

bool PdfTextRun::bold() const
{
    // The style is told from the font name alone, so a name such as "DejaVuSans-BoldOblique"
    // counts as both bold and italic.
    return font.contains(QLatin1String("Bold"), Qt::CaseInsensitive);
}

bool PdfTextRun::italic() const
{
    return font.contains(QLatin1String("Italic"), Qt::CaseInsensitive) ||
           font.contains(QLatin1String("Oblique"), Qt::CaseInsensitive);
}

QList<PdfTextRun> readPdfTextRuns(const QString& path, QString& error)
{
    // pdftohtml gives font sizes in whole units of its zoomed page only; its largest zoom keeps
    // them to a third of a point.
    constexpr double zoom = 3;
    const QByteArray xmlText = run(QStringLiteral("pdftohtml"),
                                   {QStringLiteral("-xml"), QStringLiteral("-i"), QStringLiteral("-stdout"),
                                    QStringLiteral("-q"), QStringLiteral("-zoom"), QString::number(zoom),
                                    QStringLiteral("-noroundcoord"), QStringLiteral("-fontfullname"), path},
                                   error);
    if (!error.isEmpty())
        return {};
    struct Font
    {
        double size;
        QString name;
    };
    QHash<QString, Font> fonts;
    QList<PdfTextRun> runs;
    int page = 0;
    QXmlStreamReader xml(xmlText);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = xml.attributes();
        const auto number = [&attributes](const char* name) {
            return attributes.value(QLatin1String(name)).toDouble();
        };
        if (xml.name() == QLatin1String("page")) {
            page = attributes.value(QLatin1String("number")).toInt();
        } else if (xml.name() == QLatin1String("fontspec")) {
            // Fonts are collected as they come and looked up by id when a text refers to them.
            // Sizes are those of the zoomed page: a listed 30 is 30 / 3 = 10 points.
            fonts.insert(attributes.value(QLatin1String("id")).toString(),
                         {number("size") / zoom, attributes.value(QLatin1String("family")).toString()});
        } else if (xml.name() == QLatin1String("text")) {
            const Font font = fonts.value(attributes.value(QLatin1String("font")).toString());
            const double left = number("left") / zoom, top = number("top") / zoom;
            // Styled text has child elements inside, and without this option the reader would
            // report them as an error.
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements)
                                     .normalized(QString::NormalizationForm_KC);
            runs.append({page, left, top, font.size, font.name, text});
        }
    }
    if (xml.hasError())
        error = QStringLiteral("pdftohtml output: ") + xml.errorString();
    return runs;
}

QList<PdfFont> readPdfFonts(const QString& path, QString& error)
{
    const QString table = QString::fromLocal8Bit(run(QStringLiteral("pdffonts"), {path}, error));
    if (!error.isEmpty())
        return {};
    // name, type (of one or two words), encoding, then the yes or no of emb, sub, uni, then the
    // object number and generation.
    const QRegularExpression row(
        QStringLiteral("^(\\S+)\\s.*\\s(yes|no)\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+\\s*$"));
    QList<PdfFont> fonts;
    const QStringList lines = table.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The first two lines are the column titles and the dashes below them. A file without fonts
    // has nothing further and gives an empty list.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QRegularExpressionMatch match = row.match(lines.at(i));
        // One row that does not fit fails the whole call, so that a font cannot drop out of the
        // list unnoticed.
        if (!match.hasMatch()) {
            error = QStringLiteral("pdffonts output: ") + lines.at(i);
            return {};
        }
        // The second group is the emb column, the first of the three yes or no values.
        fonts.append({match.captured(1), match.captured(2) == QLatin1String("yes")});
    }
    return fonts;
}

QImage renderPdfPage(const QString& path, int page, int dotsPerInch, QString& error)
{
    QTemporaryDir folder;
    const QString stem = folder.filePath(QStringLiteral("page"));
    const QString number = QString::number(page);
    // The page goes into a file, so the returned output is not used; a failure shows in error.
    run(QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QString::number(dotsPerInch), QStringLiteral("-aa"), QStringLiteral("no"),
         QStringLiteral("-aaVector"), QStringLiteral("no"), QStringLiteral("-mono"), QStringLiteral("-f"),
         number, QStringLiteral("-l"), number, QStringLiteral("-singlefile"), path, stem},
        error);
    if (!error.isEmpty())
        return {};
    // With -mono the tool writes PBM, and -singlefile keeps the page number out of the name. The
    // image is loaded before the temporary folder goes away on return.
    QImage image(stem + QStringLiteral(".pbm"));
    if (image.isNull())
        error = QStringLiteral("pdftoppm wrote no page image");
    return image.convertToFormat(QImage::Format_Grayscale8);
}
