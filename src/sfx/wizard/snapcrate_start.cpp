/*
 * Carries Snapcrate's run up to the window. It answers the command line, opens the archive,
 * chooses the destination, and runs an unattended or confined extraction directly on the
 * Extractor. startSnapcrate either returns an exit status, which ends the run, or fills a
 * WizardStart from the archive header for the window.
 */
#include "snapcrate_start.h"

#include "destination.h"
#include "sfx/engine/run_status.h"
#include "summary.h"
#include "utf8_path.h"

namespace corvalen::sfx::wizard {

std::optional<int> answerCommandLine(const CommandLine& line, bool takesBundlePath,
                                     const ShowCommandLineText& show) {
    // The error is checked before --help, so a refused line that also asks for help still reports
    // the error.
    if (!line.error.empty()) {
        show("Snapcrate: " + line.error + "\n\n" + usageText(takesBundlePath), true);
        return kCommandLineExitStatus;
    }
    if (line.helpWanted) {
        show(usageText(takesBundlePath), false);
        // --help ends the run with the same status as a successful extraction.
        return static_cast<int>(ExitStatus::Extracted);
    }
    return std::nullopt;
}

ExtractorPrompts& promptsFor(const ExtractionPolicy& policy, ExtractorPrompts& operatorPrompts,
                             UnaskedPrompts& unasked) {
    if (policy.forcedDestination)
        return unasked;
    return operatorPrompts;
}

StartResult startSnapcrate(Extractor& extractor, const std::filesystem::path& archive,
                           const std::optional<std::string>& tempFolder, const Extractor::OpenCommand& open,
                           ExtractorPrompts& prompts) {
    StartResult start;
    if (const OpenResult opened = extractor.open(archive); opened != OpenResult::Opened) {
        // An archive that fails to open ends the run with that failure's status, and no wizard is
        // started.
        start.exitStatus = static_cast<int>(exitStatusOf(opened));
        return start;
    }
    const ArchiveHeader& header = extractor.header();
    const auto& forced = extractor.policy().forcedDestination;
    // A forced destination is used as given. Otherwise the initial choice passes through hostPath
    // before it is converted to UTF-8.
    const std::string destination = forced ? pathToUtf8(*forced)
                                           : pathToUtf8(extractor.hostPath(initialDestination(
                                                 header.destination, header.unattended, tempFolder)));

    if (header.unattended || forced) {
        const UnattendedResult result = extractor.runUnattended(pathFromUtf8(destination), open);
        // The run ends here for any outcome except an unforced folder failure. A forced folder
        // failure is reported and then ends the run. An unforced one is reported below and falls
        // through to the wizard.
        if (result != UnattendedResult::FolderNotCreated || forced) {
            if (result == UnattendedResult::FolderNotCreated)
                prompts.folderCreationError(destination);
            start.exitStatus = static_cast<int>(exitStatusOf(result));
            return start;
        }
        prompts.folderCreationError(destination);
    }

    start.wizard.title = header.title;
    start.wizard.welcome = header.welcome;
    start.wizard.summary = summaryLine(header.spanned, extractor.entryCount(), extractor.totalSize());
    // Only an attended archive's window stays on top.
    start.wizard.topmost = !header.unattended;
    // header.unattended fills both of the flow's flags. A wizard reached here after a failed
    // unattended run therefore starts with both set, on the chosen destination.
    start.wizard.flow = {destination, header.unattended, header.unattended};
    return start;
}

} // namespace corvalen::sfx::wizard
