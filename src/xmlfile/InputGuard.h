#pragma once

#include "xmlfile/LoadError.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace libxml {

// libxml2 2.9 checks the attributes of one start tag for duplicates pair by pair: tens of
// thousands of them on one element take seconds to minutes. No checklist element carries more
// than a handful.
constexpr int maxAttributes = 256;

// Watches a checklist file's bytes before the parser sees them: refuses a start tag with more
// than maxAttributes attributes, and turns a carriage return that ends a line alone into a line
// feed, as XML reads it anyway, so that the parser, which counts only line feeds, reports the
// true line. It follows the file's character encoding far enough to see its markup (any
// encoding that keeps ASCII as it is, and UTF-16 and UCS-4); a file in another encoding, or
// declaring one its first bytes contradict, is refused.
class InputGuard
{
public:
    // Follows the whole text of `size` bytes at `buffer` through its markup, in place.
    void feed(char* buffer, int size);

    // Why the text was refused before the parser saw it, and where: 1-based, as the parser counts.
    const std::optional<LoadError>& refusal() const { return m_refusal; }

    // Notes where the `ordinal`-th start tag of the text (1-based) begins, the line and the
    // position of its "<": libxml2 keeps an element's line only up to 65535, and no column at all.
    // The text after it is not followed.
    void watchStartTag(qint64 ordinal) { m_watchedTag = ordinal; }
    int watchedTagLine() const { return m_watchedLine; }         // 0 until it is read
    int watchedTagPosition() const { return m_watchedPosition; } // 0 until it is read
    // The elements started and not yet ended in what was fed, and where it ends.
    int openElements() const { return m_openElements; }
    int line() const { return m_line; }
    int position() const { return m_position; }

    // The same watch over a text that is already whole, as an entity's replacement text, in
    // UTF-8: the first start tag with too many attributes; the line and position are the text's
    // own.
    static std::optional<LoadError> checkText(const QByteArray& utf8);

    // The guard over a whole file, in place: what feed() would refuse, and the same bytes after.
    // Most files are in an encoding that keeps ASCII and have no start tag near the limit; for
    // them the lone carriage returns are replaced and the markup is only counted over, which is
    // many times quicker than following it. Anything else takes feed().
    static std::optional<LoadError> guardWhole(QByteArray& text);

private:
    enum class State {
        Text,
        Open,
        Tag,
        TagQuote,
        EndTag,
        Bang,
        BangDash,
        Comment,
        CData,
        Pi,
        Decl,
        DeclQuote,
        DeclOpen,
        DeclBang,
        DeclBangDash
    };

    void detect(const unsigned char* bytes, int size);
    // Skips the bytes from `at` that cannot change the state (UTF-8 and the like); returns how many.
    int skipPlain(const unsigned char* bytes, int at, int size);
    unsigned unitAt(const unsigned char* bytes) const;
    void putUnit(unsigned char* bytes, unsigned value) const;
    void scan(unsigned value, bool startsCharacter);
    void declarationSeen();
    void refuse(const QString& reason, int line, int position);

    // The encoding, as far as the markup needs it: units of 1, 2 or 4 bytes, and their order.
    int m_unit = 1;
    bool m_bigEndian = false;

    State m_state = State::Text;
    State m_resume = State::Text; // where a comment, CDATA section or PI inside markup returns to
    unsigned m_quote = 0;
    unsigned m_last = 0, m_beforeLast = 0; // to find "-->", "]]>" and "?>"
    int m_declDepth = 0;
    int m_attributes = 0;
    int m_tagLine = 0, m_tagPosition = 0;
    int m_line = 1, m_position = 0;
    qint64 m_startTags = 0, m_watchedTag = 0;
    int m_watchedLine = 0, m_watchedPosition = 0;
    int m_openElements = 0;

    // The XML declaration, while it is being read from the start of the file.
    bool m_inDeclaration = false;
    qint64 m_seen = 0;
    QByteArray m_declaration;

    std::optional<LoadError> m_refusal;
    bool m_encodingRefused = false; // the refusal is of the encoding, seen in the first bytes
};

} // namespace libxml
