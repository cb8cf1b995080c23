#pragma once

#include <QByteArrayView>

namespace corvalen::preamble {

// One piece of an RTF stream as the reader sees it.
struct RtfToken {
    enum class Kind {
        End,        // no more bytes
        GroupStart, // {
        GroupEnd,   // }
        Word,       // \word or \wordN; `name` and, with `hasParam`, `param`
        Symbol,     // \ and one other character (`symbol`): \* \~ \- \_ \{ \} \\ and \ before a line end
        Byte,       // \'hh: one byte of the code page, in `param`
        Text,       // plain bytes with no markup in them, in `text`
        Ignored,    // markup that means nothing: a bad \'h, a word with too long a name or number
    };
    Kind kind = Kind::End;
    QByteArrayView name;
    bool hasParam = false;
    int param = 0;
    char symbol = 0;
    QByteArrayView text;
};

// Splits RTF bytes into tokens, each byte looked at a bounded number of times, so a hostile file
// costs time in proportion to its size. Line ends outside \bin data mean nothing in RTF and are
// dropped. The data of \binN is passed over here (it is never text), whatever the group it is in.
class RtfTokenizer {
public:
    explicit RtfTokenizer(QByteArrayView bytes) : m_bytes(bytes) {}

    RtfToken next();

private:
    RtfToken controlWord();
    RtfToken controlSymbol();

    QByteArrayView m_bytes;
    qsizetype m_pos = 0;
};

// The longest control word name and parameter read; longer ones are ignored whole.
inline constexpr int kMaxWordLetters = 32;
inline constexpr int kMaxParamDigits = 10;

} // namespace corvalen::preamble
