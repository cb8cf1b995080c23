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

// Whether `length` bytes of enciphered data can be whole: the 50-byte header and at least one block,
// all blocks whole. Anything else was cut short or padded on the way.
bool isWholeCipherLength(std::uint64_t length);

enum class DecipherResult {
    Deciphered,
    Damaged,    // the length is not whole, or the last block's length byte is above 7
    FileFailed, // a file could not be read or written
};

// Deciphers `input` into the file of decipheredName(input); when that succeeds `input` is replaced by
// the result, otherwise it stays as it was.
DecipherResult decipherFileInPlace(const std::filesystem::path& input, const Des& des);

} // namespace corvalen::sfx
