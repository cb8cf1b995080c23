/*
 * Lookup helpers for the reader: which destination words hide their group, which words stand for a
 * single character, how a code page byte becomes a character, and which characters may enter the
 * document.
 */
#include "rtf_words.h"

#include "common/windows1252.h"

#include <algorithm>
#include <array>

namespace corvalen::preamble {

bool isSkippedDestination(QByteArrayView word) {
    static constexpr std::array<const char*, 28> kSkipped = {
        "stylesheet", "info",       "pict",         "object",   "fldinst",    "header",
        "headerl",    "headerr",    "headerf",      "footer",   "footerl",    "footerr",
        "footerf",    "footnote",   "themedata",    "xmlnstbl", "listtable",  "listoverridetable",
        "rsidtbl",    "generator",  "filetbl",      "revtbl",   "nonshppict", "bkmkstart",
        "bkmkend",    "annotation", "latentstyles", "datastore"};
    // Compares whole names: "info" matches only \info, not a longer word that begins with it.
    return std::any_of(kSkipped.begin(), kSkipped.end(), [&](const char* s) { return word == s; });
}

char16_t namedCharacter(QByteArrayView word) {
    struct Named {
        const char* word;
        char16_t character;
    };
    static constexpr std::array<Named, 9> kNamed = {{{"tab", u'\t'},
                                                     {"line", u'\x2028'},
                                                     {"emdash", u'\x2014'},
                                                     {"endash", u'\x2013'},
                                                     {"lquote", u'\x2018'},
                                                     {"rquote", u'\x2019'},
                                                     {"ldblquote", u'\x201C'},
                                                     {"rdblquote", u'\x201D'},
                                                     {"bullet", u'\x2022'}}};
    // A linear scan; the 0 returned for an unknown word is tested as false by the reader.
    for (const Named& n : kNamed)
        if (word == n.word)
            return n.character;
    return 0;
}

QChar fromCodePage(int byte) {
    // Only 0x80–0x9F need the table; every other byte value is the same code point in Latin-1 and
    // Windows-1252, so 0xE9 gives U+00E9.
    return (byte >= 0x80 && byte <= 0x9F) ? QChar(kWindows1252From80To9F[byte - 0x80])
                                          : QChar(char16_t(byte));
}

bool isShowable(char16_t c) {
    // Tab is the only character below U+0020 let through; DEL, the range 0x80–0x9F and three
    // single values are refused.
    return (c >= 0x20 || c == u'\t') && !(c >= 0x7F && c <= 0x9F) && c != 0xFDD0 && c != 0xFDD1 &&
           c != 0xFFFE;
}

} // namespace corvalen::preamble
