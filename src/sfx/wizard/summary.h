#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace corvalen::sfx::wizard {

// Puts `value` in place of the first conversion (%s, %d, %ld, %c) of a fixed text.
std::string fillIn(std::string_view format, std::string_view value);

// The total in groups of three digits separated by commas, at most four groups: 1,000,005.
std::string groupDigits(std::uint64_t total);

// The line above the welcome page's buttons.
std::string summaryLine(bool spanned, std::uint64_t entryCount, std::uint64_t totalBytes);

} // namespace corvalen::sfx::wizard
