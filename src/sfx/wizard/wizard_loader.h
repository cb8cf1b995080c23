#pragma once

// Loads the wizard module (wizard_module.h) when a run may need a window.

#include "wizard_module.h"

#include <string>

namespace corvalen::sfx::wizard {

struct LoadedWizard {
    WizardEntry entry = nullptr; // null when the module cannot be had
    std::string failure;         // then why, for stderr
};

// Loads `moduleFile` (a bare name is looked for where the system looks for the program's own
// libraries: the program's run path holds the module's folder) and finds its entry. The module stays
// loaded until the process ends.
LoadedWizard loadWizard(const char* moduleFile);

} // namespace corvalen::sfx::wizard
