/*
 * Reads a zip archive's central directory and extracts through it. readDirectory walks the chain
 * of central entries once to count them and total their sizes. extractFromDirectory walks the
 * chain again, names each entry and hands the writer a DirectoryEntryContent whose data is located
 * only when the writer asks. Each offset recorded in the archive is reduced by offsetBias to give
 * a file position, and one below the bias counts as damage.
 */
#include "directory_loop.h"

#include "codepage.h"
#include "host_paths.h"
#include "prompt_texts.h"
#include "zip_format.h"

namespace corvalen::sfx {

namespace {

// Used both for a directory already marked damaged and for a central entry that fails to read
// during extraction.
constexpr const char* kDirectoryDamaged = "The archive's directory lies outside the file or is damaged.";

// One entry's data, found through its local header.
class DirectoryEntryContent final : public EntryContent {
public:
    DirectoryEntryContent(BinaryFile& archive, std::uint64_t offsetBias, const CentralEntry& entry)
        : m_archive(archive), m_offsetBias(offsetBias), m_entry(entry) {}

    EntryOutcome find(EntryData& data) override {
        // An offset below the bias would wrap when subtracted, so it is treated as pointing
        // outside the file.
        if (m_entry.localHeaderOffset < m_offsetBias)
            return EntryOutcome::Broken;
        const std::uint64_t headerPosition = m_entry.localHeaderOffset - m_offsetBias;
        LocalHeader local;
        if (readLocalHeader(m_archive, headerPosition, local) != ReadError::None)
            return EntryOutcome::Broken;
        std::uint64_t dataPosition = local.dataOffset(headerPosition);
        std::uint64_t length = m_entry.compressedSize;
        const bool encrypted = (local.flags & kFlagEncrypted) != 0;
        // An encrypted entry too short to hold even the encryption header is reported as Failed
        // rather than Broken.
        if (encrypted && length < kEncryptionHeaderSize)
            return EntryOutcome::Failed;
        // The position is tested first so that size - dataPosition cannot wrap.
        if (dataPosition > m_archive.size() || m_archive.size() - dataPosition < length)
            return EntryOutcome::Broken;
        if (encrypted) {
            data.encryptionHeader.emplace();
            if (m_archive.readAt(dataPosition, *data.encryptionHeader) != kEncryptionHeaderSize)
                return EntryOutcome::Broken;
            // The check byte comes from the local header's flags, crc and time, while the sizes,
            // method, crc and dates handed on come from the central entry.
            data.passwordCheck = passwordCheckByte(local.flags, local.crc, local.dosTime);
            dataPosition += kEncryptionHeaderSize;
            length -= kEncryptionHeaderSize;
        }
        // The source lives in this object and data.source points into it, so the data is usable
        // only while this content exists.
        m_source.emplace(m_archive, dataPosition, length);
        data.source = &*m_source;
        data.length = length;
        data.method = m_entry.method;
        data.crc = m_entry.crc;
        data.uncompressedSize = m_entry.uncompressedSize;
        data.dosDate = m_entry.dosDate;
        data.dosTime = m_entry.dosTime;
        return EntryOutcome::Written;
    }

private:
    BinaryFile& m_archive;
    std::uint64_t m_offsetBias;
    const CentralEntry& m_entry;
    std::optional<FileRangeSource> m_source;
};

} // namespace

ArchiveDirectory readDirectory(BinaryFile& archive, std::uint64_t offsetBias) {
    ArchiveDirectory directory;
    const auto end = findEndRecord(archive);
    if (!end)
        return directory;
    directory.found = true;
    directory.entryCount = end->entryCount;
    // Such an offset would wrap when reduced, so the directory is marked damaged with its count
    // already set.
    if (end->directoryOffset < offsetBias) {
        directory.damaged = true;
        return directory;
    }
    directory.position = end->directoryOffset - offsetBias;
    std::uint64_t position = directory.position;
    CentralEntry entry;
    for (std::uint32_t i = 0; i < directory.entryCount; ++i) {
        if (readCentralEntry(archive, position, entry) != ReadError::None) {
            directory.damaged = true;
            return directory;
        }
        // Sums the uncompressed sizes; a bad entry stops the walk with damaged set and the total
        // covering only the entries read.
        directory.totalSize += entry.uncompressedSize;
        position = entry.next;
    }
    return directory;
}

ExtractResult extractFromDirectory(BinaryFile& archive, std::uint64_t offsetBias,
                                   const ArchiveDirectory& directory,
                                   const std::filesystem::path& destination, ExtractionRun& run,
                                   EntryWriter& writer) {
    if (directory.damaged)
        return run.broken(kDirectoryDamaged);
    // Without a directory the result can be Incomplete at best.
    bool givenUp = !directory.found;
    std::uint64_t position = directory.position;
    CentralEntry entry;
    for (std::uint32_t i = 0; i < directory.entryCount; ++i) {
        run.processEvents();
        if (run.aborted())
            return run.cancelled();
        if (readCentralEntry(archive, position, entry) != ReadError::None)
            return run.broken(kDirectoryDamaged);
        position = entry.next;
        EntryFacts facts;
        // Names flagged as UTF-8 are taken as they are; all others are code page 437 text.
        facts.name = (entry.flags & kFlagUtf8Name) != 0 ? entry.rawName : cp437ToUtf8(entry.rawName);
        facts.shownPath = displayPath(destination, facts.name);
        facts.attributes = entry.dosAttributes;
        run.progress(run.permille(), texts::extractingText(facts.shownPath));
        DirectoryEntryContent content(archive, offsetBias, entry);
        // Broken and Cancelled end the run, Skipped lets it go on but makes the result Incomplete,
        // and every other outcome, Failed included, leaves the result as it was.
        switch (writer.writeAsking(facts, destination, content)) {
        case EntryOutcome::Broken:
            return run.broken("The entry " + facts.name + " points outside the archive file.");
        case EntryOutcome::Cancelled:
            return run.cancelled();
        case EntryOutcome::Skipped:
            givenUp = true;
            break;
        case EntryOutcome::Written:
        case EntryOutcome::NotReplaced:
        case EntryOutcome::LeftOut:
        case EntryOutcome::Failed:
            break;
        }
        // Checked again so that a cancel made while the writer ran stops the run before the next
        // entry is read.
        if (run.aborted())
            return run.cancelled();
    }
    return givenUp ? ExtractResult::Incomplete : ExtractResult::Completed;
}

} // namespace corvalen::sfx
