// Positioned reads of an archive file: whatever mix of small reads (served from cached windows of
// the file) and large ones (straight from the file), every byte comes from where it was asked for.
#include "sfx/engine/file_io.h"
#include "sfx_test_support.h"

#include <gtest/gtest.h>

namespace corvalen::sfx::testing {
namespace {

TEST(BinaryFileReads, EveryReadReturnsTheBytesAtItsPosition) {
    ScratchFolder dir;
    Bytes content(200'000);
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    writeBytes(dir / "archive.bin", content);
    BinaryFile file = BinaryFile::open(dir / "archive.bin", BinaryFile::Mode::Read);
    ASSERT_TRUE(file.isOpen());

    // In order: two far-apart places alternating (the directory and an entry's header), reads across
    // the end of a cached stretch, a large read starting inside one, reads at and past the end.
    const struct {
        std::uint64_t position;
        std::size_t length;
    } reads[] = {{150'000, 46},    {10, 30},       {150'046, 46}, {40, 5000},    {65'530, 20},
                 {60'000, 90'000}, {199'990, 100}, {200'000, 10}, {150'092, 46}, {0, 200'000}};
    for (const auto& r : reads) {
        SCOPED_TRACE(r.position);
        Bytes got(r.length);
        const std::size_t n = file.readAt(r.position, got);
        const std::size_t expected =
            r.position >= content.size() ? 0 : std::min<std::size_t>(r.length, content.size() - r.position);
        ASSERT_EQ(n, expected);
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(n),
                               content.begin() + static_cast<std::ptrdiff_t>(r.position)));
    }

    // Reading on from a position.
    ASSERT_TRUE(file.seek(199'000));
    Bytes tail(600);
    EXPECT_EQ(file.read(tail), 600u);
    EXPECT_EQ(file.read(tail), 400u);
    EXPECT_EQ(tail[0], content[199'600]);
}

} // namespace
} // namespace corvalen::sfx::testing
