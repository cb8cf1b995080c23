#pragma once

#include "platform/folders.h"
#include "platform/result.h"

namespace corvalen::app {

// Linux has no installer to make them: the program folder, its System and Version folders and the
// per-user data folder are made at start when they are missing. The first that cannot be made is
// the failure; existing folders are left as they are.
platform::Result createProgramFolders(const platform::Folders& folders);

} // namespace corvalen::app
