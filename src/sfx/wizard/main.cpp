// Snapcrate: the self-extractor. It reads the archive appended to its own file and extracts it,
// at once when the archive asks for that, otherwise through the wizard window. The exit status says
// how the run ended (sfx/engine/exit_status.h); --help lists the options.
//
// The program itself links no window system. A run with a forced destination (Qtx's picture update)
// asks nobody, so the engine alone runs it; every other run may show a window or a question and goes
// to the wizard module, which brings the window system with it.
#include "command_line.h"
#include "front_end.h"
#include "sfx/engine/exit_status.h"
#include "snapcrate_start.h"
#include "wizard_loader.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    using namespace corvalen::sfx::wizard;
    const char* argv0 = argc > 0 ? argv[0] : nullptr;
    const CommandLine line =
        readCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), kTakesBundlePath);
    if (const auto status =
            answerCommandLine(line, kTakesBundlePath, [](const std::string& text, bool isError) {
                std::fputs(text.c_str(), isError ? stderr : stdout);
            }))
        return *status;
    if (line.policy.forcedDestination)
        return runConfined(bundleOf(line, argv0), processPlaces(), line.policy);

    const LoadedWizard wizard = loadWizard(SNAPCRATE_WIZARD_MODULE);
    if (!wizard.entry) {
        std::fprintf(stderr, "Snapcrate: the wizard cannot be loaded: %s\n", wizard.failure.c_str());
        return static_cast<int>(corvalen::sfx::ExitStatus::Failed);
    }
    return wizard.entry(argc, argv);
}
