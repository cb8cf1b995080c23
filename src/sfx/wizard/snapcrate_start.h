#pragma once

// Snapcrate's run up to its window, the same for every window system: the command line answered,
// the archive opened, the destination chosen, and an unattended (or confined) archive extracted with
// no window at all.

#include "command_line.h"
#include "sfx/engine/extractor.h"
#include "sfx/engine/unasked_prompts.h"
#include "wizard_flow.h"

#include <functional>
#include <optional>
#include <string>

namespace corvalen::sfx::wizard {

// Shows a text of the command line's: `isError` for a refused line (the reason, then the usage).
using ShowCommandLineText = std::function<void(const std::string& text, bool isError)>;

// The exit status when the line alone ends the run (--help, or a refused line); nullopt to go on.
std::optional<int> answerCommandLine(const CommandLine& line, bool takesBundlePath,
                                     const ShowCommandLineText& show);

// The questions of a run with this policy: the operator's own, or none at all when another program
// forced the destination (UnaskedPrompts).
ExtractorPrompts& promptsFor(const ExtractionPolicy& policy, ExtractorPrompts& operatorPrompts,
                             UnaskedPrompts& unasked);

// What the wizard window starts with.
struct WizardStart {
    std::string title;   // the header's title, shown on the first page
    std::string welcome; // the header's welcome text
    std::string summary; // "This archive contains ..." or the multi-volume line
    bool topmost = true;
    WizardFlow::Options flow;
};

struct StartResult {
    std::optional<int> exitStatus; // the run is over without the wizard
    WizardStart wizard;            // otherwise, how the wizard starts
};

// Opens `archive` with `extractor` (its policy set) and runs what needs no window: an unattended
// archive, or any archive with a forced destination, is extracted at once. When an unattended
// archive's folder cannot be made, the folder error is shown and the wizard opens on its destination
// page; with a forced destination the run ends instead (the operator may not choose another folder).
StartResult startSnapcrate(Extractor& extractor, const std::filesystem::path& archive,
                           const std::optional<std::string>& tempFolder, const Extractor::OpenCommand& open,
                           ExtractorPrompts& prompts);

} // namespace corvalen::sfx::wizard
