#pragma once

// Snapcrate's command line, read the same way by the Linux program and Snapcrate.exe:
//
//   Snapcrate [--force-destination=FOLDER] [--allow=PATTERN]... [--no-command] [BUNDLE]
//
// The options confine a bundle that another program starts (Qtx's picture update); without them the
// bundle does what its header asks, as always.

#include "sfx/engine/extraction_policy.h"

#include <optional>
#include <string>
#include <vector>

namespace corvalen::sfx::wizard {

struct CommandLine {
    ExtractionPolicy policy;
    std::optional<std::string> bundle; // UTF-8; only where the program takes a bundle's path
    bool helpWanted = false;
    std::string error; // why the line was refused; empty when it was read
};

// Reads the arguments after the program's name (UTF-8). `takesBundlePath`: a bare argument names the
// bundle to extract in place of the program's own file.
CommandLine readCommandLine(const std::vector<std::string>& arguments, bool takesBundlePath);

// What --help shows, and what follows the reason when a line is refused.
std::string usageText(bool takesBundlePath);

} // namespace corvalen::sfx::wizard
