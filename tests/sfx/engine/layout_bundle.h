#pragma once

// The bundle most engine tests extract: entries that exercise the layout, and the check that they
// arrived with their data, times and attributes.

#include "sfx/engine/file_system.h"
#include "sfx_test_support.h"

#include <gtest/gtest.h>

namespace corvalen::sfx::testing {

inline std::filesystem::path makeBundle(const std::filesystem::path& out,
                                        const std::vector<pack::PackEntry>& entries,
                                        const pack::PackOptions& options) {
    return pack::writeBundle(out, stubProgram(), entries, options).front();
}

// Entries that exercise the layout: sub-folders, a directory entry, an empty file, a read-only file.
inline std::vector<pack::PackEntry> layoutEntries() {
    std::vector<pack::PackEntry> entries;
    entries.push_back(fileEntry("W1AW.jpg", sampleData(70'000, 1)));
    entries.back().dosTime = (13 << 11) | (45 << 5) | 29;
    entries.push_back(folderEntry("empty folder"));
    entries.push_back(fileEntry("pics/2024/K2XY.jpg", sampleData(12'345, 2)));
    entries.back().dosDate = (40 << 9) | (12 << 5) | 24;
    entries.push_back(fileEntry("nothing.txt", {}));
    entries.push_back(fileEntry("PixDate.txt", bytesOf("09/02/2024")));
    entries.back().attributes = 0x21; // read-only, archive
    return entries;
}

inline void expectExtracted(const std::filesystem::path& dest, const std::vector<pack::PackEntry>& entries) {
    for (const auto& e : entries) {
        SCOPED_TRACE(e.name);
        const auto path = dest / e.name;
        if (e.directory) {
            EXPECT_TRUE(std::filesystem::is_directory(path));
            continue;
        }
        ASSERT_TRUE(std::filesystem::is_regular_file(path));
        EXPECT_EQ(readBytes(path), e.data);
        EXPECT_EQ(modificationTime(path), dosToTime(e.dosDate, e.dosTime));
        EXPECT_EQ(isReadOnly(path), (e.attributes & 1) != 0);
    }
}

} // namespace corvalen::sfx::testing
