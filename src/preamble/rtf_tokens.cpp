/*
 * Splits RTF bytes into tokens on demand: next() looks at the byte under m_pos and hands control
 * words and symbols to the two helpers, which move m_pos past what they read. Every token but End
 * consumes at least one byte, so reading a file takes time linear in its size. End comes back once
 * the bytes run out.
 */
#include "rtf_tokens.h"

#include <algorithm>
#include <limits>

namespace corvalen::preamble {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Bytes that end a text run: markup characters and line ends, which next() then drops.
bool isPlainText(char c) {
    return c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n';
}

} // namespace

RtfToken RtfTokenizer::next() {
    // Line ends between tokens are dropped here, so a line end inside plain text splits it into
    // two Text tokens.
    while (m_pos < m_bytes.size() && (m_bytes[m_pos] == '\r' || m_bytes[m_pos] == '\n'))
        ++m_pos;
    RtfToken token;
    if (m_pos >= m_bytes.size())
        return token;
    const char c = m_bytes[m_pos];
    if (c == '{' || c == '}') {
        ++m_pos;
        token.kind = c == '{' ? RtfToken::Kind::GroupStart : RtfToken::Kind::GroupEnd;
        return token;
    }
    if (c == '\\') {
        ++m_pos;
        // A backslash as the last byte gives End.
        if (m_pos >= m_bytes.size())
            return token;
        return isLetter(m_bytes[m_pos]) ? controlWord() : controlSymbol();
    }
    const qsizetype start = m_pos;
    while (m_pos < m_bytes.size() && isPlainText(m_bytes[m_pos]))
        ++m_pos;
    token.kind = RtfToken::Kind::Text;
    token.text = m_bytes.sliced(start, m_pos - start);
    return token;
}

RtfToken RtfTokenizer::controlWord() {
    RtfToken token;
    const qsizetype start = m_pos;
    while (m_pos < m_bytes.size() && isLetter(m_bytes[m_pos]))
        ++m_pos;
    const qsizetype letters = m_pos - start;
    token.name = m_bytes.sliced(start, letters);

    bool negative = false;
    // A minus counts only when a digit follows it: "\li-" reads as \li with no parameter, and the
    // '-' is left for the text.
    if (m_pos + 1 < m_bytes.size() && m_bytes[m_pos] == '-' && isDigit(m_bytes[m_pos + 1])) {
        negative = true;
        ++m_pos;
    }
    const qsizetype digitsStart = m_pos;
    long long value = 0;
    while (m_pos < m_bytes.size() && isDigit(m_bytes[m_pos])) {
        // Digits past kMaxParamDigits are still passed over but not added, so the value cannot
        // overflow; such a word is then ignored below.
        if (m_pos - digitsStart < kMaxParamDigits)
            value = value * 10 + (m_bytes[m_pos] - '0');
        ++m_pos;
    }
    const qsizetype digits = m_pos - digitsStart;
    if (m_pos < m_bytes.size() && m_bytes[m_pos] == ' ')
        ++m_pos; // the delimiter belongs to the word

    if (letters > kMaxWordLetters || digits > kMaxParamDigits) {
        token.kind = RtfToken::Kind::Ignored;
        return token;
    }
    token.kind = RtfToken::Kind::Word;
    token.hasParam = digits > 0;
    if (negative)
        value = -value;
    // Ten digits can exceed int: \fs9999999999 is clamped to the largest int.
    token.param = static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    // The \binN data is skipped here, up to the end of the bytes, so it never reaches the reader
    // as text; a zero or negative N skips nothing.
    if (token.name == "bin" && token.hasParam && token.param > 0)
        m_pos += std::min<qsizetype>(token.param, m_bytes.size() - m_pos);
    return token;
}

RtfToken RtfTokenizer::controlSymbol() {
    RtfToken token;
    const char c = m_bytes[m_pos++];
    if (c == '\'') {
        const int high = m_pos < m_bytes.size() ? hexValue(m_bytes[m_pos]) : -1;
        const int low = m_pos + 1 < m_bytes.size() ? hexValue(m_bytes[m_pos + 1]) : -1;
        if (high < 0 || low < 0) {
            // With a good high digit and a bad low one, the high digit is consumed and the byte
            // after it is left for the next token.
            m_pos += high < 0 ? 0 : 1; // a cut-off \'h shows nothing of itself
            token.kind = RtfToken::Kind::Ignored;
            return token;
        }
        m_pos += 2;
        token.kind = RtfToken::Kind::Byte;
        token.param = high * 16 + low;
        return token;
    }
    token.kind = RtfToken::Kind::Symbol;
    // A backslash before a carriage return becomes the same symbol as one before a line feed,
    // which the reader treats as \par.
    token.symbol = c == '\r' ? '\n' : c;
    return token;
}

} // namespace corvalen::preamble
