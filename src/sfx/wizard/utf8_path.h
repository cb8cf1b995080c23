#pragma once

// Paths to and from UTF-8, the text of the engine and the wizard's pages.

#include <filesystem>
#include <string>

namespace corvalen::sfx::wizard {

std::filesystem::path pathFromUtf8(const std::string& text);
std::string pathToUtf8(const std::filesystem::path& path);

} // namespace corvalen::sfx::wizard
