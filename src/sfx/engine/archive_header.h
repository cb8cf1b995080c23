#pragma once

// The archive header between the marker and the archive data: four flag bytes and four zero-ended
// strings that together fit in 1700 bytes.

#include "extractor.h"
#include "file_io.h"

#include <cstdint>
#include <optional>
#include <span>

namespace corvalen::sfx {

inline constexpr std::size_t kHeaderStringsLimit = 1700;
inline constexpr std::uint64_t kPartNumberPosition = 992;
inline constexpr std::uint64_t kAnotherPartPosition = 994;

struct ParsedHeader {
    ArchiveHeader header;
    std::size_t length = 0; // flag bytes and strings with their zero bytes: archive start - marker - 8
};

// `bytes` starts right after the marker. nullopt when the flags are cut off or the fourth string has
// no zero byte within the limit.
std::optional<ParsedHeader> parseHeader(std::span<const std::uint8_t> bytes);

// Reads the header that follows a marker at `markerPosition`.
std::optional<ParsedHeader> readHeader(BinaryFile& file, std::uint64_t markerPosition);

// The two-byte part number at 992 and the another-part-follows byte at 994 (0 when the file is short).
std::uint16_t readPartNumber(BinaryFile& file);
bool readAnotherPartFollows(BinaryFile& file);

} // namespace corvalen::sfx
