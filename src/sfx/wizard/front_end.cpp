/*
 * Gathers what Snapcrate takes from the process (HOME, the working folder, TEMP), picks the bundle
 * to read, and runs a confined extraction with no window. runConfined connects an Extractor to
 * UnaskedPrompts so no question reaches an operator. It then prints on stderr the notes those
 * prompts collected, so the program that started the run learns what went wrong.
 */
#include "front_end.h"

#include "host.h"
#include "sfx/engine/exit_status.h"
#include "snapcrate_start.h"
#include "utf8_path.h"

#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace corvalen::sfx::wizard {

ProcessPlaces processPlaces() {
    ProcessPlaces places;
    if (const char* home = std::getenv("HOME"))
        places.host.home = home;
    // The error_code overload keeps a working folder that cannot be read from throwing;
    // partSearchFolder is then left empty.
    std::error_code noWorkingFolder;
    places.host.partSearchFolder = std::filesystem::current_path(noWorkingFolder);
    // An empty TEMP counts as unset, so the destination falls through to the root of drive C.
    if (const char* temp = std::getenv("TEMP"); temp && *temp)
        places.tempFolder = temp;
    return places;
}

std::filesystem::path bundleOf(const CommandLine& line, const char* argv0) {
    return line.bundle ? pathFromUtf8(*line.bundle) : ownExecutable(argv0);
}

void reportUnanswered(const UnaskedPrompts& unasked) {
    for (const std::string& note : unasked.notes())
        std::fprintf(stderr, "Snapcrate: %s\n", note.c_str());
}

int runConfined(const std::filesystem::path& archive, const ProcessPlaces& places,
                const ExtractionPolicy& policy) {
    UnaskedPrompts unasked;
    Extractor extractor(unasked, places.host);
    extractor.setPolicy(policy);
    // The same UnaskedPrompts serves as the extractor's prompts and as the start's prompts, so a
    // folder error raised by startSnapcrate is recorded as a note too.
    const StartResult start = startSnapcrate(extractor, archive, places.tempFolder, openWithShell, unasked);
    reportUnanswered(unasked);
    // A forced destination never leads to the wizard: a folder that cannot be made ends the run.
    return start.exitStatus.value_or(static_cast<int>(ExitStatus::Failed));
}

} // namespace corvalen::sfx::wizard
