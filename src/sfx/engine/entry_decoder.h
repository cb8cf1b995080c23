#pragma once

// Decodes one entry's data into a file: method 0 is copied, every other method is raw Deflate. Data
// is read in large blocks and written in large pieces, while the hooks hear of it as the archive's
// format counts it: one 5000-byte block of a copy, one 32 KiB window of Deflate output at a time.
// Bytes are deciphered as they are read when the entry is encrypted. The CRC-32 and the length of
// the output are measured on the way.

#include "file_io.h"
#include "zip_crypto.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

namespace corvalen::sfx {

inline constexpr std::size_t kCopyBlock = 5000;
inline constexpr std::size_t kInflateWindow = 32 * 1024;

// Where compressed bytes come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    virtual std::size_t read(std::span<std::uint8_t> out) = 0;
    // Hands back bytes read beyond the end of a Deflate stream.
    virtual void unread(std::span<const std::uint8_t> bytes) = 0;
};

// A stretch of an open file.
class FileRangeSource final : public ByteSource {
public:
    FileRangeSource(BinaryFile& file, std::uint64_t position, std::uint64_t length)
        : m_file(file), m_position(position), m_left(length) {}
    std::size_t read(std::span<std::uint8_t> out) override;
    void unread(std::span<const std::uint8_t> bytes) override;

private:
    BinaryFile& m_file;
    std::uint64_t m_position;
    std::uint64_t m_left;
};

enum class DecodeStatus { Ok, Truncated, DataError, WriteFailed, Aborted };

struct DecodeResult {
    DecodeStatus status = DecodeStatus::Ok;
    std::uint64_t written = 0;
    std::uint32_t crc = 0;
    std::uint64_t consumed = 0; // compressed bytes used
};

struct DecodeHooks {
    // After each write to the file, with the bytes written so far for this entry.
    std::function<void(std::uint64_t written)> onWrite;
    std::function<bool()> aborted;
};

// `length` is the number of compressed bytes; nullopt lets a Deflate stream run to its end.
// `expectedSize`, the size the archive gives for the output (0 when unknown), only sizes the buffers:
// a wrong one costs time, never data.
DecodeResult decodeEntry(ByteSource& source, std::optional<std::uint64_t> length, std::uint16_t method,
                         ZipCryptoKeys* keys, BinaryFile& out, const DecodeHooks& hooks,
                         std::uint64_t expectedSize = 0);

} // namespace corvalen::sfx
