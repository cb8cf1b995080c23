#pragma once

// Paths between the archive's Windows names and this machine: the target as the operator sees it,
// and where the parts of a spanned archive are looked for. hostFolder() and makeFolder(), declared
// in extractor.h, live here too.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::sfx {

// The destination folder, a separator, and the entry's name as it was stored.
std::string displayPath(const std::filesystem::path& destination, std::string_view name);

// The executable's own folder ("." for a bare file name).
std::filesystem::path executableFolder(const std::filesystem::path& executable);

// The folders searched for a part without asking: the executable's own, then `partSearchFolder`
// when one is given.
std::vector<std::filesystem::path> partSearchFolders(const std::filesystem::path& executable,
                                                     const std::filesystem::path& partSearchFolder);

// The drive letter, as written, of an executable on floppy drive A or B; the operator is then asked
// to insert a disk rather than to name a folder.
std::optional<char> floppyDrive(std::string_view executable);

} // namespace corvalen::sfx
