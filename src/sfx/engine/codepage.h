#pragma once

// The single-byte code pages of the archive: entry names are OEM code page 437 text, header strings
// Windows-1252 (ANSI) text. The file system here speaks UTF-8.

#include <string>
#include <string_view>

namespace corvalen::sfx {

std::string cp437ToUtf8(std::string_view text);
std::string windows1252ToUtf8(std::string_view text);

// For the packer: UTF-8 to the single-byte code pages; characters they lack become '?'.
std::string utf8ToCp437(std::string_view text);
std::string utf8ToWindows1252(std::string_view text);

} // namespace corvalen::sfx
