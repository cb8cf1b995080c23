#pragma once

// The 8-byte archive marker that ends the extractor program, and the search for it.

#include "file_io.h"

#include <array>
#include <cstdint>
#include <optional>

namespace corvalen::sfx {

inline constexpr std::size_t kMarkerSize = 8;
inline constexpr std::size_t kMarkerBlock = 5000;

// The marker, made at run time: the program that searches its own file for it must not hold it.
std::array<std::uint8_t, kMarkerSize> archiveMarker();

// Position of the first marker in `file`, searched from the start in blocks of 5000 bytes.
std::optional<std::uint64_t> findMarker(BinaryFile& file);

} // namespace corvalen::sfx
