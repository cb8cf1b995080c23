#pragma once

// The traditional PKWARE ZIP encryption: three 32-bit keys driven by the password and by every plain
// byte, with a 12-byte encryption header in front of the entry data.

#include "zip_format.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace corvalen::sfx {

inline constexpr std::size_t kEncryptionHeaderSize = 12;

// One step of the standard CRC-32 (polynomial 0xEDB88320) on a single byte.
std::uint32_t crc32Step(std::uint32_t crc, std::uint8_t byte);

class ZipCryptoKeys {
public:
    explicit ZipCryptoKeys(std::string_view password);

    void decrypt(std::span<std::uint8_t> bytes);
    void encrypt(std::span<std::uint8_t> bytes);

private:
    std::uint8_t streamByte() const;
    void update(std::uint8_t plain);

    std::uint32_t m_k0 = 0x12345678;
    std::uint32_t m_k1 = 0x23456789;
    std::uint32_t m_k2 = 0x34567890;
};

// The byte the last deciphered header byte must equal: the high byte of the CRC-32, or of the DOS
// time for entries written with a data descriptor (flag bit 3), as Info-ZIP does.
inline std::uint8_t passwordCheckByte(std::uint16_t flags, std::uint32_t crc, std::uint16_t dosTime) {
    return (flags & kFlagDataDescriptor) != 0 ? static_cast<std::uint8_t>(dosTime >> 8)
                                              : static_cast<std::uint8_t>(crc >> 24);
}

// Keys set up by `password` and advanced over `header` when the password passes the check;
// otherwise false.
bool checkPassword(std::string_view password, std::span<const std::uint8_t, kEncryptionHeaderSize> header,
                   std::uint8_t checkByte, ZipCryptoKeys& keys);

} // namespace corvalen::sfx
