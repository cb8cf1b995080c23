#include "file_io.h"

#include "disk.h"

#include <utility>

namespace corvalen::sfx {

namespace {
constexpr std::size_t kStdioBuffer = 256 * 1024;

std::FILE* openFile(const std::filesystem::path& path, BinaryFile::Mode mode) {
#ifdef _WIN32
    return _wfopen(path.c_str(), mode == BinaryFile::Mode::Read ? L"rb" : L"wb");
#else
    return std::fopen(path.c_str(), mode == BinaryFile::Mode::Read ? "rb" : "wb");
#endif
}

bool seekTo(std::FILE* f, std::uint64_t position) {
#ifdef _WIN32
    return _fseeki64(f, static_cast<__int64>(position), SEEK_SET) == 0;
#else
    return fseeko(f, static_cast<off_t>(position), SEEK_SET) == 0;
#endif
}
} // namespace

BinaryFile BinaryFile::open(const std::filesystem::path& path, Mode mode) {
    BinaryFile file;
    std::FILE* f = openFile(path, mode);
    if (f == nullptr)
        return file;
    file.m_stream = std::make_unique<Stream>();
    file.m_stream->file = f;
    file.m_stream->buffer = std::make_unique<char[]>(kStdioBuffer);
    std::setvbuf(f, file.m_stream->buffer.get(), _IOFBF, kStdioBuffer);
    if (mode == Mode::Read) {
        file.m_size = disk::fileSize(path).value_or(0);
    }
    return file;
}

std::size_t BinaryFile::readAt(std::uint64_t position, std::span<std::uint8_t> out) {
    if (!handle() || !seekTo(handle(), position))
        return 0;
    return read(out);
}

std::size_t BinaryFile::read(std::span<std::uint8_t> out) {
    if (!handle() || out.empty())
        return 0;
    return std::fread(out.data(), 1, out.size(), handle());
}

bool BinaryFile::seek(std::uint64_t position) {
    return handle() && seekTo(handle(), position);
}

bool BinaryFile::write(std::span<const std::uint8_t> data) {
    if (!handle())
        return false;
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), handle()) != data.size())
        m_writeFailed = true;
    return !m_writeFailed;
}

bool BinaryFile::close() {
    if (!handle())
        return false;
    const bool flushed = std::fflush(handle()) == 0;
    const bool closed = std::fclose(std::exchange(m_stream->file, nullptr)) == 0;
    m_stream.reset();
    return flushed && closed && !m_writeFailed;
}

} // namespace corvalen::sfx
