/*
 * Hands out part file paths under one folder, making a private temporary folder on the first
 * request unless use() named one. removeFiles() deletes the handed-out files; close() also removes
 * the private folder, and the destructor calls it.
 */
#include "work_folder.h"

#include "disk.h"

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
    const auto base = disk::temporaryFolder();
    if (base.empty())
        return {};
#ifndef _WIN32
    // mkdtemp replaces the six X characters in place and creates the folder with owner-only
    // permissions, so pattern then holds the new folder's path.
    std::string pattern = (base / "snapcrate-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr)
        return pattern;
    return {};
#else
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto folder = base / ("snapcrate-" + std::to_string(random()));
        if (disk::makeNewFolder(folder))
            return folder;
    }
    return {};
#endif
}

} // namespace

void WorkFolder::use(const std::filesystem::path& folder) {
    m_folder = folder;
    m_ownFolder = false;
}

std::filesystem::path WorkFolder::fileForPart(int part) {
    // When no folder can be made, m_folder stays empty, the file name is returned on its own, and
    // the next call tries again.
    if (m_folder.empty()) {
        m_folder = makePrivateFolder();
        m_ownFolder = !m_folder.empty();
    }
    m_files.push_back(m_folder / ("temp" + std::to_string(part) + ".zme"));
    return m_files.back();
}

void WorkFolder::removeFiles() {
    for (const auto& file : m_files)
        disk::remove(file);
    m_files.clear();
}

void WorkFolder::close() {
    removeFiles();
    if (m_ownFolder) {
        disk::removeTree(m_folder);
        m_folder.clear();
        m_ownFolder = false;
    }
}

} // namespace corvalen::sfx
