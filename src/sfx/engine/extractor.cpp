#include "extractor.h"

#include "archive_header.h"
#include "codepage.h"
#include "des.h"
#include "entry_decoder.h"
#include "file_io.h"
#include "file_system.h"
#include "marker.h"
#include "prompt_texts.h"
#include "spanned_stream.h"
#include "whole_archive.h"
#include "zip_crypto.h"
#include "zip_format.h"

#include <array>
#include <atomic>
#include <cstdlib>
#include <random>
#include <vector>

#ifndef _WIN32
#include <unistd.h>
#endif

namespace corvalen::sfx {

namespace {

constexpr std::size_t kPasswordLimit = 40;
constexpr std::uint32_t kSpannedEntryLimit = 1'000'000;
// What the DES password buffer holds once the archive has been deciphered: the password is not
// kept as text, and a filled buffer means later parts are not asked for again.
constexpr std::string_view kDesSentinel = "tarn73";

enum class EntryOutcome { Written, Skipped, Failed, Cancelled, Broken };

std::string displayPath(const std::filesystem::path& destination, std::string_view name) {
    std::string folder = destination.string();
    if (!folder.empty() && folder.back() != '/' && folder.back() != '\\')
        folder += static_cast<char>(std::filesystem::path::preferred_separator);
    return folder + std::string(name);
}

std::filesystem::path makePrivateFolder() {
    const auto base = std::filesystem::temp_directory_path();
#ifndef _WIN32
    std::string pattern = (base / "snapcrate-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        return pattern;
    return {};
#else
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto folder = base / ("snapcrate-" + std::to_string(random()));
        std::error_code ec;
        if (std::filesystem::create_directory(folder, ec))
            return folder;
    }
    return {};
#endif
}

} // namespace

struct Extractor::Impl {
    explicit Impl(ExtractorPrompts& p) : prompts(p) {}

    ExtractorPrompts& prompts;
    ExtractorObserver* observer = nullptr;

    std::filesystem::path executable;
    std::filesystem::path workFolder;
    bool ownWorkFolder = false;
    std::vector<std::filesystem::path> tempFiles;

    ArchiveHeader header;
    BinaryFile archive; // the executable, or the deciphered copy of its archive
    int partNumber = 1;
    std::uint64_t archiveStart = 0;
    std::uint64_t offsetBias = 0; // ZIP offsets of a deciphered copy still count from the executable's start
    bool anotherPart = false;

    std::uint32_t entryCount = 0;
    std::uint64_t totalSize = 0;
    std::uint64_t directoryPosition = 0;
    bool directoryDamaged = false;
    std::uint64_t produced = 0;

    std::string zipPassword;
    std::string desPassword;
    std::optional<Des> des;
    std::atomic<bool> abortFlag{false};
    bool overwritePrompt = false;
    bool partCancelled = false;
    std::string lastError;

    // --- reporting

    void progress(int permille, const std::string& status) {
        if (observer != nullptr)
            observer->progress(permille, status);
    }
    void processEvents() {
        if (observer != nullptr)
            observer->processEvents();
    }
    int permille() const {
        if (totalSize == 0)
            return 0;
        // Large totals are scaled down first, as a 32-bit product would overflow.
        const std::uint64_t value =
            totalSize > 1'000'000 ? produced / (totalSize / 1000) : produced * 1000 / totalSize;
        return static_cast<int>(std::min<std::uint64_t>(value, 1000));
    }
    ExtractResult cancelled() {
        abortFlag = true;
        progress(0, std::string(texts::kExtractionCanceled));
        return ExtractResult::Cancelled;
    }
    ExtractResult broken(const std::string& message) {
        abortFlag = true;
        lastError = message;
        prompts.archiveError(message);
        return ExtractResult::Failed;
    }

    // --- temporary files

    std::filesystem::path tempFile(int part) {
        if (workFolder.empty()) {
            workFolder = makePrivateFolder();
            ownWorkFolder = !workFolder.empty();
        }
        return workFolder / ("temp" + std::to_string(part) + ".zme");
    }

    void removeTempFiles() {
        std::error_code ec;
        for (const auto& f : tempFiles)
            std::filesystem::remove(f, ec);
        tempFiles.clear();
    }

    // --- whole-archive encipherment

    enum class DecipherOutcome { Ok, WrongPassword, Failed };

    DecipherOutcome decipherInto(BinaryFile& source, std::uint64_t dataStart,
                                 const std::filesystem::path& temp, const Des& key) {
        {
            BinaryFile out = BinaryFile::open(temp, BinaryFile::Mode::Write);
            if (!out.isOpen())
                return DecipherOutcome::Failed;
            tempFiles.push_back(temp);
            std::vector<std::uint8_t> block(kMarkerBlock);
            for (std::uint64_t at = dataStart;;) {
                const std::size_t got = source.readAt(at, block);
                if (got == 0)
                    break;
                at += got;
                if (!out.write(std::span(block).first(got)))
                    return DecipherOutcome::Failed;
            }
            if (!out.close())
                return DecipherOutcome::Failed;
        }
        return decipherFileInPlace(temp, key) ? DecipherOutcome::Ok : DecipherOutcome::WrongPassword;
    }

    // Deciphers the first part's archive into its temporary file, asking for the password until the
    // result starts with a local header. false when the question is cancelled.
    bool decipherFirstPart() {
        for (;;) {
            if (desPassword.empty()) {
                const auto answer = prompts.password("");
                if (!answer)
                    return false;
                desPassword = *answer;
            }
            const Des key(desKeyFromPassword(desPassword));
            const auto temp = tempFile(partNumber);
            const auto outcome = decipherInto(archive, archiveStart, temp, key);
            if (outcome == DecipherOutcome::Failed) {
                lastError = "The archive could not be deciphered into " + temp.string() + ".";
                return false;
            }
            BinaryFile plain = BinaryFile::open(temp, BinaryFile::Mode::Read);
            std::array<std::uint8_t, 4> signature{};
            if (outcome == DecipherOutcome::Ok && plain.readAt(0, signature) == 4 &&
                le32(signature.data()) == kLocalHeaderSignature) {
                des = key;
                desPassword = kDesSentinel;
                offsetBias = archiveStart;
                archiveStart = 0;
                archive = std::move(plain);
                return true;
            }
            desPassword.clear();
        }
    }

    // --- opening

    bool open(const std::filesystem::path& path) {
        executable = path;
        archive = BinaryFile::open(path, BinaryFile::Mode::Read);
        if (!archive.isOpen()) {
            lastError = "The file " + path.string() + " cannot be opened.";
            return false;
        }
        const auto marker = findMarker(archive);
        if (!marker) {
            lastError = "The file " + path.string() + " holds no archive.";
            return false;
        }
        const auto parsed = readHeader(archive, *marker);
        if (!parsed) {
            lastError = "The archive header of " + path.string() + " is damaged.";
            return false;
        }
        header = parsed->header;
        archiveStart = *marker + kMarkerSize + parsed->length;
        offsetBias = 0;
        anotherPart = readAnotherPartFollows(archive);
        partNumber = 1;
        if (header.enciphered && !decipherFirstPart())
            return false;
        countEntries();
        return true;
    }

    void countEntries() {
        entryCount = 0;
        totalSize = 0;
        directoryDamaged = false;
        if (header.spanned || !archive.isOpen())
            return;
        const auto end = findEndRecord(archive);
        if (!end)
            return;
        entryCount = end->entryCount;
        if (end->directoryOffset < offsetBias) {
            directoryDamaged = true;
            return;
        }
        directoryPosition = end->directoryOffset - offsetBias;
        std::uint64_t position = directoryPosition;
        CentralEntry entry;
        for (std::uint32_t i = 0; i < entryCount; ++i) {
            if (readCentralEntry(archive, position, entry) != ReadError::None) {
                directoryDamaged = true;
                return;
            }
            totalSize += entry.uncompressedSize;
            position = entry.next;
        }
    }

    // --- one entry

    // Finds the password for an encrypted entry: the one known already when it passes, else asked
    // for until one passes. nullopt when the question is cancelled.
    std::optional<ZipCryptoKeys>
    keysFor(std::span<const std::uint8_t, kEncryptionHeaderSize> encryptionHeader, std::uint8_t checkByte,
            const std::string& nameInArchive) {
        ZipCryptoKeys keys("");
        if (!zipPassword.empty() && checkPassword(zipPassword, encryptionHeader, checkByte, keys))
            return keys;
        for (;;) {
            auto answer = prompts.password(nameInArchive);
            if (!answer)
                return std::nullopt;
            if (answer->empty())
                continue;
            if (answer->size() > kPasswordLimit)
                answer->resize(kPasswordLimit);
            if (checkPassword(*answer, encryptionHeader, checkByte, keys)) {
                zipPassword = *answer;
                return keys;
            }
        }
    }

    struct EntryData {
        std::uint16_t method = 0;
        std::uint32_t crc = 0;
        std::uint32_t uncompressedSize = 0;
        std::uint16_t dosDate = 0;
        std::uint16_t dosTime = 0;
        std::optional<std::uint64_t> length; // compressed bytes after the encryption header
        bool checkCrc = true;
    };

    // Asks before replacing, removes the old file, makes the folders. Written means "go on".
    EntryOutcome prepareTarget(const std::filesystem::path& target, const std::string& shown) {
        std::error_code ec;
        if (overwritePrompt && std::filesystem::exists(std::filesystem::symlink_status(target, ec))) {
            switch (prompts.confirmOverwrite(shown)) {
            case OverwriteAnswer::No:
                return EntryOutcome::Skipped;
            case OverwriteAnswer::YesToAll:
                overwritePrompt = false;
                break;
            case OverwriteAnswer::Yes:
                break;
            }
        }
        if (!removeExistingFile(target))
            return EntryOutcome::Failed;
        std::filesystem::create_directories(target.parent_path(), ec);
        return ec ? EntryOutcome::Failed : EntryOutcome::Written;
    }

    EntryOutcome writeFile(const std::filesystem::path& target, ByteSource& source, const EntryData& data,
                           ZipCryptoKeys* keys) {
        BinaryFile out = BinaryFile::open(target, BinaryFile::Mode::Write);
        if (!out.isOpen())
            return EntryOutcome::Failed;
        const std::uint64_t before = produced;
        std::uint64_t sinceEvents = 0;
        DecodeHooks hooks;
        hooks.onWrite = [&](std::uint64_t written) {
            produced = before + written;
            progress(permille(), {});
            if (written - sinceEvents >= 10'000) {
                sinceEvents = written;
                processEvents();
            }
        };
        hooks.aborted = [this] { return abortFlag.load(); };
        const DecodeResult result = decodeEntry(source, data.length, data.method, keys, out, hooks);
        const bool closed = out.close();
        const bool good = result.status == DecodeStatus::Ok && closed &&
                          result.written == data.uncompressedSize &&
                          (!data.checkCrc || result.crc == data.crc);
        if (!good) {
            produced = before;
            std::error_code ec;
            std::filesystem::remove(target, ec);
            return result.status == DecodeStatus::Aborted ? EntryOutcome::Cancelled : EntryOutcome::Failed;
        }
        setFileTimes(target, dosToTime(data.dosDate, data.dosTime));
        return EntryOutcome::Written;
    }

    static bool makeDirectoryEntry(const std::filesystem::path& target) {
        std::error_code ec;
        std::filesystem::create_directories(target, ec);
        return std::filesystem::is_directory(target, ec);
    }

    // The loop's answer to a failed entry. nullopt: try the same entry again.
    std::optional<EntryOutcome> afterFailure(const std::string& shown) {
        switch (prompts.extractionError(shown)) {
        case ErrorAnswer::Retry:
            return std::nullopt;
        case ErrorAnswer::Skip:
            return EntryOutcome::Skipped;
        case ErrorAnswer::Cancel:
            break;
        }
        return EntryOutcome::Cancelled;
    }

    // --- the loop over the central directory

    EntryOutcome extractDirectoryEntry(const CentralEntry& entry, const std::filesystem::path& destination,
                                       const std::string& name, const std::string& shown) {
        const auto relative = safeEntryPath(name);
        if (!relative) // an absolute or ".." name would be written outside the destination
            return EntryOutcome::Failed;
        const auto target = destination / *relative;
        if ((entry.dosAttributes & kDosDirectory) != 0 || name.back() == '/' || name.back() == '\\')
            return makeDirectoryEntry(target) ? EntryOutcome::Written : EntryOutcome::Failed;

        if (entry.localHeaderOffset < offsetBias)
            return EntryOutcome::Broken;
        const std::uint64_t headerPosition = entry.localHeaderOffset - offsetBias;
        LocalHeader local;
        if (readLocalHeader(archive, headerPosition, local) != ReadError::None)
            return EntryOutcome::Broken;
        std::uint64_t dataPosition = local.dataOffset(headerPosition);
        std::uint64_t length = entry.compressedSize;
        const bool encrypted = (local.flags & kFlagEncrypted) != 0;
        if (encrypted && length < kEncryptionHeaderSize)
            return EntryOutcome::Failed;
        if (dataPosition > archive.size() || archive.size() - dataPosition < length)
            return EntryOutcome::Broken;

        std::optional<ZipCryptoKeys> keys;
        if (encrypted) {
            std::array<std::uint8_t, kEncryptionHeaderSize> encryptionHeader{};
            if (archive.readAt(dataPosition, encryptionHeader) != encryptionHeader.size())
                return EntryOutcome::Broken;
            keys = keysFor(encryptionHeader, passwordCheckByte(local.flags, local.crc, local.dosTime), name);
            if (!keys)
                return EntryOutcome::Cancelled;
            dataPosition += kEncryptionHeaderSize;
            length -= kEncryptionHeaderSize;
        }
        const EntryOutcome prepared = prepareTarget(target, shown);
        if (prepared != EntryOutcome::Written)
            return prepared;
        FileRangeSource source(archive, dataPosition, length);
        EntryData data{entry.method, entry.crc, entry.uncompressedSize, entry.dosDate, entry.dosTime,
                       length,       true};
        const EntryOutcome written = writeFile(target, source, data, keys ? &*keys : nullptr);
        if (written == EntryOutcome::Written)
            applyDosAttributes(target, entry.dosAttributes & static_cast<std::uint8_t>(~kDosDirectory));
        return written;
    }

    static std::string entryName(const std::string& raw, std::uint16_t flags, bool flagsHoldAttributes) {
        return (!flagsHoldAttributes && (flags & kFlagUtf8Name) != 0) ? raw : cp437ToUtf8(raw);
    }

    ExtractResult extractFromDirectory(const std::filesystem::path& destination) {
        if (directoryDamaged)
            return broken("The archive's directory lies outside the file or is damaged.");
        std::uint64_t position = directoryPosition;
        CentralEntry entry;
        for (std::uint32_t i = 0; i < entryCount; ++i) {
            processEvents();
            if (abortFlag)
                return cancelled();
            if (readCentralEntry(archive, position, entry) != ReadError::None)
                return broken("The archive's directory lies outside the file or is damaged.");
            position = entry.next;
            const std::string name = entryName(entry.rawName, entry.flags, false);
            const std::string shown = displayPath(destination, name);
            progress(permille(), texts::extractingText(shown));
            for (;;) {
                EntryOutcome outcome = name.empty() ? EntryOutcome::Failed
                                                    : extractDirectoryEntry(entry, destination, name, shown);
                if (outcome == EntryOutcome::Broken)
                    return broken("The entry " + name + " points outside the archive file.");
                if (outcome == EntryOutcome::Failed) {
                    const auto next = afterFailure(shown);
                    if (!next)
                        continue;
                    outcome = *next;
                }
                if (outcome == EntryOutcome::Cancelled)
                    return cancelled();
                break;
            }
            if (abortFlag)
                return cancelled();
        }
        return ExtractResult::Completed;
    }

    // --- spanned archives

    std::optional<std::filesystem::path> locatePart(int part) {
        const std::string pattern = partNamePattern(executable.filename().string());
        std::error_code ec;
        const auto here =
            executable.parent_path().empty() ? std::filesystem::path(".") : executable.parent_path();
        for (const auto& folder : {here, std::filesystem::current_path(ec)}) {
            if (auto found = findPartFile(folder, pattern, part))
                return found;
        }
        const std::string exe = executable.string();
        const bool floppy = exe.size() >= 2 && exe[1] == ':' &&
                            (exe[0] == 'a' || exe[0] == 'A' || exe[0] == 'b' || exe[0] == 'B');
        for (;;) {
            std::filesystem::path folder;
            if (floppy) {
                if (!prompts.insertDisk(part, exe[0])) {
                    partCancelled = true;
                    return std::nullopt;
                }
                folder = here;
            } else {
                const auto answer = prompts.partLocation(part, exe);
                if (!answer) {
                    partCancelled = true;
                    return std::nullopt;
                }
                folder = std::filesystem::path(*answer);
                if (!std::filesystem::is_directory(folder, ec))
                    folder = folder.parent_path();
            }
            if (auto found = findPartFile(folder.empty() ? "." : folder, pattern, part))
                return found;
        }
    }

    // Opens the next part for the spanned stream: its data after the marker and the 4-byte count.
    std::optional<SpannedStream::Part> nextPart() {
        const int part = partNumber + 1;
        const auto path = locatePart(part);
        if (!path)
            return std::nullopt;
        BinaryFile file = BinaryFile::open(*path, BinaryFile::Mode::Read);
        const auto marker = file.isOpen() ? findMarker(file) : std::nullopt;
        if (!marker) {
            lastError = "Part " + std::to_string(part) + " of the archive holds no archive data.";
            return std::nullopt;
        }
        removeTempFiles();
        partNumber = part;
        SpannedStream::Part next;
        next.anotherPart = readAnotherPartFollows(file);
        std::uint64_t dataStart = *marker + kMarkerSize + 4;
        if (header.enciphered && des) {
            const auto temp = tempFile(part);
            if (decipherInto(file, dataStart, temp, *des) != DecipherOutcome::Ok) {
                lastError = "Part " + std::to_string(part) + " of the archive could not be deciphered.";
                return std::nullopt;
            }
            file = BinaryFile::open(temp, BinaryFile::Mode::Read);
            dataStart = 0;
        }
        next.file = std::move(file);
        next.dataStart = dataStart;
        return next;
    }

    using EncryptionHeader = std::array<std::uint8_t, kEncryptionHeaderSize>;

    // One attempt at a spanned entry whose local header, name and encryption header have been read.
    EntryOutcome extractSpannedEntry(SpannedStream& stream, const LocalHeader& local,
                                     std::optional<std::uint64_t> length,
                                     const EncryptionHeader* encryptionHeader,
                                     const std::filesystem::path& destination, const std::string& name,
                                     const std::string& shown, bool& dataConsumed) {
        const auto attributes = static_cast<std::uint8_t>(local.flags >> 8);
        const auto relative = safeEntryPath(name);
        if (!relative) // an absolute or ".." name would be written outside the destination
            return EntryOutcome::Failed;
        const auto target = destination / *relative;
        if ((attributes & kDosDirectory) != 0 || name.back() == '/' || name.back() == '\\')
            return makeDirectoryEntry(target) ? EntryOutcome::Written : EntryOutcome::Failed;

        std::optional<ZipCryptoKeys> keys;
        if (encryptionHeader != nullptr) {
            // The high byte of the flags holds attributes here, not the data-descriptor bit.
            keys = keysFor(*encryptionHeader, passwordCheckByte(0, local.crc, local.dosTime), name);
            if (!keys)
                return EntryOutcome::Cancelled;
        }
        const EntryOutcome prepared = prepareTarget(target, shown);
        if (prepared != EntryOutcome::Written)
            return prepared;
        dataConsumed = true;
        EntryData data{local.method, local.crc, local.uncompressedSize, local.dosDate, local.dosTime,
                       length,       true};
        const EntryOutcome written = writeFile(target, stream, data, keys ? &*keys : nullptr);
        if (written == EntryOutcome::Written)
            applyDosAttributes(target, attributes & static_cast<std::uint8_t>(~kDosDirectory));
        return written;
    }

    ExtractResult extractSpanned(const std::filesystem::path& destination) {
        SpannedStream stream([this] { return nextPart(); });
        SpannedStream::Part first;
        first.file = std::move(archive);
        first.dataStart = archiveStart;
        first.anotherPart = anotherPart;
        stream.start(std::move(first));
        partCancelled = false;
        for (std::uint32_t count = 0; count < kSpannedEntryLimit && !stream.failed(); ++count) {
            processEvents();
            if (abortFlag)
                return cancelled();
            LocalHeader local;
            if (!stream.nextLocalHeader(local))
                break;
            std::string raw(local.nameLength, '\0');
            if (stream.read(std::span(reinterpret_cast<std::uint8_t*>(raw.data()), raw.size())) !=
                    raw.size() ||
                !stream.skip(local.extraLength))
                break;
            const std::string name = entryName(raw, local.flags, true);
            const std::string shown = displayPath(destination, name);
            progress(stream.permille(), texts::extractingText(shown));

            // A stored entry without a compressed size is copied for its uncompressed size; a Deflate
            // entry without one runs to the end of its stream.
            std::optional<std::uint64_t> length = local.compressedSize;
            if (local.compressedSize == 0 && local.uncompressedSize != 0)
                length =
                    local.method == 0 ? std::optional<std::uint64_t>(local.uncompressedSize) : std::nullopt;
            std::optional<EncryptionHeader> encryptionHeader;
            if ((local.flags & kFlagEncrypted) != 0) {
                encryptionHeader.emplace();
                if ((length && *length < kEncryptionHeaderSize) ||
                    stream.read(*encryptionHeader) != kEncryptionHeaderSize)
                    break;
                if (length)
                    *length -= kEncryptionHeaderSize;
            }
            const std::uint64_t dataStart = stream.offset();
            bool dataConsumed = false;
            for (;;) {
                EntryOutcome outcome =
                    name.empty() ? EntryOutcome::Failed
                                 : extractSpannedEntry(stream, local, length,
                                                       encryptionHeader ? &*encryptionHeader : nullptr,
                                                       destination, name, shown, dataConsumed);
                if (outcome == EntryOutcome::Failed && !stream.failed()) {
                    const auto next = afterFailure(shown);
                    // The data of a spanned entry can be read once only: once it has been read, trying
                    // again cannot help, and the loop goes on with the next entry.
                    if (!next && !dataConsumed)
                        continue;
                    outcome = next.value_or(EntryOutcome::Skipped);
                }
                if (outcome == EntryOutcome::Cancelled)
                    return cancelled();
                break;
            }
            // Step over what is left of the entry's data (all of it when it was skipped).
            if (length && !stream.failed() && stream.offset() < dataStart + *length)
                stream.skip(dataStart + *length - stream.offset());
            if (abortFlag)
                return cancelled();
        }
        if (stream.failed())
            return partCancelled
                       ? cancelled()
                       : broken(lastError.empty() ? "A part of the archive could not be read." : lastError);
        return ExtractResult::Completed;
    }
};

Extractor::Extractor(ExtractorPrompts& prompts) : impl_(std::make_unique<Impl>(prompts)) {}

Extractor::~Extractor() {
    close();
}

void Extractor::setObserver(ExtractorObserver* observer) {
    impl_->observer = observer;
}

void Extractor::setWorkFolder(const std::filesystem::path& folder) {
    impl_->workFolder = folder;
    impl_->ownWorkFolder = false;
}

bool Extractor::open(const std::filesystem::path& executable) {
    return impl_->open(executable);
}

const ArchiveHeader& Extractor::header() const {
    return impl_->header;
}

void Extractor::countEntries() {
    impl_->countEntries();
}
std::uint32_t Extractor::entryCount() const {
    return impl_->entryCount;
}
std::uint64_t Extractor::totalSize() const {
    return impl_->totalSize;
}

ExtractResult Extractor::extractAll(const std::filesystem::path& destination) {
    Impl& d = *impl_;
    d.abortFlag = false;
    d.lastError.clear();
    d.produced = 0;
    d.overwritePrompt = d.header.overwritePrompt;
    if (!d.archive.isOpen())
        return d.broken("The archive is not open.");
    const ExtractResult result =
        d.header.spanned ? d.extractSpanned(destination) : d.extractFromDirectory(destination);
    if (result == ExtractResult::Completed && d.observer != nullptr)
        d.observer->finished();
    return result;
}

void Extractor::abort() {
    impl_->abortFlag = true;
}
bool Extractor::aborted() const {
    return impl_->abortFlag;
}

UnattendedResult Extractor::runUnattended(const std::filesystem::path& destination,
                                          const OpenCommand& openCommand) {
    if (!makeFolder(destination))
        return UnattendedResult::FolderNotCreated;
    impl_->processEvents();
    switch (extractAll(destination)) {
    case ExtractResult::Cancelled:
        return UnattendedResult::Cancelled;
    case ExtractResult::Failed:
        return UnattendedResult::Failed;
    case ExtractResult::Completed:
        break;
    }
    if (!impl_->header.command.empty() && openCommand)
        openCommand(destination / hostFolder(impl_->header.command), destination);
    return UnattendedResult::Completed;
}

void Extractor::close() {
    Impl& d = *impl_;
    d.archive.close();
    d.removeTempFiles();
    if (d.ownWorkFolder) {
        std::error_code ec;
        std::filesystem::remove_all(d.workFolder, ec);
        d.workFolder.clear();
        d.ownWorkFolder = false;
    }
}

const std::string& Extractor::lastError() const {
    return impl_->lastError;
}

bool makeFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    return std::filesystem::is_directory(folder, ec);
}

std::filesystem::path hostFolder(const std::string& windowsPath) {
#ifdef _WIN32
    return std::filesystem::u8path(windowsPath);
#else
    std::string path = windowsPath;
    for (char& c : path)
        if (c == '\\')
            c = '/';
    if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
        const char* home = std::getenv("HOME");
        std::string rest = path.substr(2);
        while (!rest.empty() && rest.front() == '/')
            rest.erase(0, 1);
        return std::filesystem::path(home != nullptr && *home != '\0' ? home : "/") / rest;
    }
    return path;
#endif
}

} // namespace corvalen::sfx
