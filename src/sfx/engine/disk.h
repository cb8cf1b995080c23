#pragma once

// The few file-system operations the engine needs. On Windows they are the system's own calls:
// std::filesystem's operations come as one piece of the static C++ library that drags file streams
// and their locale machinery into Snapcrate.exe, which travels inside every bundle.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace corvalen::sfx::disk {

enum class Kind { Missing, File, Folder, Other };

// What is at `path`; a symbolic link is not followed.
Kind kindOf(const std::filesystem::path& path);
// A folder, or a link to one.
bool isFolder(const std::filesystem::path& path);
// Makes `folder` and the folders above it that are missing; true when it is a folder afterwards.
bool makeFolders(const std::filesystem::path& folder);
// Makes `folder` alone; true when this call made it.
bool makeNewFolder(const std::filesystem::path& folder);
// Removes a file or an empty folder; true when nothing is left there.
bool remove(const std::filesystem::path& path);
// Removes a folder with everything in it, as far as it can.
void removeTree(const std::filesystem::path& folder);
// Renames `from` to `to`, replacing a file there.
bool rename(const std::filesystem::path& from, const std::filesystem::path& to);
std::optional<std::uintmax_t> fileSize(const std::filesystem::path& file);
// Lets the owner write the file (clears the read-only attribute).
void makeWritable(const std::filesystem::path& file);
// The system's folder for temporary files, and the working folder; empty when there is none.
std::filesystem::path temporaryFolder();
std::filesystem::path workingFolder();
// The plain files (links followed) directly in `folder`, in no particular order.
std::vector<std::filesystem::path> filesIn(const std::filesystem::path& folder);

} // namespace corvalen::sfx::disk
