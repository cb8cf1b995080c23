/*
 * Writes one archive entry to disk. The name is made relative, the policy decides whether the
 * entry is wanted, and a folder entry is made at once. For a file, the data is located, the
 * password settled, the target prepared, and the data decoded into place; writeAsking lets the
 * operator retry, skip or cancel after a failure. The last accepted ZIP password and the
 * overwrite-prompt switch live on the writer, so they carry over to the next entry. A decoded file
 * is kept only when its size and CRC-32 match; otherwise it is removed and the run's progress
 * count is set back.
 */
#include "entry_writer.h"

#include "disk.h"
#include "file_system.h"
#include "zip_format.h"

namespace corvalen::sfx {

namespace {

constexpr std::size_t kPasswordLimit = 40;
constexpr std::uint64_t kBytesBetweenEvents = 10'000;

bool makeDirectoryEntry(const std::filesystem::path& target) {
    return disk::makeFolders(target);
}

bool namesAFolder(const EntryFacts& entry) {
    // Either the DOS directory bit or a trailing '/' or '\\' marks a folder, so "docs/" is a
    // folder even with attributes 0.
    return (entry.attributes & kDosDirectory) != 0 || entry.name.back() == '/' || entry.name.back() == '\\';
}

// Whether every folder between `destination` and the entry's file is a real folder or not there yet:
// a link (or a junction) on the way could take the file anywhere.
bool noLinkOnTheWay(const std::filesystem::path& destination, const std::filesystem::path& relative) {
    std::filesystem::path folder = destination;
    const std::filesystem::path parent = relative.parent_path();
    // For "a/b/c.txt" the loop checks destination/a and then destination/a/b; a plain file in the
    // way fails as well as a link.
    for (const auto& part : parent) {
        folder /= part;
        switch (disk::kindOf(folder)) {
        case disk::Kind::Missing:
            return true; // made by this run, below
        case disk::Kind::Folder:
            break;
        case disk::Kind::File:
        case disk::Kind::Other:
            return false;
        }
    }
    return true;
}

} // namespace

EntryOutcome EntryWriter::writeAsking(const EntryFacts& entry, const std::filesystem::path& destination,
                                      EntryContent& content) {
    for (;;) {
        const EntryOutcome outcome = write(entry, destination, content);
        // Only a Failed outcome whose content allows asking reaches the operator; any other
        // outcome is returned as it is.
        if (outcome != EntryOutcome::Failed || !content.errorCanBeAsked())
            return outcome;
        switch (m_run.prompts().extractionError(entry.shownPath)) {
        case ErrorAnswer::Retry:
            // Data that has been read once (a spanned entry's) cannot help a second attempt.
            if (content.canReadAgain())
                continue;
            return EntryOutcome::Skipped;
        case ErrorAnswer::Skip:
            return EntryOutcome::Skipped;
        case ErrorAnswer::Cancel:
            return EntryOutcome::Cancelled;
        }
    }
}

EntryOutcome EntryWriter::write(const EntryFacts& entry, const std::filesystem::path& destination,
                                EntryContent& content) {
    // An absolute name, a drive letter or a ".." part would write outside the destination.
    const auto relative = safeEntryPath(entry.name);
    if (!relative)
        return EntryOutcome::Failed;
    const bool folder = namesAFolder(entry);
    if (folder ? !m_policy.admitsFolders() : !m_policy.admitsFile(entry.name))
        return EntryOutcome::LeftOut;
    // Runs before any folder of the entry is made, and only when the destination is forced.
    if (m_policy.forcedDestination && !noLinkOnTheWay(destination, *relative))
        return EntryOutcome::Failed;
    const auto target = destination / *relative;
    if (folder)
        return makeDirectoryEntry(target) ? EntryOutcome::Written : EntryOutcome::Failed;

    EntryData data;
    if (const EntryOutcome found = content.find(data); found != EntryOutcome::Written)
        return found;
    std::optional<ZipCryptoKeys> keys;
    if (data.encryptionHeader) {
        keys = keysFor(data, entry.name);
        // A cancelled password question gives Cancelled, not Skipped.
        if (!keys)
            return EntryOutcome::Cancelled;
    }
    if (const EntryOutcome prepared = prepareTarget(target, entry.shownPath);
        prepared != EntryOutcome::Written)
        return prepared;
    content.startReading();
    const EntryOutcome written = decodeInto(target, data, keys ? &*keys : nullptr);
    if (written == EntryOutcome::Written)
        applyDosAttributes(target, entry.attributes & static_cast<std::uint8_t>(~kDosDirectory));
    return written;
}

// The password that passed last when it passes here too, else the operator's answers until one
// passes. nullopt when the question is cancelled.
std::optional<ZipCryptoKeys> EntryWriter::keysFor(const EntryData& data, const std::string& nameInArchive) {
    ZipCryptoKeys keys("");
    if (!m_zipPassword.empty() &&
        checkPassword(m_zipPassword, *data.encryptionHeader, data.passwordCheck, keys))
        return keys;
    for (;;) {
        auto answer = m_run.prompts().password(nameInArchive);
        if (!answer)
            return std::nullopt;
        if (answer->empty())
            continue;
        // An answer longer than 40 characters is cut, so a 50-character answer is tested, and
        // kept, as its first 40.
        if (answer->size() > kPasswordLimit)
            answer->resize(kPasswordLimit);
        if (checkPassword(*answer, *data.encryptionHeader, data.passwordCheck, keys)) {
            m_zipPassword = *answer;
            return keys;
        }
    }
}

// Asks before replacing, removes the old file, makes the folders. Written means "go on".
EntryOutcome EntryWriter::prepareTarget(const std::filesystem::path& target, const std::string& shown) {
    if (m_overwritePrompt && disk::kindOf(target) != disk::Kind::Missing) {
        switch (m_run.prompts().confirmOverwrite(shown)) {
        case OverwriteAnswer::No:
            return EntryOutcome::NotReplaced;
        case OverwriteAnswer::YesToAll:
            // From now on, no question is asked for any later entry this writer handles.
            m_overwritePrompt = false;
            break;
        case OverwriteAnswer::Yes:
            break;
        }
    }
    // If the old file cannot be removed, the entry fails instead of writing over it.
    if (!removeExistingFile(target))
        return EntryOutcome::Failed;
    return disk::makeFolders(target.parent_path()) ? EntryOutcome::Written : EntryOutcome::Failed;
}

EntryOutcome EntryWriter::decodeInto(const std::filesystem::path& target, const EntryData& data,
                                     ZipCryptoKeys* keys) {
    BinaryFile out = BinaryFile::open(target, BinaryFile::Mode::Write);
    if (!out.isOpen())
        return EntryOutcome::Failed;
    const std::uint64_t before = m_run.produced();
    std::uint64_t atLastEvents = 0;
    DecodeHooks hooks;
    hooks.onWrite = [&](std::uint64_t written) {
        m_run.setProduced(before + written);
        m_run.progress(m_run.permille(), {});
        // Events are processed at most once per 10,000 bytes: every second 5000-byte copy block,
        // or every 32 KiB window.
        if (written - atLastEvents >= kBytesBetweenEvents) {
            atLastEvents = written;
            m_run.processEvents();
        }
    };
    hooks.aborted = [this] { return m_run.aborted(); };
    const DecodeResult result =
        decodeEntry(*data.source, data.length, data.method, keys, out, hooks, data.uncompressedSize);
    const bool closed = out.close();
    // Decoding can end cleanly and still be rejected: an entry one byte short fails the size
    // check, and wrong data fails the CRC check.
    const bool good = result.status == DecodeStatus::Ok && closed &&
                      result.written == data.uncompressedSize && result.crc == data.crc;
    if (!good) {
        m_run.setProduced(before);
        disk::remove(target);
        // Only an abort becomes Cancelled; truncation, bad data, a failed write or a mismatch all
        // give Failed.
        return result.status == DecodeStatus::Aborted ? EntryOutcome::Cancelled : EntryOutcome::Failed;
    }
    setFileTimes(target, dosToTime(data.dosDate, data.dosTime));
    return EntryOutcome::Written;
}

} // namespace corvalen::sfx
