/*
 * Moves a single position forward through the text, each scan leaving it just past what it
 * accepted. After a failure the position may stand in the middle of a value, so a caller that
 * wants another try has to save and restore it. Strings and numbers can be valid yet flagged as
 * not plain or not simple, which tells the caller to have the general parser read them. skipValue
 * picks a scan by the first byte and recurses through scanItems for lists and objects.
 */
#include "core/store/Utf8JsonScanner.h"

namespace hourbloom {

namespace {

// Bounds the recursion of skipValue, so deeply nested text fails instead of using up the stack.
// The outermost value has depth 0.
constexpr int maxDepth = 256;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isHex(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

} // namespace

void Utf8JsonScanner::skipSpace()
{
    while (!atEnd()) {
        const char c = m_text[m_position];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') {
            return;
        }
        ++m_position;
    }
}

bool Utf8JsonScanner::consume(char c)
{
    // peek gives 0 at the end, so without atEnd a search for a zero byte would step past the text.
    if (peek() != c || atEnd()) {
        return false;
    }
    ++m_position;
    return true;
}

bool Utf8JsonScanner::scanString(QByteArrayView* body, bool* plain)
{
    if (!consume('"')) {
        return false;
    }
    const qsizetype start = m_position;
    bool escapes = false;
    bool highBytes = false;
    while (!atEnd()) {
        const auto c = static_cast<unsigned char>(m_text[m_position]);
        if (c == '"') {
            *body = m_text.sliced(start, m_position - start);
            ++m_position;
            // Text that is not UTF-8 is left to the general parser to refuse.
            *plain = !escapes && (!highBytes || body->isValidUtf8());
            return true;
        }
        if (c == '\\') {
            escapes = true;
            // Steps onto the escaped character, which the increment at the loop's end then passes;
            // an escaped quote therefore does not close the string.
            ++m_position;
            // A backslash as the last byte gives 0 here, which matches no escape and fails.
            const char e = peek();
            if (e == 'u') {
                for (int i = 1; i <= 4; ++i) {
                    if (m_position + i >= m_text.size() || !isHex(m_text[m_position + i])) {
                        return false;
                    }
                }
                // The position is on the "u": one for it and four for its hex digits.
                m_position += 5;
                continue;
            }
            if (e != '"' && e != '\\' && e != '/' && e != 'b' && e != 'f' && e != 'n' && e != 'r' &&
                e != 't') {
                return false;
            }
        } else if (c < 0x20) {
            escapes = true; // the general parser decides about control characters
        } else if (c >= 0x80) {
            highBytes = true;
        }
        ++m_position;
    }
    return false;
}

bool Utf8JsonScanner::scanName(QByteArrayView* name, bool* plain)
{
    if (!scanString(name, plain)) {
        return false;
    }
    skipSpace();
    if (!consume(':')) {
        return false;
    }
    skipSpace();
    return true;
}

bool Utf8JsonScanner::scanNumber(double* value, bool* simple)
{
    const qsizetype start = m_position;
    consume('-');
    const qsizetype digitsStart = m_position;
    // After a leading zero the integer part ends: "01" is read as 0, and the "1" is left for the
    // caller to trip over.
    if (consume('0')) {
        // no further integer digits after a leading zero
    } else if (isDigit(peek())) {
        while (isDigit(peek())) {
            ++m_position;
        }
    } else {
        return false;
    }
    const qsizetype integerDigits = m_position - digitsStart;
    bool fraction = false;
    if (consume('.')) {
        fraction = true;
        if (!isDigit(peek())) {
            return false;
        }
        while (isDigit(peek())) {
            ++m_position;
        }
    }
    if (peek() == 'e' || peek() == 'E') {
        fraction = true;
        ++m_position;
        if (peek() == '+' || peek() == '-') {
            ++m_position;
        }
        if (!isDigit(peek())) {
            return false;
        }
        while (isDigit(peek())) {
            ++m_position;
        }
    }
    *simple = !fraction && integerDigits <= 15;
    // For "1.5" or "1e3" the scan succeeds but `value` is left untouched, so `simple` must be
    // checked first. For "-42", n goes 4, 42 and the result is -42.0; 15 digits cannot overflow n.
    if (*simple) {
        qint64 n = 0;
        for (qsizetype i = digitsStart; i < digitsStart + integerDigits; ++i) {
            n = n * 10 + (m_text[i] - '0');
        }
        const bool negative = m_text[start] == '-';
        // "-0" stays a negative zero, as the general parser reads it.
        *value = negative ? -double(n) : double(n);
    }
    return true;
}

bool Utf8JsonScanner::scanLiteral(QByteArrayView word)
{
    // The length is compared first because sliced must stay within the text.
    if (m_text.size() - m_position < word.size() ||
        m_text.sliced(m_position, word.size()) != word) {
        return false;
    }
    m_position += word.size();
    return true;
}

bool Utf8JsonScanner::skipValue()
{
    return skipValue(0);
}

bool Utf8JsonScanner::skipValue(int depth)
{
    if (depth > maxDepth) {
        return false;
    }
    skipSpace();
    switch (peek()) {
    case '"': {
        QByteArrayView body;
        bool plain = false;
        return scanString(&body, &plain);
    }
    case 't':
        return scanLiteral("true");
    case 'f':
        return scanLiteral("false");
    case 'n':
        return scanLiteral("null");
    case '[':
        return scanItems('[', ']', [&] { return skipValue(depth + 1); });
    case '{':
        return scanItems('{', '}', [&] {
            QByteArrayView name;
            bool plain = false;
            return scanName(&name, &plain) && skipValue(depth + 1);
        });
    // Also reached at the end of the text and at stray bytes, which scanNumber refuses for want of
    // a digit.
    default: {
        double value = 0;
        bool simple = false;
        return scanNumber(&value, &simple);
    }
    }
}

} // namespace hourbloom
