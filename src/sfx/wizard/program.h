#pragma once

#include "sfx/engine/extractor.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <QApplication>
#include <string>

namespace corvalen::sfx::wizard {

// What Snapcrate takes from the process around it: main() reads it, tests make their own.
struct ProcessPlaces {
    HostPlaces host;                       // the home folder and the working folder
    std::optional<std::string> tempFolder; // the TEMP variable, offered when the header names no folder
};

// Snapcrate from start to end over the archive in `archive`: an unattended archive (or any, with a
// forced destination) is extracted at once, any other through the wizard window. `windowSystem`
// starts the window system the first time something is to be shown and hands it back. Returns the
// exit status (sfx/engine/exit_status.h).
int runSnapcrate(const std::filesystem::path& archive, const ProcessPlaces& places,
                 const std::function<QApplication&()>& windowSystem, const ExtractionPolicy& policy = {});

} // namespace corvalen::sfx::wizard
