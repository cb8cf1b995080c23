#include "work_folder.h"

#include <string>

#ifdef _WIN32
#include <random>
#else
#include <unistd.h>
#endif

namespace corvalen::sfx {

namespace {

// A new folder only this process uses; empty when none can be made.
std::filesystem::path makePrivateFolder() {
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    if (ec)
        return {};
#ifndef _WIN32
    std::string pattern = (base / "snapcrate-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        return pattern;
    return {};
#else
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto folder = base / ("snapcrate-" + std::to_string(random()));
        if (std::filesystem::create_directory(folder, ec))
            return folder;
    }
    return {};
#endif
}

} // namespace

void WorkFolder::use(const std::filesystem::path& folder) {
    folder_ = folder;
    ownFolder_ = false;
}

std::filesystem::path WorkFolder::fileForPart(int part) {
    if (folder_.empty()) {
        folder_ = makePrivateFolder();
        ownFolder_ = !folder_.empty();
    }
    files_.push_back(folder_ / ("temp" + std::to_string(part) + ".zme"));
    return files_.back();
}

void WorkFolder::removeFiles() {
    std::error_code ec;
    for (const auto& file : files_)
        std::filesystem::remove(file, ec);
    files_.clear();
}

void WorkFolder::close() {
    removeFiles();
    if (ownFolder_) {
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
        folder_.clear();
        ownFolder_ = false;
    }
}

} // namespace corvalen::sfx
