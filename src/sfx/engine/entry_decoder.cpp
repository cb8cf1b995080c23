#include "entry_decoder.h"

#include <algorithm>
#include <vector>
#include <zlib.h>

namespace corvalen::sfx {

std::size_t FileRangeSource::read(std::span<std::uint8_t> out) {
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), m_left));
    const std::size_t got = m_file.readAt(m_position, out.first(want));
    m_position += got;
    m_left -= got;
    return got;
}

void FileRangeSource::unread(std::span<const std::uint8_t> bytes) {
    m_position -= bytes.size();
    m_left += bytes.size();
}

namespace {

// A raw-Deflate stream owned from its first moment: whatever inflateInit2 answers, the stream goes
// with this object, and inflateEnd runs only for a stream that was set up. zlib's state points back
// at the stream, so it stays where it was made.
class RawInflater {
public:
    RawInflater() : m_ready(inflateInit2(&m_stream, -MAX_WBITS) == Z_OK) {}
    ~RawInflater() {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    RawInflater(const RawInflater&) = delete;
    RawInflater& operator=(const RawInflater&) = delete;

    bool ready() const { return m_ready; }
    z_stream& stream() { return m_stream; }

private:
    z_stream m_stream{};
    bool m_ready;
};

// Reads the next block of compressed bytes, never more than `left` when the length is known.
std::size_t readBlock(ByteSource& source, std::optional<std::uint64_t>& left, std::span<std::uint8_t> block,
                      ZipCryptoKeys* keys) {
    const auto want =
        left ? static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), *left)) : block.size();
    const std::size_t got = source.read(block.first(want));
    if (left)
        *left -= got;
    if (keys != nullptr)
        keys->decrypt(block.first(got));
    return got;
}

bool abortRequested(const DecodeHooks& hooks) {
    return hooks.aborted && hooks.aborted();
}

bool emit(BinaryFile& out, std::span<const std::uint8_t> bytes, DecodeResult& result,
          const DecodeHooks& hooks) {
    if (bytes.empty())
        return true;
    if (!out.write(bytes)) {
        result.status = DecodeStatus::WriteFailed;
        return false;
    }
    result.crc = static_cast<std::uint32_t>(crc32(result.crc, bytes.data(), static_cast<uInt>(bytes.size())));
    result.written += bytes.size();
    if (hooks.onWrite)
        hooks.onWrite(result.written);
    return true;
}

DecodeResult copyStored(ByteSource& source, std::optional<std::uint64_t> left, ZipCryptoKeys* keys,
                        BinaryFile& out, const DecodeHooks& hooks) {
    DecodeResult result;
    std::vector<std::uint8_t> block(kCopyBlock);
    while (!left || *left > 0) {
        const std::size_t got = readBlock(source, left, block, keys);
        result.consumed += got;
        if (got == 0) {
            if (left)
                result.status = DecodeStatus::Truncated;
            return result;
        }
        if (!emit(out, std::span(block).first(got), result, hooks))
            return result;
        if (abortRequested(hooks)) {
            result.status = DecodeStatus::Aborted;
            return result;
        }
    }
    return result;
}

DecodeResult inflateRaw(ByteSource& source, std::optional<std::uint64_t> left, ZipCryptoKeys* keys,
                        BinaryFile& out, const DecodeHooks& hooks) {
    DecodeResult result;
    RawInflater inflater;
    if (!inflater.ready()) {
        result.status = DecodeStatus::DataError;
        return result;
    }
    std::vector<std::uint8_t> input(kCopyBlock);
    std::vector<std::uint8_t> window(kInflateWindow);
    z_stream& z = inflater.stream();
    z.next_out = window.data();
    z.avail_out = static_cast<uInt>(window.size());
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (z.avail_in == 0) {
            const std::size_t got = readBlock(source, left, input, keys);
            if (got == 0) {
                result.status = DecodeStatus::Truncated;
                return result;
            }
            result.consumed += got;
            z.next_in = input.data();
            z.avail_in = static_cast<uInt>(got);
        }
        rc = inflate(&z, Z_NO_FLUSH);
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR) {
            result.status = DecodeStatus::DataError;
            return result;
        }
        if (z.avail_out == 0 || rc == Z_STREAM_END) {
            const std::size_t filled = window.size() - z.avail_out;
            if (!emit(out, std::span(window).first(filled), result, hooks))
                return result;
            z.next_out = window.data();
            z.avail_out = static_cast<uInt>(window.size());
            if (rc != Z_STREAM_END && abortRequested(hooks)) {
                result.status = DecodeStatus::Aborted;
                return result;
            }
        }
    }
    // Bytes read past the end of the stream belong to whatever follows the entry. (Enciphered entries
    // always carry their exact length, so nothing deciphered is handed back.)
    if (z.avail_in > 0 && keys == nullptr) {
        source.unread(std::span<const std::uint8_t>(z.next_in, z.avail_in));
        result.consumed -= z.avail_in;
    }
    return result;
}

} // namespace

DecodeResult decodeEntry(ByteSource& source, std::optional<std::uint64_t> length, std::uint16_t method,
                         ZipCryptoKeys* keys, BinaryFile& out, const DecodeHooks& hooks) {
    return method == 0 ? copyStored(source, length, keys, out, hooks)
                       : inflateRaw(source, length, keys, out, hooks);
}

} // namespace corvalen::sfx
