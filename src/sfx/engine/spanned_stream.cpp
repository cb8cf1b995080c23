#include "spanned_stream.h"

#include <algorithm>
#include <array>

namespace corvalen::sfx {

namespace {
constexpr std::size_t kScanWindow = 1000;
constexpr std::size_t kSignatureSize = 4;
} // namespace

void SpannedStream::start(Part first) {
    part_ = std::move(first);
    position_ = part_.dataStart;
    pushedBack_.clear();
    offset_ = 0;
    failed_ = false;
}

bool SpannedStream::advancePart() {
    if (!part_.anotherPart || failed_)
        return false;
    // Closed before the next part is fetched, which deletes the finished part's temporary file.
    part_.file.close();
    auto next = nextPart_();
    if (!next) {
        failed_ = true;
        return false;
    }
    part_ = std::move(*next);
    position_ = part_.dataStart;
    return true;
}

std::size_t SpannedStream::read(std::span<std::uint8_t> out) {
    std::size_t done = 0;
    if (!pushedBack_.empty()) {
        done = std::min(out.size(), pushedBack_.size());
        std::copy_n(pushedBack_.begin(), done, out.begin());
        pushedBack_.erase(pushedBack_.begin(), pushedBack_.begin() + static_cast<std::ptrdiff_t>(done));
    }
    while (done < out.size()) {
        const std::size_t got = part_.file.readAt(position_, out.subspan(done));
        position_ += got;
        done += got;
        if (got == 0 && !advancePart())
            break;
    }
    offset_ += done;
    return done;
}

void SpannedStream::unread(std::span<const std::uint8_t> bytes) {
    pushedBack_.insert(pushedBack_.begin(), bytes.begin(), bytes.end());
    offset_ -= bytes.size();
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
    const std::uint64_t size = part_.file.size();
    if (size <= part_.dataStart)
        return 0;
    const std::uint64_t done = position_ - std::min<std::uint64_t>(position_, pushedBack_.size());
    const std::uint64_t into = done > part_.dataStart ? done - part_.dataStart : 0;
    return static_cast<int>(std::min<std::uint64_t>(into * 1000 / (size - part_.dataStart), 1000));
}

} // namespace corvalen::sfx
