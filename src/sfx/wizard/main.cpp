// Snapcrate: the self-extractor. It reads the archive appended to its own file and extracts it,
// at once when the archive asks for that, otherwise through the wizard window.
#include "host.h"
#include "program.h"

#include <memory>

int main(int argc, char** argv) {
    using namespace corvalen::sfx::wizard;
    std::filesystem::path archive = ownExecutable(argc > 0 ? argv[0] : nullptr);
#ifndef Q_OS_WIN
    // A bundle made with any stub, extracted as if it were this program.
    if (argc == 2)
        archive = argv[1];
#endif

    // The window system starts only when something is to be shown, so an unattended bundle that
    // needs no answer runs with no window at all.
    std::unique_ptr<QApplication> app;
    return runSnapcrate(archive, [&]() -> QApplication& {
        if (!app)
            app = std::make_unique<QApplication>(argc, argv);
        return *app;
    });
}
