#pragma once

#include "front_end.h"
#include "sfx/engine/extractor.h"

#include <filesystem>
#include <functional>
#include <QApplication>

namespace corvalen::sfx::wizard {

// Snapcrate from start to end over the archive in `archive`: an unattended archive (or any, with a
// forced destination) is extracted at once, any other through the wizard window. `windowSystem`
// starts the window system the first time something is to be shown and hands it back. Returns the
// exit status (sfx/engine/exit_status.h).
int runSnapcrate(const std::filesystem::path& archive, const ProcessPlaces& places,
                 const std::function<QApplication&()>& windowSystem, const ExtractionPolicy& policy = {});

} // namespace corvalen::sfx::wizard
