/*
 * Reads the fixed little-endian ZIP records from a BinaryFile. findEndRecord locates the end
 * record, readCentralEntry decodes one central directory header and gives the position of the
 * next, and readLocalHeader or parseLocalHeader decode the 30 fixed bytes of a local header. The
 * file readers check that the record lies inside the file before reading and report a missing
 * signature separately.
 */
#include "zip_format.h"

#include <algorithm>
#include <array>
#include <vector>

namespace corvalen::sfx {

namespace {
constexpr std::uint64_t kEndWindow = 1000;
// Each window steps 10 bytes less than its length, so consecutive windows overlap and a signature
// lying across their border is still whole in one of them.
constexpr std::uint64_t kEndStep = 990;
} // namespace

std::optional<EndRecord> findEndRecord(BinaryFile& file) {
    const std::uint64_t size = file.size();
    std::vector<std::uint8_t> window(kEndWindow);
    std::uint64_t start = size > kEndWindow ? size - kEndWindow : 0;
    for (;;) {
        const std::size_t got =
            file.readAt(start, std::span(window).first(std::min(kEndWindow, size - start)));
        // Scans the window from its last possible signature position down to 0, so the record
        // nearest the end of the file is found first; e.g. with 1000 bytes read the scan starts at
        // index 996.
        for (std::size_t i = got >= 4 ? got - 4 + 1 : 0; i-- > 0;) {
            if (le32(&window[i]) != kEndRecordSignature)
                continue;
            std::array<std::uint8_t, kEndRecordSize> record{};
            // A signature with fewer than 22 bytes after it cannot be a full record, so the search
            // goes on.
            if (file.readAt(start + i, record) != record.size())
                continue;
            return EndRecord{start + i, le16(&record[10]), le32(&record[16])};
        }
        if (start == 0)
            return std::nullopt;
        start = start > kEndStep ? start - kEndStep : 0;
    }
}

ReadError readCentralEntry(BinaryFile& file, std::uint64_t position, CentralEntry& entry) {
    std::array<std::uint8_t, kCentralHeaderSize> h{};
    // The position is compared with the size first so that size - position cannot wrap around.
    if (position > file.size() || file.size() - position < h.size() || file.readAt(position, h) != h.size())
        return ReadError::OutsideFile;
    if (le32(h.data()) != kCentralHeaderSignature)
        return ReadError::BadSignature;
    entry.flags = le16(&h[8]);
    entry.method = le16(&h[10]);
    entry.dosTime = le16(&h[12]);
    entry.dosDate = le16(&h[14]);
    entry.crc = le32(&h[16]);
    entry.compressedSize = le32(&h[20]);
    entry.uncompressedSize = le32(&h[24]);
    const std::uint16_t nameLength = le16(&h[28]);
    const std::uint16_t extraLength = le16(&h[30]);
    const std::uint16_t commentLength = le16(&h[32]);
    entry.dosAttributes = h[38];
    entry.localHeaderOffset = le32(&h[42]);
    const std::uint64_t namePosition = position + h.size();
    if (file.size() - namePosition < nameLength)
        return ReadError::OutsideFile;
    entry.rawName.resize(nameLength);
    if (nameLength > 0 &&
        file.readAt(namePosition, std::span(reinterpret_cast<std::uint8_t*>(entry.rawName.data()),
                                            nameLength)) != nameLength)
        return ReadError::OutsideFile;
    entry.next = namePosition + nameLength + extraLength + commentLength;
    return ReadError::None;
}

bool parseLocalHeader(const std::uint8_t* b, LocalHeader& header) {
    if (le32(b) != kLocalHeaderSignature)
        return false;
    header.flags = le16(b + 6);
    header.method = le16(b + 8);
    header.dosTime = le16(b + 10);
    header.dosDate = le16(b + 12);
    header.crc = le32(b + 14);
    header.compressedSize = le32(b + 18);
    header.uncompressedSize = le32(b + 22);
    header.nameLength = le16(b + 26);
    header.extraLength = le16(b + 28);
    return true;
}

ReadError readLocalHeader(BinaryFile& file, std::uint64_t position, LocalHeader& header) {
    std::array<std::uint8_t, kLocalHeaderSize> h{};
    if (position > file.size() || file.size() - position < h.size() || file.readAt(position, h) != h.size())
        return ReadError::OutsideFile;
    return parseLocalHeader(h.data(), header) ? ReadError::None : ReadError::BadSignature;
}

} // namespace corvalen::sfx
