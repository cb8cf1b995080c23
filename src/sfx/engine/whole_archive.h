#pragma once

// Archives enciphered as a whole with DES: a 50-byte header, then 8-byte blocks; the eighth byte of
// the last deciphered block says how many of its bytes (0 to 7) belong to the data.

#include "des.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace corvalen::sfx {

inline constexpr std::size_t kCipherHeaderSize = 50;
inline constexpr std::string_view kCipherHeaderText = "Brix encrypted file.";

// The name of the deciphered copy: ".zme" becomes ".~~~", another extension becomes ".zme", a name
// without an extension gets ".zme" appended.
std::filesystem::path decipheredName(const std::filesystem::path& enciphered);

// Deciphers `input` into the file of decipheredName(input); on success `input` is replaced by the
// result. false when a file fails or the length is not 50 + a multiple of 8 (or the last block's
// length byte is above 7).
bool decipherFileInPlace(const std::filesystem::path& input, const Des& des);

} // namespace corvalen::sfx
