#pragma once

#include <filesystem>
#include <functional>
#include <QApplication>

namespace corvalen::sfx::wizard {

// Snapcrate from start to end over the archive in `archive`: an unattended archive is extracted at
// once, any other through the wizard window. `windowSystem` starts the window system the first time
// something is to be shown and hands it back. Returns the exit code.
int runSnapcrate(const std::filesystem::path& archive, const std::function<QApplication&()>& windowSystem);

} // namespace corvalen::sfx::wizard
