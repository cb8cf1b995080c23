#pragma once

#include <optional>
#include <string>

namespace corvalen::sfx::wizard {

// The destination offered at start-up: the header's folder, "." for an unattended archive without
// one, the TEMP folder, or the root of drive C.
std::string initialDestination(const std::string& headerFolder, bool unattended,
                               const std::optional<std::string>& tempFolder);

} // namespace corvalen::sfx::wizard
