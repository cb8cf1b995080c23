/*
 * Chooses between the zlib and ISA-L raw Deflate decoders and computes CRC-32 with the library the
 * build carries. A process-wide atomic holds the backend that makeRawInflate() uses when none is
 * given. useInflateBackend changes it, falling back to zlib when ISA-L is not built in. The zlib
 * decoder is wrapped here, and the ISA-L one comes from its own source file.
 */
#include "raw_inflate.h"

#include <atomic>
#include <zlib.h>

namespace corvalen::sfx {

#ifdef CORVALEN_HAVE_ISAL
// raw_inflate_isal.cpp
std::unique_ptr<RawInflate> makeIsalInflate();
std::uint32_t isalCrc32(std::uint32_t crc, std::span<const std::uint8_t> bytes);
#endif

namespace {

#ifdef CORVALEN_HAVE_ISAL
// Atomic, so the choice can change on one thread while another creates decoders.
std::atomic<InflateBackend> chosen{InflateBackend::Isal};
#else
std::atomic<InflateBackend> chosen{InflateBackend::Zlib};
#endif

// zlib's raw inflater. Its state points back at the stream, so the stream stays inside this object,
// and inflateEnd runs only for a stream that was set up.
class ZlibInflate final : public RawInflate {
public:
    // A negative window size selects raw Deflate with a 32 KiB window. A failed init is recorded
    // rather than thrown, and makeRawInflate turns it into nullptr.
    ZlibInflate() : m_ready(inflateInit2(&m_stream, -MAX_WBITS) == Z_OK) {}
    ~ZlibInflate() override {
        if (m_ready)
            inflateEnd(&m_stream);
    }
    ZlibInflate(const ZlibInflate&) = delete;
    ZlibInflate& operator=(const ZlibInflate&) = delete;

    bool ready() const { return m_ready; }

    Step inflate(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override {
        Step step;
        // Once the stream has ended, later calls report finished without touching zlib.
        if (m_finished) {
            step.finished = true;
            return step;
        }
        m_stream.next_in = const_cast<Bytef*>(in.data());
        m_stream.avail_in = static_cast<uInt>(in.size());
        m_stream.next_out = out.data();
        m_stream.avail_out = static_cast<uInt>(out.size());
        const int rc = ::inflate(&m_stream, Z_NO_FLUSH);
        step.consumed = in.size() - m_stream.avail_in;
        step.produced = out.size() - m_stream.avail_out;
        // inflate stops at the end of the stream, so bytes after it stay in avail_in and are not
        // counted as consumed.
        m_finished = rc == Z_STREAM_END;
        step.finished = m_finished;
        // Z_BUF_ERROR (no progress possible) is not a failure. It is the step that consumes and
        // produces nothing and signals that more input is needed.
        step.failed = rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR;
        return step;
    }

private:
    z_stream m_stream{};
    bool m_ready;
    bool m_finished = false;
};

} // namespace

bool isalAvailable() {
#ifdef CORVALEN_HAVE_ISAL
    return true;
#else
    return false;
#endif
}

InflateBackend inflateBackend() {
    return chosen.load();
}

void useInflateBackend(InflateBackend backend) {
    chosen.store(isalAvailable() ? backend : InflateBackend::Zlib);
}

std::unique_ptr<RawInflate> makeRawInflate() {
    return makeRawInflate(inflateBackend());
}

std::unique_ptr<RawInflate> makeRawInflate(InflateBackend backend) {
#ifdef CORVALEN_HAVE_ISAL
    if (backend == InflateBackend::Isal)
        return makeIsalInflate();
#else
    (void)backend;
#endif
    auto zlib = std::make_unique<ZlibInflate>();
    if (!zlib->ready())
        return nullptr;
    return zlib;
}

std::uint32_t crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
#ifdef CORVALEN_HAVE_ISAL
    return isalCrc32(crc, bytes);
#else
    // zlib counts in uInt: long spans go in pieces.
    constexpr std::size_t kPiece = 1u << 30;
    while (!bytes.empty()) {
        // 2^30 fits in zlib's 32-bit uInt, so a 3 GiB span goes through crc32 in three pieces.
        const std::size_t n = bytes.size() < kPiece ? bytes.size() : kPiece;
        crc = static_cast<std::uint32_t>(::crc32(crc, bytes.data(), static_cast<uInt>(n)));
        bytes = bytes.subspan(n);
    }
    return crc;
#endif
}

} // namespace corvalen::sfx
