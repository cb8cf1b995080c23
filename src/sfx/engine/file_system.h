#pragma once

// What the engine does to the file system besides writing data: safe target paths, DOS times and
// attributes, folders, and the part files of spanned archives.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace corvalen::sfx {

// The relative path of an entry name (UTF-8; "/" and "\" both separate folders). nullopt for a name
// that could land outside the destination: absolute, with a drive letter, or with a ".." part; and for
// a name with nothing in it.
std::optional<std::filesystem::path> safeEntryPath(std::string_view name);

// DOS date and time taken as local time.
std::time_t dosToTime(std::uint16_t dosDate, std::uint16_t dosTime);

// Sets the last-write and last-access times (creation time too where the system keeps one).
bool setFileTimes(const std::filesystem::path& file, std::time_t when);

// The DOS attributes of an entry on a file: read-only clears every write permission; the others
// (hidden, system, archive) have no meaning here and are ignored.
void applyDosAttributes(const std::filesystem::path& file, std::uint8_t attributes);

// Removes a file about to be replaced (a read-only one too). false when it stays.
bool removeExistingFile(const std::filesystem::path& file);

// The name pattern of the parts of a spanned archive: the first four characters, "*" and the last four
// when the name is longer than 8 characters; otherwise the name without its last four, "*" and the
// last four.
std::string partNamePattern(std::string_view fileName);

// Wildcard match ("*" and "?"), ignoring the case of ASCII letters as the Windows file system does.
bool matchesPattern(std::string_view name, std::string_view pattern);

// The file in `folder` that matches `pattern` and carries `part` at position 992.
std::optional<std::filesystem::path> findPartFile(const std::filesystem::path& folder,
                                                  std::string_view pattern, int part);

} // namespace corvalen::sfx
