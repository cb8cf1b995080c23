/*
 * Maps the results of opening, interactive extraction and unattended extraction onto the program's
 * exit status. Opened and Completed give Extracted, the failure kinds give Failed, and a missing
 * archive keeps its own status.
 */
#include "run_status.h"

namespace corvalen::sfx {

ExitStatus exitStatusOf(OpenResult result) {
    switch (result) {
    case OpenResult::Opened:
        return ExitStatus::Extracted;
    case OpenResult::NoArchive:
        return ExitStatus::NoArchive;
    case OpenResult::Damaged:
        return ExitStatus::Failed;
    case OpenResult::Cancelled:
        // Cancelled falls out of the switch to the final return, which also covers any value not
        // listed.
        break;
    }
    return ExitStatus::Cancelled;
}

ExitStatus exitStatusOf(ExtractResult result) {
    switch (result) {
    case ExtractResult::Completed:
        return ExitStatus::Extracted;
    case ExtractResult::Incomplete:
    case ExtractResult::Failed:
        return ExitStatus::Failed;
    case ExtractResult::Cancelled:
        break;
    }
    return ExitStatus::Cancelled;
}

ExitStatus exitStatusOf(UnattendedResult result) {
    switch (result) {
    case UnattendedResult::Completed:
        return ExitStatus::Extracted;
    case UnattendedResult::Incomplete:
    case UnattendedResult::Failed:
    // A destination folder that could not be created also counts as a failed run.
    case UnattendedResult::FolderNotCreated:
        return ExitStatus::Failed;
    case UnattendedResult::Cancelled:
        break;
    }
    return ExitStatus::Cancelled;
}

} // namespace corvalen::sfx
