#pragma once

#include "exit_status.h"
#include "extractor.h"

namespace corvalen::sfx {

// How each way a run can end maps to the program's exit status; both front ends (the Qt wizard
// and the Windows window) end through these.
ExitStatus exitStatusOf(OpenResult result);
ExitStatus exitStatusOf(ExtractResult result);
ExitStatus exitStatusOf(UnattendedResult result);

} // namespace corvalen::sfx
