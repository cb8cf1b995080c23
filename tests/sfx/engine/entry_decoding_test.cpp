// The entry decoder over each raw Deflate decoder the build has: the same output, CRC, statuses and
// handed-back bytes from both, whatever the block sizes inside the decoder.
#include "sfx/engine/entry_decoder.h"
#include "sfx/engine/raw_inflate.h"
#include "sfx_test_support.h"

#include <gtest/gtest.h>
#include <zlib.h>

namespace corvalen::sfx::testing {
namespace {

// Compressed bytes held in memory; `unread` moves back.
class MemorySource final : public ByteSource {
public:
    // Serves `bytes` in order from a cursor that read advances and unread moves back.
    explicit MemorySource(Bytes bytes) : m_bytes(std::move(bytes)) {}
    // Copies as much as fits from the cursor on, so it returns 0 once every byte has been served.
    std::size_t read(std::span<std::uint8_t> out) override {
        const std::size_t n = std::min(out.size(), m_bytes.size() - m_position);
        std::copy_n(m_bytes.begin() + static_cast<std::ptrdiff_t>(m_position), n, out.begin());
        m_position += n;
        return n;
    }
    // Only the count is used. The handed-back bytes are taken to be the tail of what was last
    // read, and their contents are never compared.
    void unread(std::span<const std::uint8_t> bytes) override { m_position -= bytes.size(); }
    // Lets a test see where the decoder left the source after handing bytes back.
    std::size_t position() const { return m_position; }

private:
    Bytes m_bytes;
    std::size_t m_position = 0;
};

// Negative window bits give raw Deflate with no zlib header or trailer, as inside a Zip entry.
// deflateBound sizes the buffer so one Z_FINISH call ends the stream, after which the buffer is
// cut to total_out.
Bytes rawDeflate(const Bytes& data, int level) {
    z_stream z{};
    EXPECT_EQ(deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY), Z_OK);
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    EXPECT_EQ(deflate(&z, Z_FINISH), Z_STREAM_END);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// A xorshift generator whose output barely compresses. The added constant keeps the state nonzero
// for every seed, which xorshift needs.
Bytes randomBytes(std::size_t size, unsigned seed) {
    Bytes data(size);
    std::uint64_t x = seed + 0x9E3779B97F4A7C15ull;
    for (auto& b : data) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
        b = static_cast<std::uint8_t>(x);
    }
    return data;
}

// The CRC-32 reference, started from 0 as zlib expects.
std::uint32_t zlibCrc(const Bytes& data) {
    return static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
}

// Switches the process-wide inflate backend for each test and puts the previous one back
// afterwards, so tests outside the suite keep their decoder. Isal cases are skipped in builds
// without it.
class EntryDecoding : public ::testing::TestWithParam<InflateBackend> {
protected:
    void SetUp() override {
        if (GetParam() == InflateBackend::Isal && !isalAvailable())
            GTEST_SKIP() << "this build decodes with zlib only";
        m_previous = inflateBackend();
        useInflateBackend(GetParam());
    }
    void TearDown() override { useInflateBackend(m_previous); }

    // Decodes into out.bin in the fixture's folder and reads that file back only after close
    // succeeds. Each onWrite call appends its value to `reports`.
    DecodeResult decode(MemorySource& source, std::optional<std::uint64_t> length, std::uint16_t method,
                        Bytes* written = nullptr, std::vector<std::uint64_t>* reports = nullptr,
                        std::uint64_t expectedSize = 0) {
        const auto path = m_dir / "out.bin";
        BinaryFile out = BinaryFile::open(path, BinaryFile::Mode::Write);
        DecodeHooks hooks;
        if (reports != nullptr)
            hooks.onWrite = [reports](std::uint64_t n) { reports->push_back(n); };
        const DecodeResult result = decodeEntry(source, length, method, nullptr, out, hooks, expectedSize);
        EXPECT_TRUE(out.close());
        if (written != nullptr)
            *written = readBytes(path);
        return result;
    }

    ScratchFolder m_dir;
    InflateBackend m_previous = InflateBackend::Zlib;
};

// Output sizes around the decoder's write piece (1 MiB), random data (stored blocks inside the
// stream) and long repeats (far back-references across pieces).
TEST_P(EntryDecoding, OutputAndCrcEqualTheOriginalWhateverTheSize) {
    const struct {
        const char* what;
        Bytes data;
        int level;
    } cases[] = {
        {"empty", {}, 6},
        {"one byte", {'x'}, 6},
        {"exactly two write pieces", sampleData(2u << 20, 1), 9},
        {"random, not a whole piece", randomBytes((3u << 20) + 17, 2), 6},
        {"stored level", sampleData(300'000, 3), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Level 0 makes stored blocks only; 9 searches hardest for repeats.
        const Bytes packed = rawDeflate(c.data, c.level);
        // With and without the compressed length; the expected size (which only sizes the buffers)
        // unknown, wrong or right.
        for (const auto length :
             {std::optional<std::uint64_t>(packed.size()), std::optional<std::uint64_t>()}) {
            for (const std::uint64_t expected :
                 {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{c.data.size()}}) {
                MemorySource source(packed);
                Bytes written;
                // Method 8 is Deflate. `expected` only sizes buffers, so 0 and 1 must give the
                // same result as the true size.
                const DecodeResult r = decode(source, length, 8, &written, nullptr, expected);
                EXPECT_EQ(r.status, DecodeStatus::Ok);
                EXPECT_EQ(r.written, c.data.size());
                EXPECT_EQ(r.crc, zlibCrc(c.data));
                // Every compressed byte is counted as consumed, none left over or handed back.
                EXPECT_EQ(r.consumed, packed.size());
                EXPECT_TRUE(written == c.data);
            }
        }
    }
}

// A stream that ends inside a read block leaves the bytes behind it to whatever follows the entry.
TEST_P(EntryDecoding, BytesPastTheStreamEndAreHandedBack) {
    for (const std::size_t size : {std::size_t{100}, std::size_t{700'000}}) {
        const Bytes data = sampleData(size, 4);
        Bytes stream = rawDeflate(data, 6);
        const std::size_t streamSize = stream.size();
        const Bytes after = randomBytes(5000, 5);
        stream.insert(stream.end(), after.begin(), after.end());
        MemorySource source(stream);
        const DecodeResult r = decode(source, std::nullopt, 8);
        EXPECT_EQ(r.status, DecodeStatus::Ok);
        EXPECT_EQ(r.consumed, streamSize);
        // The source ends exactly at the stream's end: all 5000 trailing bytes, plus anything the
        // decoder had read ahead, were handed back.
        EXPECT_EQ(source.position(), streamSize);
    }
}

TEST_P(EntryDecoding, CutAndDamagedStreamsAreTruncatedAndDataErrors) {
    const Bytes data = sampleData(400'000, 6);
    const Bytes packed = rawDeflate(data, 6);
    const Bytes cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    for (const auto length : {std::optional<std::uint64_t>(cut.size()), std::optional<std::uint64_t>()}) {
        MemorySource source(cut);
        // Half a stream runs out of input whether or not its length is known.
        EXPECT_EQ(decode(source, length, 8).status, DecodeStatus::Truncated);
    }
    // The length given is shorter than the stream.
    MemorySource shortened(packed);
    // The stated length stops one byte short of the stream, so the decoder must report Truncated
    // rather than read on.
    EXPECT_EQ(decode(shortened, packed.size() - 1, 8).status, DecodeStatus::Truncated);

    Bytes damaged = packed;
    // 0x07 is binary 111: bit 0 marks the final block, and bits 1–2 give block type 3, which
    // Deflate reserves.
    damaged[0] = 0x07; // final block of the reserved type 3
    MemorySource source(damaged);
    EXPECT_EQ(decode(source, damaged.size(), 8).status, DecodeStatus::DataError);
}

// Large reads and writes inside; the hooks still hear of each copy block and each Deflate window.
TEST_P(EntryDecoding, ProgressIsReportedPerCopyBlockAndPerWindow) {
    const Bytes stored = sampleData(12'000, 7);
    MemorySource storedSource(stored);
    std::vector<std::uint64_t> reports;
    // Method 0 copies in 5000-byte blocks, and each report is the running total: 5000, 10,000,
    // then the 2000-byte rest.
    EXPECT_EQ(decode(storedSource, stored.size(), 0, nullptr, &reports).status, DecodeStatus::Ok);
    EXPECT_EQ(reports, (std::vector<std::uint64_t>{5000, 10'000, 12'000}));

    const Bytes data = sampleData(70'000, 8);
    MemorySource deflated(rawDeflate(data, 6));
    reports.clear();
    EXPECT_EQ(decode(deflated, std::nullopt, 8, nullptr, &reports).status, DecodeStatus::Ok);
    // Deflate output is reported each 32 KiB window: 32,768, 65,536, then the remaining 4464
    // bytes.
    EXPECT_EQ(reports, (std::vector<std::uint64_t>{32'768, 65'536, 70'000}));
}

INSTANTIATE_TEST_SUITE_P(Decoders, EntryDecoding,
                         ::testing::Values(InflateBackend::Zlib, InflateBackend::Isal), [](const auto& info) {
                             return info.param == InflateBackend::Zlib ? "Zlib" : "Isal";
                         });

// The CRC is chained over 1,000,003-byte pieces that never line up with powers of two. For 5 MiB +
// 3 bytes that gives five full pieces and a last one of 242,868 bytes.
TEST(Crc32, FastPathAgreesWithZlibAcrossPieces) {
    const Bytes data = randomBytes((5u << 20) + 3, 9);
    std::uint32_t crc = 0;
    for (std::size_t at = 0; at < data.size(); at += 1'000'003)
        crc =
            crc32Update(crc, std::span(data).subspan(at, std::min<std::size_t>(1'000'003, data.size() - at)));
    EXPECT_EQ(crc, zlibCrc(data));
}

} // namespace
} // namespace corvalen::sfx::testing
