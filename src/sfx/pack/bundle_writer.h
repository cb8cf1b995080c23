#pragma once

// Makes self-extractor bundles: a stub program, the marker, the archive header and a ZIP archive of
// the given entries, optionally with ZipCrypto entries, DES encipherment of the whole archive and
// splitting into numbered parts.

#include "sfx/engine/extractor.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace corvalen::sfx::pack {

using Bytes = std::vector<std::uint8_t>;

struct PackEntry {
    std::string name; // UTF-8, folders separated by "/"
    Bytes data;
    bool directory = false;
    std::uint16_t dosDate = (44 << 9) | (9 << 5) | 2; // 09/02/2024
    std::uint16_t dosTime = (12 << 11);               // 12:00:00
    std::uint8_t attributes = 0x20;                   // DOS attributes; 0x10 is added for directories
};

enum class Method { Stored = 0, Deflate = 8 };

struct PackOptions {
    ArchiveHeader header; // the four flags and four texts; spanned and enciphered are set below
    Method method = Method::Deflate;
    int level = 6;              // Deflate level 1 to 9
    std::string zipPassword;    // non-empty: every file entry uses traditional PKWARE encryption
    std::string desPassword;    // non-empty: the archive is DES-enciphered as a whole
    std::uint64_t partSize = 0; // non-zero: archive bytes per part; the bundle becomes spanned
    std::uint32_t seed = 0;     // random source of the encryption headers (0: from the system)
};

// The header bytes after the marker: four flags and the four zero-ended Windows-1252 strings.
// Throws std::invalid_argument when the strings do not fit in 1700 bytes.
Bytes encodeHeader(const ArchiveHeader& header);

// A ZIP archive of `entries` whose offsets count from `base` (where the archive will start in the
// file). The high byte of each local header's flags carries the entry's DOS attributes, as the engine
// reads them in spanned archives.
Bytes buildZip(const std::vector<PackEntry>& entries, const PackOptions& options, std::uint64_t base);

// Enciphers data as a whole: the 50-byte header, then 8-byte blocks, the last one ending in the count
// of its data bytes.
Bytes encipherWhole(const Bytes& plain, const std::string& password);

// The files of a bundle: one for an unspanned bundle, else one per part in order. Throws
// std::invalid_argument for a stub that cannot carry the bundle (stub_check.h).
std::vector<Bytes> buildBundle(const Bytes& stub, const std::vector<PackEntry>& entries, PackOptions options);

// The file name of part `part` (from 1) of a bundle named `first`: the first part keeps the name,
// later ones have the number put before the last four characters ("pix.exe", "pix2.exe", ...), so
// the engine's name pattern finds them.
std::filesystem::path partPath(const std::filesystem::path& first, int part);

// Writes the bundle's files; returns their paths.
std::vector<std::filesystem::path> writeBundle(const std::filesystem::path& out, const Bytes& stub,
                                               const std::vector<PackEntry>& entries,
                                               const PackOptions& options);

} // namespace corvalen::sfx::pack
