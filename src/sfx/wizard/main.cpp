// Snapcrate: the self-extractor. It reads the archive appended to its own file and extracts it,
// at once when the archive asks for that, otherwise through the wizard window. The exit status says
// how the run ended (sfx/engine/exit_status.h).
#include "host.h"
#include "program.h"

#include <cstdlib>
#include <memory>
#include <system_error>

int main(int argc, char** argv) {
    using namespace corvalen::sfx::wizard;
    std::filesystem::path archive = ownExecutable(argc > 0 ? argv[0] : nullptr);
#ifndef Q_OS_WIN
    // A bundle made with any stub, extracted as if it were this program.
    if (argc == 2)
        archive = argv[1];
#endif

    // The process's own places are read here, once; everything below takes them as given.
    ProcessPlaces places;
    if (const char* home = std::getenv("HOME"))
        places.host.home = home;
    std::error_code noWorkingFolder;
    places.host.partSearchFolder = std::filesystem::current_path(noWorkingFolder);
    if (const QString temp = qEnvironmentVariable("TEMP"); !temp.isEmpty())
        places.tempFolder = temp.toStdString();

    // The window system starts only when something is to be shown, so an unattended bundle that
    // needs no answer runs with no window at all.
    std::unique_ptr<QApplication> app;
    return runSnapcrate(archive, places, [&]() -> QApplication& {
        if (!app)
            app = std::make_unique<QApplication>(argc, argv);
        return *app;
    });
}
