#include "xmlfile/ItemText.h"

// Works on positions in the one text rather than on shrinking copies, so that a text with very
// many hyphens still takes linear time.
ItemText parseItemText(QString text)
{
    const QChar blank(QLatin1Char(' ')); // blanks are spaces only; tabs and line breaks stay
    const QChar hyphenChar(QLatin1Char('-'));
    qsizetype begin = 0;
    qsizetype end = text.size();
    QString challenge;
    QString piece;
    const auto appendPiece = [&challenge, &piece] {
        if (piece.isEmpty())
            return;
        if (!challenge.isEmpty())
            challenge += QStringLiteral(" - ");
        challenge += piece;
    };

    for (qsizetype hyphen = text.indexOf(hyphenChar, begin); hyphen >= 0 && hyphen < end;
         hyphen = text.indexOf(hyphenChar, begin)) {
        appendPiece();
        qsizetype pieceEnd = hyphen;
        while (pieceEnd > begin && text.at(pieceEnd - 1) == blank)
            --pieceEnd;
        piece = text.mid(begin, pieceEnd - begin);
        begin = hyphen + 1;
        while (begin < end && text.at(begin) == blank)
            ++begin;
        while (end > begin && text.at(end - 1) == blank)
            --end;
    }
    appendPiece();
    return ItemText{challenge, text.mid(begin, end - begin)};
}
