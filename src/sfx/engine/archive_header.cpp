/*
 * Parses the header that follows an archive marker from a window of file bytes, and reads the part
 * number and the another-part-follows byte at fixed file offsets.
 */
#include "archive_header.h"

#include "codepage.h"
#include "marker.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace corvalen::sfx {

std::optional<ParsedHeader> parseHeader(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < 4)
        return std::nullopt;
    ParsedHeader parsed;
    ArchiveHeader& h = parsed.header;
    // Any nonzero byte sets a flag, not only 1.
    h.overwritePrompt = bytes[0] != 0;
    h.unattended = bytes[1] != 0;
    h.spanned = bytes[2] != 0;
    h.enciphered = bytes[3] != 0;

    // The size check above keeps bytes.size() - 4 from wrapping; the window stops at the limit
    // even when more bytes were read.
    const auto strings = bytes.subspan(4, std::min(bytes.size() - 4, kHeaderStringsLimit));
    std::string* fields[] = {&h.destination, &h.command, &h.title, &h.welcome};
    std::size_t at = 0;
    for (std::string* field : fields) {
        const auto rest = strings.subspan(at);
        const auto zero = std::find(rest.begin(), rest.end(), std::uint8_t{0});
        // A string cut off by the window's end fails the whole header, though the earlier fields
        // have already been filled.
        if (zero == rest.end())
            return std::nullopt;
        const auto length = static_cast<std::size_t>(zero - rest.begin());
        *field = windows1252ToUtf8(std::string_view(reinterpret_cast<const char*>(rest.data()), length));
        at += length + 1;
    }
    // Example: strings "AB", "", "T" and "" take 3 + 1 + 2 + 1 = 7 bytes, so length is 11.
    parsed.length = 4 + at;
    return parsed;
}

std::optional<ParsedHeader> readHeader(BinaryFile& file, std::uint64_t markerPosition) {
    std::vector<std::uint8_t> bytes(4 + kHeaderStringsLimit);
    // A file that ends early leaves fewer bytes, and parseHeader judges whether they still hold
    // all four strings.
    bytes.resize(file.readAt(markerPosition + kMarkerSize, bytes));
    return parseHeader(bytes);
}

std::uint16_t readPartNumber(BinaryFile& file) {
    std::array<std::uint8_t, 2> b{};
    return file.readAt(kPartNumberPosition, b) == 2 ? le16(b.data()) : 0;
}

bool readAnotherPartFollows(BinaryFile& file) {
    std::array<std::uint8_t, 1> b{};
    return file.readAt(kAnotherPartPosition, b) == 1 && b[0] != 0;
}

} // namespace corvalen::sfx
