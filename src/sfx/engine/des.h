#pragma once

// DES (FIPS 46-3) on 8-byte blocks in ECB mode. The key's parity bits are ignored. The key schedule
// is made once, in the constructor; the round function runs on combined S-box and permutation
// tables made at compile time from the standard's tables, and the initial and final permutations
// are exchanges of bit groups between the block's halves.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace corvalen::sfx {

inline constexpr std::size_t kDesBlock = 8;

class Des {
public:
    explicit Des(std::span<const std::uint8_t, 8> key);

    // In place; `data.size()` must be a multiple of 8 (a shorter tail is left alone).
    void decipher(std::span<std::uint8_t> data) const;
    void encipher(std::span<std::uint8_t> data) const;

    std::uint64_t decipherBlock(std::uint64_t block) const;
    std::uint64_t encipherBlock(std::uint64_t block) const;

private:
    struct RoundKey {
        std::uint32_t even; // key groups 1, 3, 5, 7 (counting from 1), one per byte
        std::uint32_t odd;  // key groups 2, 4, 6, 8
    };
    // Runs the cipher in place on `blocks` whole blocks from `data`.
    template <bool Decipher> void run(std::uint8_t* data, std::size_t blocks) const;

    std::array<RoundKey, 16> m_keys{};
};

// The DES key of a password: its first 8 bytes, padded with zero bytes.
std::array<std::uint8_t, 8> desKeyFromPassword(std::string_view password);

} // namespace corvalen::sfx
