/*
 * Implements the traditional ZIP cipher: the three keys start from fixed values and are stepped
 * once for each password byte, then once for each plain byte. The stream byte that masks each data
 * byte is drawn from the third key. checkPassword runs a trial copy over the 12-byte header and
 * hands it out only when it passes.
 */
#include "zip_crypto.h"

#include <array>

namespace corvalen::sfx {

namespace {
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr auto kCrcTable = makeCrcTable();
} // namespace

std::uint32_t crc32Step(std::uint32_t crc, std::uint8_t byte) {
    return kCrcTable[(crc ^ byte) & 0xFF] ^ (crc >> 8);
}

ZipCryptoKeys::ZipCryptoKeys(std::string_view password) {
    for (const char c : password)
        update(static_cast<std::uint8_t>(c));
}

void ZipCryptoKeys::update(std::uint8_t plain) {
    m_k0 = crc32Step(m_k0, plain);
    m_k1 = (m_k1 + (m_k0 & 0xFF)) * 134775813u + 1;
    m_k2 = crc32Step(m_k2, static_cast<std::uint8_t>(m_k1 >> 24));
}

std::uint8_t ZipCryptoKeys::streamByte() const {
    const std::uint16_t temp = static_cast<std::uint16_t>(m_k2 | 2);
    const std::uint32_t t = temp;
    return static_cast<std::uint8_t>((t * (t ^ 1u)) >> 8);
}

void ZipCryptoKeys::decrypt(std::span<std::uint8_t> bytes) {
    for (auto& b : bytes) {
        b ^= streamByte();
        // The key step takes the recovered plain byte, so decrypt and encrypt stay in step as long
        // as both see the same plain data.
        update(b);
    }
}

void ZipCryptoKeys::encrypt(std::span<std::uint8_t> bytes) {
    for (auto& b : bytes) {
        const std::uint8_t plain = b;
        b ^= streamByte();
        update(plain);
    }
}

bool checkPassword(std::string_view password, std::span<const std::uint8_t, kEncryptionHeaderSize> header,
                   std::uint8_t checkByte, ZipCryptoKeys& keys) {
    ZipCryptoKeys trial(password);
    std::array<std::uint8_t, kEncryptionHeaderSize> plain{};
    std::copy(header.begin(), header.end(), plain.begin());
    trial.decrypt(plain);
    // On a mismatch `keys` is left untouched.
    if (plain.back() != checkByte)
        return false;
    keys = trial;
    return true;
}

} // namespace corvalen::sfx
