#pragma once

// The extraction loop over an archive with a central directory: the directory names the entries,
// each entry's data is read at its local header.

#include "entry_writer.h"
#include "extraction_run.h"
#include "file_io.h"

#include <cstdint>
#include <filesystem>

namespace corvalen::sfx {

struct ArchiveDirectory {
    bool found = false;   // an end record was found
    bool damaged = false; // the directory lies outside the file or a header in it is damaged
    std::uint32_t entryCount = 0;
    std::uint64_t totalSize = 0; // uncompressed, of the entries read before any damage
    std::uint64_t position = 0;  // of the first central header in `archive`
};

// Finds the end record and walks the directory. ZIP offsets count from the start of the executable;
// `offsetBias` is where the archive started there, when `archive` is a deciphered copy (else 0).
ArchiveDirectory readDirectory(BinaryFile& archive, std::uint64_t offsetBias);

// Writes every entry the directory names. Incomplete when an entry was given up, or when there is no
// directory at all (a bundle cut short loses its end record).
ExtractResult extractFromDirectory(BinaryFile& archive, std::uint64_t offsetBias,
                                   const ArchiveDirectory& directory,
                                   const std::filesystem::path& destination, ExtractionRun& run,
                                   EntryWriter& writer);

} // namespace corvalen::sfx
