#include "marker.h"

#include <algorithm>
#include <vector>

namespace corvalen::sfx {

namespace {
// The marker XOR 0x5A. Reading it through volatile stops the compiler from folding the real bytes
// into the program as a constant.
const volatile std::uint8_t kMaskedMarker[kMarkerSize] = {0xC3, 0x40, 0xE8, 0x26, 0xB4, 0xAC, 0x83, 0x18};
constexpr std::uint8_t kMask = 0x5A;
} // namespace

std::array<std::uint8_t, kMarkerSize> archiveMarker() {
    std::array<std::uint8_t, kMarkerSize> marker{};
    for (std::size_t i = 0; i < kMarkerSize; ++i)
        marker[i] = static_cast<std::uint8_t>(kMaskedMarker[i] ^ kMask);
    return marker;
}

std::optional<std::uint64_t> findMarker(BinaryFile& file) {
    const auto marker = archiveMarker();
    // Each block carries the 7 bytes after it, so a marker that straddles two blocks is still seen.
    std::vector<std::uint8_t> block(kMarkerBlock + kMarkerSize - 1);
    for (std::uint64_t start = 0;; start += kMarkerBlock) {
        const std::size_t got = file.readAt(start, block);
        const std::size_t searchable = std::min(got, kMarkerBlock);
        auto from = block.begin();
        const auto end = block.begin() + static_cast<std::ptrdiff_t>(searchable);
        while ((from = std::find(from, end, marker[0])) != end) {
            const auto at = static_cast<std::size_t>(from - block.begin());
            if (at + kMarkerSize <= got && std::equal(marker.begin(), marker.end(), from))
                return start + at;
            ++from;
        }
        if (searchable < kMarkerBlock)
            return std::nullopt;
    }
}

} // namespace corvalen::sfx
