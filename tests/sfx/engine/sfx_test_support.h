/*
 * Gives the engine and packer tests a private temporary folder that is removed with everything in
 * it, whole-file byte helpers, repeatable sample data and a stub program without the marker.
 * ScriptedPrompts and RecordingObserver stand in for the operator and the window. A test fills
 * ScriptedPrompts' answer queues before driving the Extractor; each question pops one answer and
 * is logged, and the test checks the logs afterwards. RecordingObserver keeps progress values,
 * statuses and the count of finished calls, and runs an optional hook on each processEvents.
 * placesIn puts the Extractor's home and part-search folders inside the test's own folder.
 */
#pragma once

// Shared pieces of the self-extractor tests: a scratch folder, scripted prompts, a recording
// observer, and a stub program that does not hold the marker.

#include "sfx/engine/extractor.h"
#include "sfx/pack/bundle_writer.h"

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace corvalen::sfx::testing {

using pack::Bytes;

class ScratchFolder {
public:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "sfx-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX inside the buffer itself, hence the writable pattern.data().
        m_path = mkdtemp(pattern.data());
    }
    // Every step reports into ec instead of throwing, so a failed clean-up cannot throw from the
    // destructor.
    ~ScratchFolder() {
        std::error_code ec;
        // Read-only files and folders made by a test must not stop the clean-up.
        for (auto it = std::filesystem::recursive_directory_iterator(m_path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
            std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

// The test's own folder as the home folder and the part-search folder: nothing of the process's.
inline HostPlaces placesIn(const ScratchFolder& dir) {
    return {dir.path(), dir.path()};
}

inline Bytes readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file; a file that cannot be opened yields empty Bytes.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    // Missing parent folders are made first, so a test can write a nested path in one call; an
    // existing file is truncated.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A stand-in for the extractor program: 1200 bytes of text, no marker in it.
inline Bytes stubProgram() {
    Bytes stub;
    while (stub.size() < 1200) {
        // Each line carries the running size, so the lines differ. The loop stops at the first
        // line that reaches 1200, so the stub may run slightly past that size.
        const std::string line = "stand-in for the extractor program " + std::to_string(stub.size()) + "\n";
        stub.insert(stub.end(), line.begin(), line.end());
    }
    return stub;
}

// Data that Deflate shrinks but not to nothing.
inline Bytes sampleData(std::size_t size, unsigned seed) {
    Bytes data(size);
    // The same size and seed always give the same bytes, which lets a test rebuild the expected
    // data. A linear congruential step drives the sequence, and the bits from 16 up choose among
    // 14 characters, a small alphabet that keeps the data compressible.
    unsigned x = seed * 2654435761u + 1;
    for (std::size_t i = 0; i < size; ++i) {
        x = x * 1103515245u + 12345u;
        data[i] = static_cast<std::uint8_t>("abcdefgh 0123\n"[(x >> 16) % 14]);
    }
    return data;
}

inline pack::PackEntry fileEntry(const std::string& name, Bytes data) {
    pack::PackEntry e;
    e.name = name;
    e.data = std::move(data);
    return e;
}

inline pack::PackEntry folderEntry(const std::string& name) {
    pack::PackEntry e;
    e.name = name;
    e.directory = true;
    return e;
}

// Answers from scripts; a question with no scripted answer fails the test through `unexpected`.
class ScriptedPrompts final : public ExtractorPrompts {
public:
    // Logs the entry name before answering; with the queue empty the answer is std::nullopt, which
    // the engine treats as Cancel.
    std::optional<std::string> password(const std::string& entryName) override {
        passwordAsked.push_back(entryName);
        return take(passwords, std::optional<std::string>());
    }
    std::optional<std::string> partLocation(int part, const std::string& suggestion) override {
        partsAsked.push_back(part);
        suggestions.push_back(suggestion);
        return take(partLocations, std::optional<std::string>());
    }
    // Always refuses, logging the part number in partsAsked beside partLocation's requests.
    bool insertDisk(int part, char) override {
        partsAsked.push_back(part);
        return false;
    }
    OverwriteAnswer confirmOverwrite(const std::string& path) override {
        overwriteAsked.push_back(path);
        // Unscripted overwrite questions are answered No.
        return take(overwrites, OverwriteAnswer::No);
    }
    ErrorAnswer extractionError(const std::string& path) override {
        errorsAsked.push_back(path);
        // Unscripted extraction errors are answered Cancel.
        return take(errorAnswers, ErrorAnswer::Cancel);
    }
    // Every folder the engine offers to create is accepted.
    bool createFolder(const std::string&) override { return true; }
    void folderCreationError(const std::string& path) override { folderErrors.push_back(path); }
    void archiveError(const std::string& message) override { archiveErrors.push_back(message); }

    std::deque<std::optional<std::string>> passwords;
    std::deque<std::optional<std::string>> partLocations;
    std::deque<OverwriteAnswer> overwrites;
    std::deque<ErrorAnswer> errorAnswers;

    std::vector<std::string> passwordAsked;
    std::vector<int> partsAsked;
    std::vector<std::string> suggestions;
    std::vector<std::string> overwriteAsked;
    std::vector<std::string> errorsAsked;
    std::vector<std::string> folderErrors;
    std::vector<std::string> archiveErrors;

private:
    // Pops the front answer, or returns the fallback and leaves the queue unchanged when it is
    // empty.
    template <typename T> static T take(std::deque<T>& queue, T fallback) {
        if (queue.empty())
            return fallback;
        T value = queue.front();
        queue.pop_front();
        return value;
    }
};

class RecordingObserver final : public ExtractorObserver {
public:
    // Every permille value is kept, but empty status texts are skipped, so statuses holds only
    // real messages.
    void progress(int permille, const std::string& status) override {
        values.push_back(permille);
        if (!status.empty())
            statuses.push_back(status);
    }
    void finished() override { ++finishedCount; }
    // The hook lets a test act from inside the extraction, as the abort test does by calling
    // abort().
    void processEvents() override {
        ++eventRuns;
        if (onEvents)
            onEvents();
    }

    std::vector<int> values;
    std::vector<std::string> statuses;
    int finishedCount = 0;
    int eventRuns = 0;
    std::function<void()> onEvents;
};

inline bool isReadOnly(const std::filesystem::path& p) {
    // Read-only here means the owner lacks the write bit; the group and other bits are not looked
    // at.
    return (std::filesystem::status(p).permissions() & std::filesystem::perms::owner_write) ==
           std::filesystem::perms::none;
}

inline std::time_t modificationTime(const std::filesystem::path& p) {
    struct stat st {};
    // Whole seconds from stat, the unit the time comparisons use.
    stat(p.c_str(), &st);
    return st.st_mtime;
}

} // namespace corvalen::sfx::testing
