#pragma once

// An archive enciphered as a whole with DES: its data is copied into a temporary file and deciphered
// there, and reading goes on in that copy. Used for the first part as it is opened and for every
// later part of a spanned archive.

#include "des.h"
#include "extractor.h"
#include "file_io.h"
#include "whole_archive.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace corvalen::sfx {

// Copies the data of `source` from `dataStart` to its end into `copy` and deciphers it there.
DecipherResult decipherArchiveCopy(BinaryFile& source, std::uint64_t dataStart,
                                   const std::filesystem::path& copy, const Des& key);

struct OpenedCipher {
    OpenResult result = OpenResult::Opened;
    std::optional<Des> key; // the key that opened the archive
    BinaryFile plain;       // the deciphered copy
    std::string error;      // why it did not open
};

// Deciphers the first part's archive data into `copy`, asking for the password until one opens it:
// the deciphered data must start with a local header. `desPassword` holds a password given before
// (asked for when empty); after success it holds the sentinel that stands for "deciphered". Data
// that is not whole blocks, or whose last block has a length byte out of range, is damaged: no
// password can help it, so it is not asked for again.
OpenedCipher openEncipheredArchive(BinaryFile& archive, std::uint64_t dataStart,
                                   const std::filesystem::path& copy, ExtractorPrompts& prompts,
                                   std::string& desPassword);

} // namespace corvalen::sfx
