/*
 * Decides whether an entry may be written by matching only the last part of its stored name
 * against the policy's wildcard patterns.
 */
#include "extraction_policy.h"

#include "file_system.h"

#include <algorithm>

namespace corvalen::sfx {

std::string_view entryFileName(std::string_view entryName) {
    // Either separator counts, so "a\b/c.txt" gives "c.txt"; a name ending in a slash gives an
    // empty name.
    const std::size_t slash = entryName.find_last_of("/\\");
    return slash == std::string_view::npos ? entryName : entryName.substr(slash + 1);
}

bool ExtractionPolicy::admitsFile(std::string_view entryName) const {
    if (allowedNames.empty())
        return true;
    const std::string_view name = entryFileName(entryName);
    return std::any_of(allowedNames.begin(), allowedNames.end(),
                       [name](const std::string& pattern) { return matchesPattern(name, pattern); });
}

} // namespace corvalen::sfx
