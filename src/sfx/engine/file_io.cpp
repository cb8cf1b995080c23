/*
 * Gives BinaryFile positioned reads and buffered writes over a C stdio stream. Reads are served
 * from 64 KiB windows, and the least recently used window is refilled. A read at least one window
 * long goes straight to the file. read() and seek() only move a logical position, because every
 * read names its own offset. Writes go through a 256 KiB stdio buffer, and a failed write is
 * remembered until close() reports it.
 */
#include "file_io.h"

#include "disk.h"

#include <algorithm>
#include <utility>

#ifndef _WIN32
#include <cerrno>
#include <unistd.h>
#endif

namespace corvalen::sfx {

namespace {
constexpr std::size_t kStdioBuffer = 256 * 1024;
constexpr std::size_t kReadWindow = 64 * 1024;

std::FILE* openFile(const std::filesystem::path& path, BinaryFile::Mode mode) {
#ifdef _WIN32
    // The wide form of the path lets Windows open names outside the local code page.
    return _wfopen(path.c_str(), mode == BinaryFile::Mode::Read ? L"rb" : L"wb");
#else
    return std::fopen(path.c_str(), mode == BinaryFile::Mode::Read ? "rb" : "wb");
#endif
}

#ifdef _WIN32
bool seekTo(std::FILE* f, std::uint64_t position) {
    // _fseeki64 takes a 64-bit offset, so positions past 2 GiB seek correctly.
    return _fseeki64(f, static_cast<__int64>(position), SEEK_SET) == 0;
}
#endif
} // namespace

BinaryFile BinaryFile::open(const std::filesystem::path& path, Mode mode) {
    BinaryFile file;
    std::FILE* f = openFile(path, mode);
    if (f == nullptr)
        return file;
    file.m_stream = std::make_unique<Stream>();
    file.m_stream->file = f;
    if (mode == Mode::Read) {
        // Reads bypass the stream's buffer: the windows below do its work.
        std::setvbuf(f, nullptr, _IONBF, 0);
        // A size that cannot be read counts as 0.
        file.m_size = disk::fileSize(path).value_or(0);
    } else {
        // The buffer belongs to the Stream, so it lives as long as the FILE that uses it. setvbuf
        // must be called before the stream's first write.
        file.m_stream->buffer = std::make_unique_for_overwrite<char[]>(kStdioBuffer);
        std::setvbuf(f, file.m_stream->buffer.get(), _IOFBF, kStdioBuffer);
    }
    return file;
}

// One positioned read, as long as the file lasts.
std::size_t BinaryFile::readFromFile(std::uint64_t position, std::span<std::uint8_t> out) {
#ifdef _WIN32
    if (!seekTo(handle(), position))
        return 0;
    return std::fread(out.data(), 1, out.size(), handle());
#else
    // pread leaves the stream's own position alone. It is tried again after a signal interruption,
    // and 0 bytes means end of file, so a short count marks the end.
    const int fd = fileno(handle());
    std::size_t done = 0;
    while (done < out.size()) {
        const ssize_t got =
            pread(fd, out.data() + done, out.size() - done, static_cast<off_t>(position + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
#endif
}

BinaryFile::Window* BinaryFile::windowHolding(std::uint64_t position) {
    for (Window& w : m_windows) {
        // Windows never filled are skipped, and comparing position - start avoids overflowing
        // start + length.
        if (w.length > 0 && position >= w.start && position - w.start < w.length) {
            w.lastUse = ++m_uses;
            return &w;
        }
    }
    return nullptr;
}

BinaryFile::Window& BinaryFile::windowToRefill() {
    // On a tie window 0 is taken; its buffer is allocated on first use only.
    Window& w = m_windows[0].lastUse <= m_windows[1].lastUse ? m_windows[0] : m_windows[1];
    if (!w.bytes)
        w.bytes = std::make_unique_for_overwrite<std::uint8_t[]>(kReadWindow);
    w.lastUse = ++m_uses;
    return w;
}

std::size_t BinaryFile::readAt(std::uint64_t position, std::span<std::uint8_t> out) {
    if (!handle())
        return 0;
    std::size_t done = 0;
    while (done < out.size()) {
        const std::uint64_t at = position + done;
        const std::span<std::uint8_t> rest = out.subspan(done);
        // With a window holding 65,536 to 131,071, a 100-byte read at 131,000 copies 72 bytes from
        // it, then loops and refills a window for the other 28.
        if (const Window* w = windowHolding(at)) {
            const auto n =
                static_cast<std::size_t>(std::min<std::uint64_t>(rest.size(), w->start + w->length - at));
            std::memcpy(rest.data(), w->bytes.get() + (at - w->start), n);
            done += n;
            continue;
        }
        // Large reads bypass the windows, and whatever the file returns ends the loop.
        if (rest.size() >= kReadWindow) {
            done += readFromFile(at, rest);
            break;
        }
        Window& w = windowToRefill();
        w.start = at;
        w.length = readFromFile(at, std::span(w.bytes.get(), kReadWindow));
        // Nothing more could be read, so the caller gets fewer bytes than it asked for.
        if (w.length == 0)
            break;
    }
    return done;
}

std::size_t BinaryFile::read(std::span<std::uint8_t> out) {
    const std::size_t got = readAt(m_position, out);
    m_position += got;
    return got;
}

bool BinaryFile::seek(std::uint64_t position) {
    if (!handle())
        return false;
    // Only the position is recorded; the file is not touched until the next read, so any position
    // is accepted.
    m_position = position;
    return true;
}

bool BinaryFile::write(std::span<const std::uint8_t> data) {
    if (!handle())
        return false;
    // The failure sticks: every later write returns false and close() reports it.
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), handle()) != data.size())
        m_writeFailed = true;
    return !m_writeFailed;
}

bool BinaryFile::close() {
    if (!handle())
        return false;
    // Flush and close both run even after a failed write, so the file is released. The buffer is
    // freed only after fclose, when the FILE no longer uses it.
    const bool flushed = std::fflush(handle()) == 0;
    const bool closed = std::fclose(std::exchange(m_stream->file, nullptr)) == 0;
    m_stream.reset();
    return flushed && closed && !m_writeFailed;
}

} // namespace corvalen::sfx
