#include "entry_decoder.h"

#include "raw_inflate.h"

#include <algorithm>
#include <memory>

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

// Compressed bytes are read in large blocks and decoded output is written in large pieces; the
// progress hooks still see the 5000-byte copy blocks and the 32 KiB Deflate windows.
constexpr std::size_t kInputBlock = 256 * 1024;
constexpr std::size_t kOutputPiece = 32 * kInflateWindow;

// A buffer that is not cleared first: every byte is written before it is read.
struct Buffer {
    explicit Buffer(std::size_t size)
        : bytes(std::make_unique_for_overwrite<std::uint8_t[]>(size)), size(size) {}
    std::span<std::uint8_t> all() { return {bytes.get(), size}; }
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t size;
};

std::size_t inputBlockFor(const std::optional<std::uint64_t>& left) {
    if (!left)
        return kInputBlock;
    return static_cast<std::size_t>(std::clamp<std::uint64_t>(*left, 1, kInputBlock));
}

// Reads the next block of compressed bytes, never more than `left` when the length is known.
std::size_t readBlock(ByteSource& source, std::optional<std::uint64_t>& left, std::span<std::uint8_t> block,
                      ZipCryptoKeys* keys) {
    const auto want =
        left ? static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), *left)) : block.size();
    if (want == 0)
        return 0;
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

// Writes `bytes` at once, then tells the hooks of them one `step` at a time.
bool emit(BinaryFile& out, std::span<const std::uint8_t> bytes, std::size_t step, DecodeResult& result,
          const DecodeHooks& hooks) {
    if (bytes.empty())
        return true;
    if (!out.write(bytes)) {
        result.status = DecodeStatus::WriteFailed;
        return false;
    }
    result.crc = crc32Update(result.crc, bytes);
    const std::uint64_t end = result.written + bytes.size();
    while (result.written < end) {
        result.written = std::min<std::uint64_t>(result.written + step, end);
        if (hooks.onWrite)
            hooks.onWrite(result.written);
    }
    return true;
}

DecodeResult copyStored(ByteSource& source, std::optional<std::uint64_t> left, ZipCryptoKeys* keys,
                        BinaryFile& out, const DecodeHooks& hooks) {
    DecodeResult result;
    Buffer block(inputBlockFor(left));
    while (!left || *left > 0) {
        const std::size_t got = readBlock(source, left, block.all(), keys);
        result.consumed += got;
        if (got == 0) {
            if (left)
                result.status = DecodeStatus::Truncated;
            return result;
        }
        if (!emit(out, block.all().first(got), kCopyBlock, result, hooks))
            return result;
        if (abortRequested(hooks)) {
            result.status = DecodeStatus::Aborted;
            return result;
        }
    }
    return result;
}

DecodeResult inflateRaw(ByteSource& source, std::optional<std::uint64_t> left, ZipCryptoKeys* keys,
                        BinaryFile& out, const DecodeHooks& hooks, std::uint64_t expectedSize) {
    DecodeResult result;
    const auto inflater = makeRawInflate();
    if (!inflater) {
        result.status = DecodeStatus::DataError;
        return result;
    }
    Buffer input(inputBlockFor(left));
    // A small entry gets a small buffer: a piece that is never filled need not be allocated.
    Buffer output(expectedSize == 0 ? kOutputPiece
                                    : static_cast<std::size_t>(std::clamp<std::uint64_t>(
                                          expectedSize, kInflateWindow, kOutputPiece)));
    std::size_t inPos = 0;  // next byte for the decoder
    std::size_t inEnd = 0;  // end of the bytes read
    std::size_t filled = 0; // decoded bytes waiting in `output`
    bool needInput = true;
    bool sourceDone = false;
    for (;;) {
        if (needInput && !sourceDone) {
            // The decoder may hold back a few bytes it cannot use alone: they move to the front.
            std::copy(input.bytes.get() + inPos, input.bytes.get() + inEnd, input.bytes.get());
            inEnd -= inPos;
            inPos = 0;
            const std::size_t got = readBlock(source, left, input.all().subspan(inEnd), keys);
            result.consumed += got;
            inEnd += got;
            // Nothing more to read: the decoder may still finish from what it holds.
            sourceDone = got == 0;
        }
        const RawInflate::Step step =
            inflater->inflate(input.all().subspan(inPos, inEnd - inPos), output.all().subspan(filled));
        if (step.failed) {
            result.status = DecodeStatus::DataError;
            return result;
        }
        inPos += step.consumed;
        filled += step.produced;
        const bool stalled = step.consumed == 0 && step.produced == 0 && !step.finished;
        if (stalled && (sourceDone || inEnd == input.size)) {
            result.status = DecodeStatus::Truncated;
            return result;
        }
        needInput = inPos == inEnd || stalled;
        if (filled == output.size || step.finished) {
            if (!emit(out, output.all().first(filled), kInflateWindow, result, hooks))
                return result;
            filled = 0;
            if (step.finished)
                break;
            if (abortRequested(hooks)) {
                result.status = DecodeStatus::Aborted;
                return result;
            }
        }
    }
    // Bytes read past the end of the stream belong to whatever follows the entry. (Enciphered entries
    // always carry their exact length, so nothing deciphered is handed back.)
    if (inPos < inEnd && keys == nullptr) {
        source.unread(input.all().subspan(inPos, inEnd - inPos));
        result.consumed -= inEnd - inPos;
    }
    return result;
}

} // namespace

DecodeResult decodeEntry(ByteSource& source, std::optional<std::uint64_t> length, std::uint16_t method,
                         ZipCryptoKeys* keys, BinaryFile& out, const DecodeHooks& hooks,
                         std::uint64_t expectedSize) {
    return method == 0 ? copyStored(source, length, keys, out, hooks)
                       : inflateRaw(source, length, keys, out, hooks, expectedSize);
}

} // namespace corvalen::sfx
