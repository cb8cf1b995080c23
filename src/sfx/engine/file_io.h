#pragma once

// A binary file opened for reading or writing, owned through a handle that closes itself, with reads
// at a position. Reads are positioned reads of the file, not a stream's: the small ones (headers,
// names, directory records) come from two cached windows of the file, so walking the directory and
// visiting each entry's local header costs a read now and then rather than one per field; large
// reads go straight into the caller's buffer. Writes go through a large stdio buffer.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>

namespace corvalen::sfx {

class BinaryFile {
public:
    enum class Mode { Read, Write };

    BinaryFile() = default;
    static BinaryFile open(const std::filesystem::path& path, Mode mode);

    bool isOpen() const { return handle() != nullptr; }
    std::uint64_t size() const { return m_size; }

    // Reads up to out.size() bytes at `position`; returns how many were read.
    std::size_t readAt(std::uint64_t position, std::span<std::uint8_t> out);
    // Reads from the current position.
    std::size_t read(std::span<std::uint8_t> out);
    bool seek(std::uint64_t position);
    bool write(std::span<const std::uint8_t> data);
    // Flushes and closes; false when a write failed on the way.
    bool close();

private:
    // The stream and its buffer live and die together: the stream is closed before the buffer goes.
    struct Stream {
        std::FILE* file = nullptr;
        std::unique_ptr<char[]> buffer;
        ~Stream() {
            if (file != nullptr)
                std::fclose(file);
        }
    };
    // A stretch of the file kept for small reads.
    struct Window {
        std::uint64_t start = 0;
        std::size_t length = 0;
        std::uint64_t lastUse = 0;
        std::unique_ptr<std::uint8_t[]> bytes;
    };
    std::FILE* handle() const { return m_stream ? m_stream->file : nullptr; }
    std::size_t readFromFile(std::uint64_t position, std::span<std::uint8_t> out);
    Window* windowHolding(std::uint64_t position);
    Window& windowToRefill();

    std::unique_ptr<Stream> m_stream;
    std::uint64_t m_size = 0;
    std::uint64_t m_position = 0; // of read() and seek()
    Window m_windows[2];
    std::uint64_t m_uses = 0;
    bool m_writeFailed = false;
};

// Little-endian fields of the archive structures.
inline std::uint16_t le16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t le32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace corvalen::sfx
