#pragma once

// What the program that starts a bundle lets it do, given on Snapcrate's command line: where the
// entries go whatever the header says, which file names may be written at all, and whether the
// header's post-extraction command may be opened. The default lets a bundle do everything its header
// asks, as the wizard always has.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace corvalen::sfx {

struct ExtractionPolicy {
    // Every entry goes under this folder (made when missing); the header's destination is not used
    // and the wizard is not shown. Nothing is written through a link inside this folder.
    std::optional<std::filesystem::path> forcedDestination;
    // Wildcard patterns ("*", "?", letters in either case) for an entry's file name, the last part of
    // its path. An entry that matches none is left out, as are folder entries. Empty: every entry.
    std::vector<std::string> allowedNames;
    // false: the header's post-extraction command is never opened.
    bool runCommand = true;

    // Whether an entry of this name (as stored, "/" or "\" between folders) may be written.
    bool admitsFile(std::string_view entryName) const;
    // Whether folder entries are made.
    bool admitsFolders() const { return allowedNames.empty(); }
};

// The last part of an entry's path: "pics/K7MHL.jpg" gives "K7MHL.jpg".
std::string_view entryFileName(std::string_view entryName);

} // namespace corvalen::sfx
