#include "des.h"

#include <bit>
#include <string_view>

namespace corvalen::sfx {

namespace {

// The standard's tables, bit numbers counted from 1 at the most significant bit.
constexpr std::uint8_t kIP[64] = {58, 50, 42, 34, 26, 18, 10, 2, 60, 52, 44, 36, 28, 20, 12, 4,
                                  62, 54, 46, 38, 30, 22, 14, 6, 64, 56, 48, 40, 32, 24, 16, 8,
                                  57, 49, 41, 33, 25, 17, 9,  1, 59, 51, 43, 35, 27, 19, 11, 3,
                                  61, 53, 45, 37, 29, 21, 13, 5, 63, 55, 47, 39, 31, 23, 15, 7};
constexpr std::uint8_t kP[32] = {16, 7, 20, 21, 29, 12, 28, 17, 1,  15, 23, 26, 5,  18, 31, 10,
                                 2,  8, 24, 14, 32, 27, 3,  9,  19, 13, 30, 6,  22, 11, 4,  25};
constexpr std::uint8_t kPC1[56] = {57, 49, 41, 33, 25, 17, 9,  1,  58, 50, 42, 34, 26, 18, 10, 2,  59, 51, 43,
                                   35, 27, 19, 11, 3,  60, 52, 44, 36, 63, 55, 47, 39, 31, 23, 15, 7,  62, 54,
                                   46, 38, 30, 22, 14, 6,  61, 53, 45, 37, 29, 21, 13, 5,  28, 20, 12, 4};
constexpr std::uint8_t kPC2[48] = {14, 17, 11, 24, 1,  5,  3,  28, 15, 6,  21, 10, 23, 19, 12, 4,
                                   26, 8,  16, 7,  27, 20, 13, 2,  41, 52, 31, 37, 47, 55, 30, 40,
                                   51, 45, 33, 48, 44, 49, 39, 56, 34, 53, 46, 42, 50, 36, 29, 32};
constexpr std::uint8_t kShifts[16] = {1, 1, 2, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2, 2, 1};
constexpr std::uint8_t kS[8][64] = {
    {14, 4,  13, 1, 2,  15, 11, 8, 3, 10, 6, 12, 5,  9,  0,  7,  0,  15, 7,  4,  14, 2,
     13, 1,  10, 6, 12, 11, 9,  5, 3, 8,  4, 1,  14, 8,  13, 6,  2,  11, 15, 12, 9,  7,
     3,  10, 5,  0, 15, 12, 8,  2, 4, 9,  1, 7,  5,  11, 3,  14, 10, 0,  6,  13},
    {15, 1,  8,  14, 6,  11, 3,  4, 9,  7,  2, 13, 12, 0,  5,  10, 3,  13, 4,  7, 15, 2,
     8,  14, 12, 0,  1,  10, 6,  9, 11, 5,  0, 14, 7,  11, 10, 4,  13, 1,  5,  8, 12, 6,
     9,  3,  2,  15, 13, 8,  10, 1, 3,  15, 4, 2,  11, 6,  7,  12, 0,  5,  14, 9},
    {10, 0,  9,  14, 6, 3,  15, 5,  1,  13, 12, 7, 11, 4,  2,  8,  13, 7, 0,  9, 3, 4,
     6,  10, 2,  8,  5, 14, 12, 11, 15, 1,  13, 6, 4,  9,  8,  15, 3,  0, 11, 1, 2, 12,
     5,  10, 14, 7,  1, 10, 13, 0,  6,  9,  8,  7, 4,  15, 14, 3,  11, 5, 2,  12},
    {7, 13, 14, 3, 0, 6,  9, 10, 1,  2, 8,  5, 11, 12, 4,  15, 13, 8,  11, 5, 6, 15,
     0, 3,  4,  7, 2, 12, 1, 10, 14, 9, 10, 6, 9,  0,  12, 11, 7,  13, 15, 1, 3, 14,
     5, 2,  8,  4, 3, 15, 0, 6,  10, 1, 13, 8, 9,  4,  5,  11, 12, 7,  2,  14},
    {2,  12, 4, 1,  7,  10, 11, 6, 8, 5,  3, 15, 13, 0,  14, 9,  14, 11, 2,  12, 4,  7,
     13, 1,  5, 0,  15, 10, 3,  9, 8, 6,  4, 2,  1,  11, 10, 13, 7,  8,  15, 9,  12, 5,
     6,  3,  0, 14, 11, 8,  12, 7, 1, 14, 2, 13, 6,  15, 0,  9,  10, 4,  5,  3},
    {12, 1,  10, 15, 9,  2,  6, 8,  0, 13, 3,  4,  14, 7,  5, 11, 10, 15, 4, 2, 7, 12,
     9,  5,  6,  1,  13, 14, 0, 11, 3, 8,  9,  14, 15, 5,  2, 8,  12, 3,  7, 0, 4, 10,
     1,  13, 11, 6,  4,  3,  2, 12, 9, 5,  15, 10, 11, 14, 1, 7,  6,  0,  8, 13},
    {4, 11, 2,  14, 15, 0,  8,  13, 3, 12, 9,  7, 5,  10, 6,  1,  13, 0,  11, 7,  4, 9,
     1, 10, 14, 3,  5,  12, 2,  15, 8, 6,  1,  4, 11, 13, 12, 3,  7,  14, 10, 15, 6, 8,
     0, 5,  9,  2,  6,  11, 13, 8,  1, 4,  10, 7, 9,  5,  0,  15, 14, 2,  3,  12},
    {13, 2, 8,  4, 6, 15, 11, 1,  10, 9,  3, 14, 5,  0,  12, 7,  1,  15, 13, 8, 10, 3,
     7,  4, 12, 5, 6, 11, 0,  14, 9,  2,  7, 11, 4,  1,  9,  12, 14, 2,  0,  6, 10, 13,
     15, 3, 5,  8, 2, 1,  14, 7,  4,  10, 8, 13, 15, 12, 9,  0,  3,  5,  6,  11}};

// Bit `n` (from 1, most significant first) of a `width`-bit value.
constexpr std::uint64_t bit(std::uint64_t value, int width, int n) {
    return (value >> (width - n)) & 1;
}

template <std::size_t N>
constexpr std::uint64_t permute(std::uint64_t value, int inWidth, const std::uint8_t (&table)[N]) {
    std::uint64_t out = 0;
    for (std::size_t k = 0; k < N; ++k)
        out = (out << 1) | bit(value, inWidth, table[k]);
    return out;
}

using SpTables = std::array<std::array<std::uint32_t, 64>, 8>;

// The S-box of each group followed by the permutation P, output rotated left by one bit (the rounds
// keep both halves rotated so that the key groups line up with bytes). Made at compile time, so
// the rounds index a constant table with no first-use check.
constexpr SpTables makeSpTables() {
    SpTables sp{};
    for (int g = 0; g < 8; ++g) {
        for (int x = 0; x < 64; ++x) {
            const int row = ((x >> 4) & 2) | (x & 1);
            const int col = (x >> 1) & 0xF;
            const std::uint64_t s = static_cast<std::uint64_t>(kS[g][row * 16 + col]) << (28 - 4 * g);
            sp[static_cast<std::size_t>(g)][static_cast<std::size_t>(x)] =
                std::rotl(static_cast<std::uint32_t>(permute(s, 32, kP)), 1);
        }
    }
    return sp;
}

constexpr SpTables kSp = makeSpTables();

// Exchanges the bits of `b` selected by `mask` with those of `a` `shift` places higher.
constexpr void swapBits(std::uint32_t& a, std::uint32_t& b, int shift, std::uint32_t mask) {
    const std::uint32_t t = ((a >> shift) ^ b) & mask;
    b ^= t;
    a ^= t << shift;
}

// Two halves of a block: after the initial permutation its L and R in the rounds' form (each rotated
// left by one bit), after the final permutation the block's high and low words. Five exchanges of
// bit groups make the initial permutation; the final permutation undoes them in reverse order.
struct Halves {
    std::uint32_t left;
    std::uint32_t right;
};

constexpr Halves initialPermutation(std::uint32_t hi, std::uint32_t lo) {
    swapBits(hi, lo, 4, 0x0F0F0F0F);
    swapBits(hi, lo, 16, 0x0000FFFF);
    swapBits(lo, hi, 2, 0x33333333);
    swapBits(lo, hi, 8, 0x00FF00FF);
    swapBits(hi, lo, 1, 0x55555555);
    return {std::rotl(hi, 1), std::rotl(lo, 1)};
}

// The final permutation of the halves after the last round, taken in the order R16 L16 and in the
// rounds' form; the result is the block's high and low words.
constexpr Halves finalPermutation(std::uint32_t right, std::uint32_t left) {
    std::uint32_t hi = std::rotr(right, 1);
    std::uint32_t lo = std::rotr(left, 1);
    swapBits(hi, lo, 1, 0x55555555);
    swapBits(lo, hi, 8, 0x00FF00FF);
    swapBits(lo, hi, 2, 0x33333333);
    swapBits(hi, lo, 16, 0x0000FFFF);
    swapBits(hi, lo, 4, 0x0F0F0F0F);
    return {hi, lo};
}

// Both permutations are linear in the bits, so they equal the standard's tables when every single
// bit lands where the tables put it.
constexpr bool permutationsMatchTables() {
    std::uint8_t inverse[64] = {};
    for (int k = 0; k < 64; ++k)
        inverse[kIP[k] - 1] = static_cast<std::uint8_t>(k + 1);
    for (int k = 0; k < 64; ++k) {
        const std::uint64_t v = std::uint64_t{1} << k;
        const auto hi = static_cast<std::uint32_t>(v >> 32);
        const auto lo = static_cast<std::uint32_t>(v);
        const Halves ip = initialPermutation(hi, lo);
        if (((std::uint64_t{std::rotr(ip.left, 1)} << 32) | std::rotr(ip.right, 1)) != permute(v, 64, kIP))
            return false;
        const Halves fp = finalPermutation(std::rotl(hi, 1), std::rotl(lo, 1));
        if (((std::uint64_t{fp.left} << 32) | fp.right) != permute(v, 64, inverse))
            return false;
    }
    return true;
}
static_assert(permutationsMatchTables());

std::uint64_t load(const std::uint8_t* p) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v = (v << 8) | p[i];
    return v;
}

std::uint32_t load32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

void store32(std::uint32_t v, std::uint8_t* p) {
    p[0] = static_cast<std::uint8_t>(v >> 24);
    p[1] = static_cast<std::uint8_t>(v >> 16);
    p[2] = static_cast<std::uint8_t>(v >> 8);
    p[3] = static_cast<std::uint8_t>(v);
}

} // namespace

Des::Des(std::span<const std::uint8_t, 8> key) {
    const std::uint64_t cd = permute(load(key.data()), 64, kPC1);
    std::uint32_t c = static_cast<std::uint32_t>(cd >> 28);
    std::uint32_t d = static_cast<std::uint32_t>(cd & 0x0FFFFFFF);
    for (int r = 0; r < 16; ++r) {
        for (int s = 0; s < kShifts[r]; ++s) {
            c = ((c << 1) | (c >> 27)) & 0x0FFFFFFF;
            d = ((d << 1) | (d >> 27)) & 0x0FFFFFFF;
        }
        const std::uint64_t k = permute((static_cast<std::uint64_t>(c) << 28) | d, 56, kPC2);
        std::uint32_t group[8];
        for (int g = 0; g < 8; ++g)
            group[g] = static_cast<std::uint32_t>((k >> (42 - 6 * g)) & 0x3F);
        m_keys[static_cast<std::size_t>(r)] = {
            (group[0] << 24) | (group[2] << 16) | (group[4] << 8) | group[6],
            (group[1] << 24) | (group[3] << 16) | (group[5] << 8) | group[7]};
    }
}

namespace {

// The round function on a half in the rounds' form: the expansion is two views of the half (one
// rotated by four bits), each byte of which holds one six-bit group once the key is mixed in.
inline std::uint32_t f(std::uint32_t half, std::uint32_t keyEven, std::uint32_t keyOdd) {
    const std::uint32_t even = std::rotr(half, 4) ^ keyEven;
    const std::uint32_t odd = half ^ keyOdd;
    return kSp[0][(even >> 24) & 0x3F] ^ kSp[2][(even >> 16) & 0x3F] ^ kSp[4][(even >> 8) & 0x3F] ^
           kSp[6][even & 0x3F] ^ kSp[1][(odd >> 24) & 0x3F] ^ kSp[3][(odd >> 16) & 0x3F] ^
           kSp[5][(odd >> 8) & 0x3F] ^ kSp[7][odd & 0x3F];
}

} // namespace

template <bool Decipher> void Des::run(std::uint8_t* data, std::size_t blocks) const {
    const auto key = [this](int round) -> const RoundKey& {
        return m_keys[static_cast<std::size_t>(Decipher ? 15 - round : round)];
    };
    std::size_t at = 0;
    // Two independent blocks side by side: their table look-ups overlap, where one block alone waits
    // on each round's loads before the next round can start.
    for (; at + 2 <= blocks; at += 2) {
        std::uint8_t* p = data + at * kDesBlock;
        auto [l0, r0] = initialPermutation(load32(p), load32(p + 4));
        auto [l1, r1] = initialPermutation(load32(p + 8), load32(p + 12));
        for (int r = 0; r < 16; r += 2) {
            const RoundKey& k1 = key(r);
            const RoundKey& k2 = key(r + 1);
            l0 ^= f(r0, k1.even, k1.odd);
            l1 ^= f(r1, k1.even, k1.odd);
            r0 ^= f(l0, k2.even, k2.odd);
            r1 ^= f(l1, k2.even, k2.odd);
        }
        const Halves out0 = finalPermutation(r0, l0);
        const Halves out1 = finalPermutation(r1, l1);
        store32(out0.left, p);
        store32(out0.right, p + 4);
        store32(out1.left, p + 8);
        store32(out1.right, p + 12);
    }
    if (at < blocks) {
        std::uint8_t* p = data + at * kDesBlock;
        auto [l, r] = initialPermutation(load32(p), load32(p + 4));
        for (int round = 0; round < 16; round += 2) {
            const RoundKey& k1 = key(round);
            const RoundKey& k2 = key(round + 1);
            l ^= f(r, k1.even, k1.odd);
            r ^= f(l, k2.even, k2.odd);
        }
        const Halves out = finalPermutation(r, l);
        store32(out.left, p);
        store32(out.right, p + 4);
    }
}

std::uint64_t Des::decipherBlock(std::uint64_t block) const {
    std::array<std::uint8_t, kDesBlock> bytes{};
    for (int i = 7; i >= 0; --i, block >>= 8)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(block);
    run<true>(bytes.data(), 1);
    return load(bytes.data());
}

std::uint64_t Des::encipherBlock(std::uint64_t block) const {
    std::array<std::uint8_t, kDesBlock> bytes{};
    for (int i = 7; i >= 0; --i, block >>= 8)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(block);
    run<false>(bytes.data(), 1);
    return load(bytes.data());
}

void Des::decipher(std::span<std::uint8_t> data) const {
    run<true>(data.data(), data.size() / kDesBlock);
}

void Des::encipher(std::span<std::uint8_t> data) const {
    run<false>(data.data(), data.size() / kDesBlock);
}

std::array<std::uint8_t, 8> desKeyFromPassword(std::string_view password) {
    std::array<std::uint8_t, 8> key{};
    for (std::size_t i = 0; i < key.size() && i < password.size(); ++i)
        key[i] = static_cast<std::uint8_t>(password[i]);
    return key;
}

} // namespace corvalen::sfx
