#pragma once

// What the self-extractor's benchmarks share: a scratch folder of their own, and answers to the
// extractor's questions that never wait for anyone.
#include "sfx/engine/extractor.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

namespace corvalen::sfx::bench {

// A new folder under the system's temporary folder, removed with everything in it at the end.
struct Workspace {
    explicit Workspace(const char* prefix = "sfx-bench") {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        root = mkdtemp(pattern.data());
    }
    ~Workspace() {
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    Workspace(const Workspace&) = delete;
    Workspace& operator=(const Workspace&) = delete;
    std::filesystem::path root;
};

// Overwrites, makes folders, gives `password` (or none) and cancels on any error.
class QuietPrompts final : public ExtractorPrompts {
public:
    explicit QuietPrompts(std::optional<std::string> password = std::nullopt)
        : m_password(std::move(password)) {}
    std::optional<std::string> password(const std::string&) override { return m_password; }
    std::optional<std::string> partLocation(int, const std::string&) override { return std::nullopt; }
    bool insertDisk(int, char) override { return false; }
    OverwriteAnswer confirmOverwrite(const std::string&) override { return OverwriteAnswer::Yes; }
    ErrorAnswer extractionError(const std::string&) override { return ErrorAnswer::Cancel; }
    bool createFolder(const std::string&) override { return true; }
    void folderCreationError(const std::string&) override {}
    void archiveError(const std::string&) override {}

private:
    std::optional<std::string> m_password;
};

} // namespace corvalen::sfx::bench
