#include "directory_loop.h"

#include "codepage.h"
#include "host_paths.h"
#include "prompt_texts.h"
#include "zip_format.h"

namespace corvalen::sfx {

namespace {

constexpr const char* kDirectoryDamaged = "The archive's directory lies outside the file or is damaged.";

// One entry's data, found through its local header.
class DirectoryEntryContent final : public EntryContent {
public:
    DirectoryEntryContent(BinaryFile& archive, std::uint64_t offsetBias, const CentralEntry& entry)
        : archive_(archive), offsetBias_(offsetBias), entry_(entry) {}

    EntryOutcome find(EntryData& data) override {
        if (entry_.localHeaderOffset < offsetBias_)
            return EntryOutcome::Broken;
        const std::uint64_t headerPosition = entry_.localHeaderOffset - offsetBias_;
        LocalHeader local;
        if (readLocalHeader(archive_, headerPosition, local) != ReadError::None)
            return EntryOutcome::Broken;
        std::uint64_t dataPosition = local.dataOffset(headerPosition);
        std::uint64_t length = entry_.compressedSize;
        const bool encrypted = (local.flags & kFlagEncrypted) != 0;
        if (encrypted && length < kEncryptionHeaderSize)
            return EntryOutcome::Failed;
        if (dataPosition > archive_.size() || archive_.size() - dataPosition < length)
            return EntryOutcome::Broken;
        if (encrypted) {
            data.encryptionHeader.emplace();
            if (archive_.readAt(dataPosition, *data.encryptionHeader) != kEncryptionHeaderSize)
                return EntryOutcome::Broken;
            data.passwordCheck = passwordCheckByte(local.flags, local.crc, local.dosTime);
            dataPosition += kEncryptionHeaderSize;
            length -= kEncryptionHeaderSize;
        }
        source_.emplace(archive_, dataPosition, length);
        data.source = &*source_;
        data.length = length;
        data.method = entry_.method;
        data.crc = entry_.crc;
        data.uncompressedSize = entry_.uncompressedSize;
        data.dosDate = entry_.dosDate;
        data.dosTime = entry_.dosTime;
        return EntryOutcome::Written;
    }

private:
    BinaryFile& archive_;
    std::uint64_t offsetBias_;
    const CentralEntry& entry_;
    std::optional<FileRangeSource> source_;
};

} // namespace

ArchiveDirectory readDirectory(BinaryFile& archive, std::uint64_t offsetBias) {
    ArchiveDirectory directory;
    const auto end = findEndRecord(archive);
    if (!end)
        return directory;
    directory.found = true;
    directory.entryCount = end->entryCount;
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
        facts.name = (entry.flags & kFlagUtf8Name) != 0 ? entry.rawName : cp437ToUtf8(entry.rawName);
        facts.shownPath = displayPath(destination, facts.name);
        facts.attributes = entry.dosAttributes;
        run.progress(run.permille(), texts::extractingText(facts.shownPath));
        DirectoryEntryContent content(archive, offsetBias, entry);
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
        case EntryOutcome::Failed:
            break;
        }
        if (run.aborted())
            return run.cancelled();
    }
    return givenUp ? ExtractResult::Incomplete : ExtractResult::Completed;
}

} // namespace corvalen::sfx
