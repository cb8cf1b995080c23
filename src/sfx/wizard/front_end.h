#pragma once

// What the Snapcrate program does before any window, with no window system linked: the process's
// own places, the bundle to read, and the whole run when another program forced the destination.

#include "command_line.h"
#include "sfx/engine/extractor.h"
#include "sfx/engine/unasked_prompts.h"

#include <filesystem>
#include <optional>
#include <string>

namespace corvalen::sfx::wizard {

#ifdef _WIN32
inline constexpr bool kTakesBundlePath = false;
#else
// A bundle made with any stub, extracted as if it were this program.
inline constexpr bool kTakesBundlePath = true;
#endif

// What Snapcrate takes from the process around it: main() reads it, tests make their own.
struct ProcessPlaces {
    HostPlaces host;                       // the home folder and the working folder
    std::optional<std::string> tempFolder; // the TEMP variable, offered when the header names no folder
};

// The home folder, the working folder and TEMP, read once from the process.
ProcessPlaces processPlaces();

// The bundle `line` names, else the program's own file (`argv0` where the system cannot say).
std::filesystem::path bundleOf(const CommandLine& line, const char* argv0);

// A run that asked nobody says on stderr what went wrong, for the program that started it.
void reportUnanswered(const UnaskedPrompts& unasked);

// The run with a forced destination (`policy.forcedDestination` set): nobody is asked and no window
// is shown, so the engine alone runs it. Returns the exit status (sfx/engine/exit_status.h).
int runConfined(const std::filesystem::path& archive, const ProcessPlaces& places,
                const ExtractionPolicy& policy);

} // namespace corvalen::sfx::wizard
