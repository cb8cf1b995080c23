// The wizard module's entry: Snapcrate's run with the window system at hand. The program has already
// answered --help and refused a wrong line; the module reads the same line again for its options.
#include "wizard_module.h"

#include "front_end.h"
#include "program.h"

#include <algorithm>
#include <memory>
#include <QApplication>
#include <string>
#include <type_traits>
#include <vector>

extern "C" Q_DECL_EXPORT int corvalen_snapcrate_wizard_1(int argc, char** argv) {
    using namespace corvalen::sfx::wizard;
    static_assert(std::is_same_v<decltype(&corvalen_snapcrate_wizard_1), WizardEntry>);
    const CommandLine line =
        readCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), kTakesBundlePath);

    // The window system starts only when something is to be shown, so an unattended bundle that
    // needs no answer runs with no window at all.
    std::unique_ptr<QApplication> app;
    return runSnapcrate(
        bundleOf(line, argc > 0 ? argv[0] : nullptr), processPlaces(),
        [&]() -> QApplication& {
            if (!app)
                app = std::make_unique<QApplication>(argc, argv);
            return *app;
        },
        line.policy);
}
