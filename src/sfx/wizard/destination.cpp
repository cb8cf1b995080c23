/*
 * Picks the start-up destination by falling through in order: the header's folder, "." for an
 * unattended archive, a non-empty TEMP, then the root of drive C.
 */
#include "destination.h"

namespace corvalen::sfx::wizard {

std::string initialDestination(const std::string& headerFolder, bool unattended,
                               const std::optional<std::string>& tempFolder) {
    if (!headerFolder.empty())
        return headerFolder;
    if (unattended)
        return ".";
    if (tempFolder && !tempFolder->empty())
        return *tempFolder;
    return "C:\\";
}

} // namespace corvalen::sfx::wizard
