#pragma once

// The ZIP structures the engine reads: the end of central directory record, the central directory
// headers and the local file headers (little-endian, PKWARE APPNOTE layout).

#include "file_io.h"

#include <cstdint>
#include <optional>
#include <string>

namespace corvalen::sfx {

inline constexpr std::uint32_t kLocalHeaderSignature = 0x04034B50;   // "PK" 3 4
inline constexpr std::uint32_t kCentralHeaderSignature = 0x02014B50; // "PK" 1 2
inline constexpr std::uint32_t kEndRecordSignature = 0x06054B50;     // "PK" 5 6
inline constexpr std::size_t kLocalHeaderSize = 30;
inline constexpr std::size_t kCentralHeaderSize = 46;
inline constexpr std::size_t kEndRecordSize = 22;

inline constexpr std::uint16_t kFlagEncrypted = 0x0001;
inline constexpr std::uint16_t kFlagDataDescriptor = 0x0008;
inline constexpr std::uint16_t kFlagUtf8Name = 0x0800;
inline constexpr std::uint8_t kDosReadOnly = 0x01;
inline constexpr std::uint8_t kDosDirectory = 0x10;

struct EndRecord {
    std::uint64_t position = 0;
    std::uint16_t entryCount = 0;
    std::uint32_t directoryOffset = 0;
};

// Searches backwards from the end of the file in windows of 1000 bytes that step 990 bytes at a time.
std::optional<EndRecord> findEndRecord(BinaryFile& file);

struct CentralEntry {
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint8_t dosAttributes = 0;
    std::uint32_t localHeaderOffset = 0;
    std::string rawName;    // as stored: code page 437, or UTF-8 when flag bit 11 is set
    std::uint64_t next = 0; // file position of the following header
};

enum class ReadError { None, OutsideFile, BadSignature };

// Reads the central directory header at `position`; it and its name must lie inside the file.
ReadError readCentralEntry(BinaryFile& file, std::uint64_t position, CentralEntry& entry);

struct LocalHeader {
    std::uint16_t flags = 0;
    std::uint16_t method = 0;
    std::uint16_t dosTime = 0;
    std::uint16_t dosDate = 0;
    std::uint32_t crc = 0;
    std::uint32_t compressedSize = 0;
    std::uint32_t uncompressedSize = 0;
    std::uint16_t nameLength = 0;
    std::uint16_t extraLength = 0;

    std::uint64_t dataOffset(std::uint64_t headerPosition) const {
        return headerPosition + kLocalHeaderSize + nameLength + extraLength;
    }
};

// Parses the 30 fixed bytes; false without the signature.
bool parseLocalHeader(const std::uint8_t* bytes, LocalHeader& header);
ReadError readLocalHeader(BinaryFile& file, std::uint64_t position, LocalHeader& header);

} // namespace corvalen::sfx
