#pragma once

#include <filesystem>

namespace corvalen::sfx::wizard {

// The path of the running executable, whose tail holds the archive.
std::filesystem::path ownExecutable(const char* argv0);

// Opens `file` with the program the desktop associates with it, in `workingFolder`, without waiting.
void openWithShell(const std::filesystem::path& file, const std::filesystem::path& workingFolder);

} // namespace corvalen::sfx::wizard
