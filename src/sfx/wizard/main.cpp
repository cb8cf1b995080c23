// Snapcrate: the self-extractor. It reads the archive appended to its own file and extracts it,
// at once when the archive asks for that, otherwise through the wizard window. The exit status says
// how the run ended (sfx/engine/exit_status.h); --help lists the options.
#include "command_line.h"
#include "host.h"
#include "program.h"
#include "snapcrate_start.h"
#include "utf8_path.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

int main(int argc, char** argv) {
    using namespace corvalen::sfx::wizard;
#ifdef Q_OS_WIN
    constexpr bool kTakesBundlePath = false;
#else
    // A bundle made with any stub, extracted as if it were this program.
    constexpr bool kTakesBundlePath = true;
#endif
    const CommandLine line =
        readCommandLine(std::vector<std::string>(argv + std::min(argc, 1), argv + argc), kTakesBundlePath);
    if (const auto status =
            answerCommandLine(line, kTakesBundlePath, [](const std::string& text, bool isError) {
                std::fputs(text.c_str(), isError ? stderr : stdout);
            }))
        return *status;
    const std::filesystem::path archive =
        line.bundle ? pathFromUtf8(*line.bundle) : ownExecutable(argc > 0 ? argv[0] : nullptr);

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
    return runSnapcrate(
        archive, places,
        [&]() -> QApplication& {
            if (!app)
                app = std::make_unique<QApplication>(argc, argv);
            return *app;
        },
        line.policy);
}
