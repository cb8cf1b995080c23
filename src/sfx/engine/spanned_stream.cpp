/*
 * Presents the archive data of a spanned archive as one byte stream: start() sets up the first
 * part, and read() serves pushed-back bytes first and then reads the current part's file from its
 * data start. When a part's file gives no more bytes, advancePart() asks the callback for the next
 * part. unread() lets parsers return bytes they looked at, and nextLocalHeader() scans for the
 * next entry. The offset counts bytes handed out, less those pushed back.
 */
#include "spanned_stream.h"

#include <algorithm>
#include <array>

namespace corvalen::sfx {

namespace {
constexpr std::size_t kScanWindow = 1000;
constexpr std::size_t kSignatureSize = 4;
} // namespace

void SpannedStream::start(Part first) {
    m_part = std::move(first);
    m_position = m_part.dataStart;
    m_pushedBack.clear();
    m_offset = 0;
    m_failed = false;
}

// No further part is fetched when the current one says none follows, or once a fetch has failed;
// the failure sticks, so later reads end at once.
bool SpannedStream::advancePart() {
    if (!m_part.anotherPart || m_failed)
        return false;
    // Closed before the next part is fetched, which deletes the finished part's temporary file.
    m_part.file.close();
    auto next = m_nextPart();
    if (!next) {
        m_failed = true;
        return false;
    }
    m_part = std::move(*next);
    m_position = m_part.dataStart;
    return true;
}

std::size_t SpannedStream::read(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    if (!m_pushedBack.empty()) {
        done = std::min(out.size(), m_pushedBack.size());
        std::copy_n(m_pushedBack.begin(), done, out.begin());
        m_pushedBack.erase(m_pushedBack.begin(), m_pushedBack.begin() + static_cast<std::ptrdiff_t>(done));
    }
    while (done < out.size()) {
        const std::size_t got = m_part.file.readAt(m_position, out.subspan(done));
        m_position += got;
        done += got;
        // A short read is not the end: only a read of zero bytes moves to the next part, and the
        // loop stops when no part follows or the fetch fails.
        if (got == 0 && !advancePart())
            break;
    }
    m_offset += done;
    return done;
}

void SpannedStream::unread(std::span<const std::uint8_t> bytes) {
    m_pushedBack.insert(m_pushedBack.begin(), bytes.begin(), bytes.end());
    m_offset -= bytes.size();
}

bool SpannedStream::skip(std::uint64_t count) {
    std::array<std::uint8_t, 4096> sink{};
    while (count > 0) {
        const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(count, sink.size()));
        const std::size_t got = read(std::span(sink).first(want));
        if (got == 0)
            return false;
        count -= got;
    }
    return true;
}

bool SpannedStream::nextLocalHeader(LocalHeader& header) {
    std::array<std::uint8_t, kScanWindow> window{};
    for (;;) {
        const std::size_t got = read(window);
        if (got < kSignatureSize) {
            unread(std::span(window).first(got));
            return false;
        }
        for (std::size_t i = 0; i + kSignatureSize <= got; ++i) {
            if (le32(&window[i]) != kLocalHeaderSignature)
                continue;
            // Everything from the signature on goes back, so the 30-byte header is read whole even
            // when it reaches past this window or into the next part.
            unread(std::span(window).subspan(i, got - i));
            std::array<std::uint8_t, kLocalHeaderSize> bytes{};
            if (read(bytes) != bytes.size())
                return false;
            return parseLocalHeader(bytes.data(), header);
        }
        // Keep the last bytes: a signature may straddle two windows.
        unread(std::span(window).subspan(got - (kSignatureSize - 1), kSignatureSize - 1));
    }
}

int SpannedStream::permille() const {
    const std::uint64_t size = m_part.file.size();
    if (size <= m_part.dataStart)
        return 0;
    // Pushed-back bytes were already read from the file, so they are taken off the position; e.g.
    // size 1,000,050, data start 50, position 500,050 and nothing pushed back give 500000 * 1000 /
    // 1000000 = 500.
    const std::uint64_t done = m_position - std::min<std::uint64_t>(m_position, m_pushedBack.size());
    const std::uint64_t into = done > m_part.dataStart ? done - m_part.dataStart : 0;
    return static_cast<int>(std::min<std::uint64_t>(into * 1000 / (size - m_part.dataStart), 1000));
}

} // namespace corvalen::sfx
