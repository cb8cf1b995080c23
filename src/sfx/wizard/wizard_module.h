#pragma once

// The wizard module: the part of Snapcrate that links the window system, loaded only by a run that
// may show a window. Its one entry is called with main()'s own arguments and returns the exit status.
// The number in the entry's name changes whenever the call does, so a module that expects another
// call is refused rather than called.

namespace corvalen::sfx::wizard {

inline constexpr char kWizardEntryName[] = "corvalen_snapcrate_wizard_1";
using WizardEntry = int (*)(int argc, char** argv);

} // namespace corvalen::sfx::wizard
