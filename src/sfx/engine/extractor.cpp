/*
 * Holds one self-extracting archive's state in a private Impl and drives it. open() finds the
 * marker, parses the header, deciphers an enciphered archive into a work-folder copy and reads the
 * ZIP directory. Each extractAll() builds a fresh ExtractionRun and EntryWriter and hands them to
 * the directory loop, or to the part-by-part loop for a spanned archive. The abort flag and the
 * last error live in Impl and each run refers to them, so abort() from another thread reaches a
 * running loop.
 */
#include "extractor.h"

#include "archive_header.h"
#include "directory_loop.h"
#include "enciphered_archive.h"
#include "entry_writer.h"
#include "extraction_run.h"
#include "marker.h"
#include "spanned_loop.h"
#include "work_folder.h"

#include <atomic>

namespace corvalen::sfx {

struct Extractor::Impl {
    Impl(ExtractorPrompts& p, HostPlaces h) : prompts(p), places(std::move(h)) {}

    ExtractorPrompts& prompts;
    const HostPlaces places;
    ExtractorObserver* observer = nullptr;
    ExtractionPolicy policy;
    WorkFolder work;

    std::filesystem::path executable;
    ArchiveHeader header;
    BinaryFile archive; // the executable, or the deciphered copy of its archive
    std::uint64_t archiveStart = 0;
    std::uint64_t offsetBias = 0; // ZIP offsets of a deciphered copy still count from the executable's start
    bool anotherPart = false;
    ArchiveDirectory directory;

    std::string zipPassword;
    std::string desPassword;
    std::optional<Des> des;
    // Atomic because abort() may come from another thread while extractAll() runs on the caller's.
    std::atomic<bool> abortFlag{false};
    std::string lastError;

    // Keeps the reason for lastError() and passes the result through, so each failure in open() is
    // one return.
    OpenResult fail(OpenResult result, std::string error) {
        lastError = std::move(error);
        return result;
    }

    OpenResult open(const std::filesystem::path& path) {
        executable = path;
        archive = BinaryFile::open(path, BinaryFile::Mode::Read);
        if (!archive.isOpen())
            return fail(OpenResult::NoArchive, "The file " + path.string() + " cannot be opened.");
        const auto marker = findMarker(archive);
        if (!marker)
            return fail(OpenResult::NoArchive, "The file " + path.string() + " holds no archive.");
        const auto parsed = readHeader(archive, *marker);
        if (!parsed)
            return fail(OpenResult::Damaged, "The archive header of " + path.string() + " is damaged.");
        header = parsed->header;
        // With the marker at 40,000 and a 300-byte header, the ZIP data starts at 40,000 +
        // kMarkerSize + 300.
        archiveStart = *marker + kMarkerSize + parsed->length;
        // Reset so that opening a plain archive does not keep the bias left by an earlier
        // enciphered one.
        offsetBias = 0;
        anotherPart = readAnotherPartFollows(archive);
        if (header.enciphered) {
            OpenedCipher opened =
                openEncipheredArchive(archive, archiveStart, work.fileForPart(1), prompts, desPassword);
            if (opened.result != OpenResult::Opened)
                return fail(opened.result, std::move(opened.error));
            des = opened.key;
            // The deciphered copy begins with the ZIP data, so its start becomes 0. Offsets stored
            // in the ZIP still count from the executable's start, so the old start becomes the
            // bias given to readDirectory and the loops.
            offsetBias = archiveStart;
            archiveStart = 0;
            archive = std::move(opened.plain);
        }
        // A spanned archive's directory is not read here, so entryCount() and totalSize() stay 0
        // and permille() reports 0 throughout.
        directory = header.spanned ? ArchiveDirectory{} : readDirectory(archive, offsetBias);
        return OpenResult::Opened;
    }

    ExtractResult extract(const std::filesystem::path& destination) {
        // A fresh run per extraction; it refers to Impl's abort flag and last error, so abort()
        // and lastError() see the run's state.
        ExtractionRun run(prompts, observer, abortFlag, lastError, directory.totalSize);
        if (!archive.isOpen())
            return run.broken("The archive is not open.");
        // The writer takes its own copy of the overwrite prompt, so "Yes to All" lasts for this
        // run only and the next run asks again.
        EntryWriter writer(run, zipPassword, header.overwritePrompt, policy);
        if (!header.spanned)
            return extractFromDirectory(archive, offsetBias, directory, destination, run, writer);
        SpannedArchive spanned;
        spanned.executable = executable;
        spanned.partSearchFolder = places.partSearchFolder;
        spanned.first.file = std::move(archive);
        spanned.first.dataStart = archiveStart;
        spanned.first.anotherPart = anotherPart;
        spanned.key = header.enciphered && des ? &*des : nullptr;
        return extractSpanned(std::move(spanned), work, destination, run, writer);
    }
};

Extractor::Extractor(ExtractorPrompts& prompts, HostPlaces places)
    : m_impl(std::make_unique<Impl>(prompts, std::move(places))) {}

Extractor::~Extractor() {
    close();
}

void Extractor::setObserver(ExtractorObserver* observer) {
    m_impl->observer = observer;
}

void Extractor::setPolicy(ExtractionPolicy policy) {
    m_impl->policy = std::move(policy);
}

const ExtractionPolicy& Extractor::policy() const {
    return m_impl->policy;
}

void Extractor::setWorkFolder(const std::filesystem::path& folder) {
    m_impl->work.use(folder);
}

OpenResult Extractor::open(const std::filesystem::path& executable) {
    return m_impl->open(executable);
}

const ArchiveHeader& Extractor::header() const {
    return m_impl->header;
}

std::uint32_t Extractor::entryCount() const {
    return m_impl->directory.entryCount;
}
std::uint64_t Extractor::totalSize() const {
    return m_impl->directory.totalSize;
}

ExtractResult Extractor::extractAll(const std::filesystem::path& destination) {
    Impl& d = *m_impl;
    // Cleared here so that an abort() from an earlier run does not stop this one, which also means
    // an abort() made before this call has no effect.
    d.abortFlag = false;
    d.lastError.clear();
    const ExtractResult result = d.extract(destination);
    // Cancelled and Failed runs do not send finished().
    const bool ranToTheEnd = result == ExtractResult::Completed || result == ExtractResult::Incomplete;
    if (ranToTheEnd && d.observer != nullptr)
        d.observer->finished();
    return result;
}

void Extractor::abort() {
    m_impl->abortFlag = true;
}
bool Extractor::aborted() const {
    return m_impl->abortFlag;
}

UnattendedResult Extractor::runUnattended(const std::filesystem::path& destination,
                                          const OpenCommand& openCommand) {
    if (!makeFolder(destination))
        return UnattendedResult::FolderNotCreated;
    if (m_impl->observer != nullptr)
        m_impl->observer->processEvents();
    const ExtractResult result = extractAll(destination);
    if (result == ExtractResult::Cancelled)
        return UnattendedResult::Cancelled;
    if (result == ExtractResult::Failed)
        return UnattendedResult::Failed;
    // Incomplete still opens the command; only Cancelled and Failed keep it from running.
    this->openCommand(destination, openCommand);
    return result == ExtractResult::Incomplete ? UnattendedResult::Incomplete : UnattendedResult::Completed;
}

void Extractor::openCommand(const std::filesystem::path& destination, const OpenCommand& open) const {
    if (m_impl->header.command.empty() || !m_impl->policy.runCommand || !open)
        return;
    // The command is a Windows path relative to the destination: on Linux "setup\run.exe" becomes
    // destination/setup/run.exe.
    open(destination / hostPath(m_impl->header.command), destination);
}

std::filesystem::path Extractor::hostPath(const std::string& windowsPath) const {
    return hostFolder(windowsPath, m_impl->places.home);
}

void Extractor::close() {
    // The archive is closed before the work folder, which may hold the deciphered copy the archive
    // is reading.
    m_impl->archive.close();
    m_impl->work.close();
}

const std::string& Extractor::lastError() const {
    return m_impl->lastError;
}

} // namespace corvalen::sfx
