/*
 * Converts between UTF-8 and two single-byte code pages. Going to UTF-8, each byte is decoded to a
 * code point by a per-page function and encoded as UTF-8. Going back, the UTF-8 is decoded one
 * code point at a time and all 256 bytes of the page are searched for one that decodes to it.
 */
#include "codepage.h"

#include "common/windows1252.h"

#include <array>
#include <cstdint>

namespace corvalen::sfx {

namespace {

// Unicode code points of bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kCp437High = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE,
    0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9, 0x00FF, 0x00D6,
    0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA,
    0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB, 0x2591, 0x2592, 0x2593, 0x2502,
    0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514,
    0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550,
    0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C,
    0x2588, 0x2584, 0x258C, 0x2590, 0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320,
    0x2321, 0x00F7, 0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0};

// Writes one, two or three bytes by range; for example U+00E9 gives 0xC3 0xA9.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

char32_t cp437(std::uint8_t b) {
    // Bytes below 0x80 stand for themselves; the rest index the table by their distance from 0x80.
    return b < 0x80 ? b : kCp437High[b - 0x80];
}
char32_t windows1252(std::uint8_t b) {
    // Only 0x80 to 0x9F go through the table; every other byte is its own code point.
    return (b >= 0x80 && b < 0xA0) ? kWindows1252From80To9F[b - 0x80] : b;
}

template <typename Decode> std::string toUtf8(std::string_view text, Decode decode) {
    std::string out;
    // Each input byte yields at least one output byte, so the input size is a lower bound for the
    // result.
    out.reserve(text.size());
    for (const char ch : text)
        appendUtf8(out, decode(static_cast<std::uint8_t>(ch)));
    return out;
}

// Next code point of UTF-8 text; malformed bytes come back as U+FFFD, one byte each.
char32_t nextCodePoint(std::string_view text, std::size_t& i) {
    const auto b = static_cast<std::uint8_t>(text[i++]);
    if (b < 0x80)
        return b;
    const int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : -1;
    if (extra < 0 || i + static_cast<std::size_t>(extra) > text.size())
        return 0xFFFD;
    // The lead byte keeps its low 6 - extra bits: 0xC3 with one extra byte gives 0x03, and the
    // continuation 0xA9 then makes (0x03 << 6) | 0x29 = 0xE9.
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) {
        const auto cont = static_cast<std::uint8_t>(text[i]);
        // A bad continuation byte is not consumed, so the next call reads it as a lead byte of its
        // own.
        if ((cont & 0xC0) != 0x80)
            return 0xFFFD;
        c = (c << 6) | (cont & 0x3F);
        ++i;
    }
    return c;
}

template <typename Decode> std::string fromUtf8(std::string_view text, Decode decode) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const char32_t c = nextCodePoint(text, i);
        char byte = '?';
        // The first matching byte wins; ASCII always maps to itself, since both decoders return
        // bytes below 0x80 unchanged.
        for (int b = 0; b < 256; ++b) {
            if (decode(static_cast<std::uint8_t>(b)) == c) {
                byte = static_cast<char>(b);
                break;
            }
        }
        out.push_back(byte);
    }
    return out;
}

} // namespace

std::string cp437ToUtf8(std::string_view text) {
    return toUtf8(text, cp437);
}
std::string windows1252ToUtf8(std::string_view text) {
    return toUtf8(text, windows1252);
}
std::string utf8ToCp437(std::string_view text) {
    return fromUtf8(text, cp437);
}
std::string utf8ToWindows1252(std::string_view text) {
    return fromUtf8(text, windows1252);
}

} // namespace corvalen::sfx
