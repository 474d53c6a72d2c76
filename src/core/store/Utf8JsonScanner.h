#pragma once

#include <QByteArrayView>

namespace hourbloom {

// Walks JSON text in UTF-8 without building anything, for readers that turn
// the common shapes straight into records. Every method either accepts what
// JSON allows or reports failure; it never reads past the text.
class Utf8JsonScanner final
{
public:
    explicit Utf8JsonScanner(QByteArrayView text) : m_text(text) {}

    qsizetype position() const { return m_position; }
    void setPosition(qsizetype position) { m_position = position; }
    bool atEnd() const { return m_position >= m_text.size(); }
    // The next byte, or 0 at the end.
    char peek() const { return atEnd() ? '\0' : m_text[m_position]; }
    QByteArrayView slice(qsizetype from, qsizetype to) const
    {
        return m_text.sliced(from, to - from);
    }

    void skipSpace();
    bool consume(char c);
    // A string; `plain` is false when it has escapes or control characters,
    // which the general parser then reads. `body` is its bytes between the quotes.
    bool scanString(QByteArrayView* body, bool* plain);
    // An object member's name and the colon after it.
    bool scanName(QByteArrayView* name, bool* plain);
    // A number; `simple` is true for an integer of up to 15 digits, which a
    // double holds exactly.
    bool scanNumber(double* value, bool* simple);
    bool scanLiteral(QByteArrayView word);
    // Any value, nested ones too.
    bool skipValue();

    // A list or an object from `open` to `close`: `item` is called at each
    // entry, blanks around it skipped, and says whether to go on. False when
    // the text is malformed or `item` stopped.
    template <typename Item> bool scanItems(char open, char close, Item item)
    {
        if (!consume(open)) {
            return false;
        }
        skipSpace();
        if (consume(close)) {
            return true;
        }
        do {
            skipSpace();
            if (!item()) {
                return false;
            }
            skipSpace();
        } while (consume(','));
        return consume(close);
    }

private:
    bool skipValue(int depth);

    QByteArrayView m_text;
    qsizetype m_position = 0;
};

} // namespace hourbloom
