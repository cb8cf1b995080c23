#pragma once

// Writes one entry of the archive into the destination folder. Both loops, the one over the central
// directory and the one over a spanned archive's stream, hand every entry to this one writer, so the
// refusal of names that would land outside the destination lives here and nowhere else.

#include "entry_decoder.h"
#include "extraction_policy.h"
#include "extraction_run.h"
#include "zip_crypto.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace corvalen::sfx {

enum class EntryOutcome {
    Written,
    NotReplaced, // the operator answered "No" to overwriting an existing file
    Skipped,     // given up after a failure: the operator chose to go on without it
    LeftOut,     // the policy does not admit the entry: nothing was written, and that is no failure
    Failed,      // the file could not be written or the data could not be decoded
    Cancelled,
    Broken, // the entry's data lies outside the archive: the archive is damaged
};

using EncryptionHeader = std::array<std::uint8_t, kEncryptionHeaderSize>;

// What the loop knows of an entry before its data is found.
struct EntryFacts {
    std::string name;            // UTF-8, as named inside the archive
    std::string shownPath;       // the target as the operator sees it in the status line and the boxes
    std::uint8_t attributes = 0; // DOS attributes, the directory bit included
};

// Where the entry's data is and how it decodes.
struct EntryData {
    ByteSource* source = nullptr;
    // Compressed bytes after the encryption header; nullopt lets a Deflate stream run to its end.
    std::optional<std::uint64_t> length;
    std::uint16_t method = 0;
    std::uint32_t crc = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t dosDate = 0;
    std::uint16_t dosTime = 0;
    std::optional<EncryptionHeader> encryptionHeader; // present when the entry is encrypted
    std::uint8_t passwordCheck = 0;                   // the byte the deciphered header must end in
};

// The loop's side of one entry: where its data comes from and whether it can be read again.
class EntryContent {
public:
    virtual ~EntryContent() = default;
    // Finds the entry's data. Written: `data` is filled; Broken: it lies outside the archive; Failed:
    // it cannot be used.
    virtual EntryOutcome find(EntryData& data) = 0;
    // The data is about to be read.
    virtual void startReading() {}
    // false once the data has been read and cannot be read a second time.
    virtual bool canReadAgain() const { return true; }
    // false when the extraction error box cannot help (the archive itself cannot be read further).
    virtual bool errorCanBeAsked() const { return true; }
};

class EntryWriter {
public:
    // `zipPassword` is the password that passed last; it is tried first and kept for the next run.
    EntryWriter(ExtractionRun& run, std::string& zipPassword, bool overwritePrompt,
                const ExtractionPolicy& policy)
        : m_run(run), m_zipPassword(zipPassword), m_overwritePrompt(overwritePrompt), m_policy(policy) {}

    // Writes the entry under `destination`. After a failure the operator is asked whether to try
    // again, go on without it (Skipped) or cancel.
    EntryOutcome writeAsking(const EntryFacts& entry, const std::filesystem::path& destination,
                             EntryContent& content);

private:
    EntryOutcome write(const EntryFacts& entry, const std::filesystem::path& destination,
                       EntryContent& content);
    std::optional<ZipCryptoKeys> keysFor(const EntryData& data, const std::string& nameInArchive);
    EntryOutcome prepareTarget(const std::filesystem::path& target, const std::string& shown);
    EntryOutcome decodeInto(const std::filesystem::path& target, const EntryData& data, ZipCryptoKeys* keys);

    ExtractionRun& m_run;
    std::string& m_zipPassword;
    bool m_overwritePrompt; // cleared by "Yes to All"
    const ExtractionPolicy& m_policy;
};

} // namespace corvalen::sfx
