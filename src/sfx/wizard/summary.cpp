/*
 * Builds the welcome page's summary line. A multi-volume archive gets a fixed sentence. Otherwise
 * the summary format has its conversions replaced one at a time: the entry count goes in first,
 * then the byte total with its digits grouped by commas.
 */
#include "summary.h"

#include "texts.h"

#include <cstdio>

namespace corvalen::sfx::wizard {

std::string fillIn(std::string_view format, std::string_view value) {
    const std::size_t at = format.find('%');
    if (at == std::string_view::npos)
        return std::string(format);
    std::size_t end = at + 1;
    // Skips any 'l' length letters after the '%' and then one conversion letter, so "%ld" is
    // replaced as a whole. A '%' at the very end is replaced on its own.
    while (end < format.size() && format[end] == 'l')
        ++end;
    if (end < format.size())
        ++end; // the conversion letter
    std::string out(format.substr(0, at));
    out += value;
    out += format.substr(end);
    return out;
}

std::string groupDigits(std::uint64_t total) {
    constexpr std::uint64_t kGroup = 1000;
    constexpr int kMostGroups = 4;
    std::uint64_t lower[kMostGroups - 1] = {};
    int groups = 1;
    // The leading group keeps whatever is left after the lower three, so numbers past 999 billion
    // simply get a longer first group.
    while (groups < kMostGroups && total >= kGroup) {
        // Example: for 1000005 the first pass stores 5 and leaves 1000, and the second stores 0
        // and leaves 1. The output is "1" followed by ",000" and ",005", printed from the highest
        // stored group down.
        lower[groups - 1] = total % kGroup;
        total /= kGroup;
        ++groups;
    }
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(total));
    std::string out = buffer;
    for (int i = groups - 2; i >= 0; --i) {
        std::snprintf(buffer, sizeof buffer, ",%03llu", static_cast<unsigned long long>(lower[i]));
        out += buffer;
    }
    return out;
}

std::string summaryLine(bool spanned, std::uint64_t entryCount, std::uint64_t totalBytes) {
    if (spanned)
        return texts::kMultiVolumeSummary;
    // The count takes the first conversion (%ld). The second fillIn then finds the next '%' (%s),
    // which is now the first one left.
    const std::string withCount = fillIn(texts::kSummaryFormat, std::to_string(entryCount));
    return fillIn(withCount, groupDigits(totalBytes));
}

} // namespace corvalen::sfx::wizard
