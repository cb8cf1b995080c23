#pragma once

// The extraction loop over a spanned archive: no directory; the entries are found one after the
// other by their local headers in a stream that runs across the part files.

#include "des.h"
#include "entry_writer.h"
#include "extraction_run.h"
#include "spanned_stream.h"
#include "work_folder.h"

#include <filesystem>

namespace corvalen::sfx {

struct SpannedArchive {
    std::filesystem::path executable;       // the first part; later parts are named after it
    std::filesystem::path partSearchFolder; // searched after the executable's folder; may be empty
    SpannedStream::Part first;              // the first part's archive data
    int firstPartNumber = 1;
    const Des* key = nullptr; // later parts are deciphered with it; null when not enciphered
};

// Writes every entry of the stream. Incomplete when an entry was given up; Failed when a part could
// not be had or read; Cancelled when the operator cancelled, the question for a part included.
ExtractResult extractSpanned(SpannedArchive archive, WorkFolder& work,
                             const std::filesystem::path& destination, ExtractionRun& run,
                             EntryWriter& writer);

} // namespace corvalen::sfx
