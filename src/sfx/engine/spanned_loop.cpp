#include "spanned_loop.h"

#include "archive_header.h"
#include "codepage.h"
#include "disk.h"
#include "enciphered_archive.h"
#include "file_system.h"
#include "host_paths.h"
#include "marker.h"
#include "prompt_texts.h"
#include "zip_format.h"

namespace corvalen::sfx {

namespace {

constexpr std::uint32_t kSpannedEntryLimit = 1'000'000;

// Finds and opens the parts after the first, asking the operator where a part is when it is in
// neither the executable's folder nor the part-search folder.
class PartFetcher {
public:
    PartFetcher(const SpannedArchive& archive, WorkFolder& work, ExtractionRun& run)
        : m_executable(archive.executable), m_partSearchFolder(archive.partSearchFolder), m_key(archive.key),
          m_partNumber(archive.firstPartNumber), m_work(work), m_run(run) {}

    // The next part's data after its marker and the 4-byte count; nullopt when it cannot be had.
    std::optional<SpannedStream::Part> next() {
        const int part = m_partNumber + 1;
        const auto path = locate(part);
        if (!path)
            return std::nullopt;
        BinaryFile file = BinaryFile::open(*path, BinaryFile::Mode::Read);
        const auto marker = file.isOpen() ? findMarker(file) : std::nullopt;
        if (!marker) {
            m_run.setLastError("Part " + std::to_string(part) + " of the archive holds no archive data.");
            return std::nullopt;
        }
        m_work.removeFiles();
        m_partNumber = part;
        SpannedStream::Part next;
        next.anotherPart = readAnotherPartFollows(file);
        std::uint64_t dataStart = *marker + kMarkerSize + 4;
        if (m_key != nullptr) {
            const auto copy = m_work.fileForPart(part);
            if (decipherArchiveCopy(file, dataStart, copy, *m_key) != DecipherResult::Deciphered) {
                m_run.setLastError("Part " + std::to_string(part) +
                                   " of the archive could not be deciphered.");
                return std::nullopt;
            }
            file = BinaryFile::open(copy, BinaryFile::Mode::Read);
            dataStart = 0;
        }
        next.file = std::move(file);
        next.dataStart = dataStart;
        return next;
    }

    // The operator cancelled the question for a part.
    bool cancelled() const { return m_cancelled; }

private:
    std::optional<std::filesystem::path> locate(int part) {
        const std::string pattern = partNamePattern(m_executable.filename().string());
        for (const auto& folder : partSearchFolders(m_executable, m_partSearchFolder)) {
            if (auto found = findPartFile(folder, pattern, part))
                return found;
        }
        const std::string exe = m_executable.string();
        const auto floppy = floppyDrive(exe);
        for (;;) {
            std::filesystem::path folder;
            if (floppy) {
                if (!m_run.prompts().insertDisk(part, *floppy)) {
                    m_cancelled = true;
                    return std::nullopt;
                }
                folder = executableFolder(m_executable);
            } else {
                const auto answer = m_run.prompts().partLocation(part, exe);
                if (!answer) {
                    m_cancelled = true;
                    return std::nullopt;
                }
                folder = std::filesystem::path(*answer);
                if (!disk::isFolder(folder))
                    folder = folder.parent_path();
            }
            if (auto found = findPartFile(folder.empty() ? "." : folder, pattern, part))
                return found;
        }
    }

    std::filesystem::path m_executable;
    std::filesystem::path m_partSearchFolder;
    const Des* m_key;
    int m_partNumber;
    WorkFolder& m_work;
    ExtractionRun& m_run;
    bool m_cancelled = false;
};

// One entry's data, read from the stream once: its local header, name and encryption header are
// already read.
class StreamEntryContent final : public EntryContent {
public:
    StreamEntryContent(SpannedStream& stream, const EntryData& data) : m_stream(stream), m_data(data) {}

    EntryOutcome find(EntryData& data) override {
        data = m_data;
        return EntryOutcome::Written;
    }
    void startReading() override { m_read = true; }
    bool canReadAgain() const override { return !m_read; }
    bool errorCanBeAsked() const override { return !m_stream.failed(); }

private:
    SpannedStream& m_stream;
    EntryData m_data;
    bool m_read = false;
};

// Reads the entry's name and extra field after its local header. false when the stream ends first.
bool readEntryName(SpannedStream& stream, const LocalHeader& local, const std::filesystem::path& destination,
                   EntryFacts& facts) {
    std::string raw(local.nameLength, '\0');
    if (stream.read(std::span(reinterpret_cast<std::uint8_t*>(raw.data()), raw.size())) != raw.size() ||
        !stream.skip(local.extraLength))
        return false;
    // The high byte of the flags holds the DOS attributes here, and names are code page 437 always.
    facts.name = cp437ToUtf8(raw);
    facts.shownPath = displayPath(destination, facts.name);
    facts.attributes = static_cast<std::uint8_t>(local.flags >> 8);
    return true;
}

// The entry's data as the local header describes it, with its encryption header read. false when
// the stream ends first.
bool readEntryData(SpannedStream& stream, const LocalHeader& local, EntryData& data) {
    // A stored entry without a compressed size is copied for its uncompressed size; a Deflate entry
    // without one runs to the end of its stream.
    data.length = local.compressedSize;
    if (local.compressedSize == 0 && local.uncompressedSize != 0)
        data.length = local.method == 0 ? std::optional<std::uint64_t>(local.uncompressedSize) : std::nullopt;
    if ((local.flags & kFlagEncrypted) != 0) {
        data.encryptionHeader.emplace();
        if ((data.length && *data.length < kEncryptionHeaderSize) ||
            stream.read(*data.encryptionHeader) != kEncryptionHeaderSize)
            return false;
        if (data.length)
            *data.length -= kEncryptionHeaderSize;
        // Not the data-descriptor bit: the high byte of these flags holds attributes.
        data.passwordCheck = passwordCheckByte(0, local.crc, local.dosTime);
    }
    data.source = &stream;
    data.method = local.method;
    data.crc = local.crc;
    data.uncompressedSize = local.uncompressedSize;
    data.dosDate = local.dosDate;
    data.dosTime = local.dosTime;
    return true;
}

} // namespace

ExtractResult extractSpanned(SpannedArchive archive, WorkFolder& work,
                             const std::filesystem::path& destination, ExtractionRun& run,
                             EntryWriter& writer) {
    PartFetcher parts(archive, work, run);
    SpannedStream stream([&parts] { return parts.next(); });
    stream.start(std::move(archive.first));
    bool givenUp = false;
    for (std::uint32_t count = 0; count < kSpannedEntryLimit && !stream.failed(); ++count) {
        run.processEvents();
        if (run.aborted())
            return run.cancelled();
        LocalHeader local;
        if (!stream.nextLocalHeader(local))
            break;
        EntryFacts facts;
        if (!readEntryName(stream, local, destination, facts))
            break;
        run.progress(stream.permille(), texts::extractingText(facts.shownPath));
        EntryData data;
        if (!readEntryData(stream, local, data))
            break;

        const std::uint64_t dataStart = stream.offset();
        StreamEntryContent content(stream, data);
        switch (writer.writeAsking(facts, destination, content)) {
        case EntryOutcome::Cancelled:
            return run.cancelled();
        case EntryOutcome::Skipped:
            givenUp = true;
            break;
        case EntryOutcome::Written:
        case EntryOutcome::NotReplaced:
        case EntryOutcome::LeftOut:
        case EntryOutcome::Failed: // the stream failed: the loop ends below
        case EntryOutcome::Broken:
            break;
        }
        // Step over what is left of the entry's data (all of it when it was not written).
        if (data.length && !stream.failed() && stream.offset() < dataStart + *data.length)
            stream.skip(dataStart + *data.length - stream.offset());
        if (run.aborted())
            return run.cancelled();
    }
    if (stream.failed()) {
        if (parts.cancelled())
            return run.cancelled();
        return run.broken(run.lastError().empty() ? "A part of the archive could not be read."
                                                  : run.lastError());
    }
    return givenUp ? ExtractResult::Incomplete : ExtractResult::Completed;
}

} // namespace corvalen::sfx
