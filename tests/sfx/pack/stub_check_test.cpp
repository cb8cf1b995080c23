// Which stubs can carry a bundle: the Windows stub as built, Windows programs whose bytes 992 to 994
// are not header padding, and the Linux ELF stub for spanned bundles.
#include "../engine/sfx_test_support.h"
#include "sfx/pack/bundle_writer.h"
#include "sfx/pack/stub_check.h"

#include <cstdlib>
#include <gmock/gmock.h>

namespace corvalen::sfx::testing {
namespace {

using pack::stubProblem;

Bytes windowsStub() {
    return readBytes(SNAPCRATE_EXE);
}

void putLe16(Bytes& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

std::size_t peAt(const Bytes& stub) {
    // Reads the little-endian offset of the PE header, stored at 0x3C of the DOS header.
    return stub[0x3C] | (stub[0x3D] << 8);
}

TEST(StubCheck, TheWindowsStubHasBytes992To994InItsHeaderPadding) {
    const Bytes stub = windowsStub();
    ASSERT_GT(stub.size(), 1024u);
    // No problem is reported; the second argument asks whether the stub can carry a spanned
    // bundle.
    EXPECT_EQ(stubProblem(stub, true), std::nullopt);

    // A spanned bundle on it keeps the program whole: only the three bytes differ from the stub.
    pack::PackOptions options;
    // 500-byte parts with 1200 stored bytes give at least three parts, so the second part can be
    // compared against the stub.
    options.partSize = 500;
    options.method = pack::Method::Stored;
    const auto parts = pack::buildBundle(stub, {{"a.bin", sampleData(1200, 3)}}, options);
    ASSERT_GE(parts.size(), 3u);
    for (std::size_t i = 0; i < stub.size(); ++i) {
        if (i < 992 || i > 994) {
            ASSERT_EQ(parts[1][i], stub[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(parts[1][992], 2);
    EXPECT_EQ(parts[1][994], 1);
}

TEST(StubCheck, RefusesWindowsProgramsWhoseBytes992To994AreNotPadding) {
    struct Case {
        const char* what;
        void (*change)(Bytes&);
    };
    const Case cases[] = {
        {"section table runs over 992", [](Bytes& s) { putLe16(s, peAt(s) + 6, 20); }},
        {"headers end before 995", [](Bytes& s) { putLe16(s, peAt(s) + 24 + 60, 0x200); }},
        {"byte 993 is not zero", [](Bytes& s) { s[993] = 0x90; }},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so each change is tested alone.
        Bytes stub = windowsStub();
        c.change(stub);
        EXPECT_NE(stubProblem(stub, false), std::nullopt) << c.what;
        // buildBundle refuses the same stubs with std::invalid_argument, even with default
        // options.
        EXPECT_THROW(pack::buildBundle(stub, {{"a.bin", sampleData(100, 1)}}, {}), std::invalid_argument)
            << c.what;
    }
}

TEST(StubCheck, TheLinuxStubCarriesOnlyUnspannedBundles) {
    const Bytes elf = readBytes(SNAPCRATE_LINUX);
    EXPECT_EQ(stubProblem(elf, false), std::nullopt);
    ASSERT_NE(stubProblem(elf, true), std::nullopt);
    EXPECT_THAT(*stubProblem(elf, true), ::testing::HasSubstr("Windows stub"));

    ScratchFolder dir;
    writeBytes(dir / "a.txt", bytesOf("a"));
    const std::string pack = std::string("'") + SNAPCRATE_PACK + "' --stub '" + SNAPCRATE_LINUX +
                             "' --out '" + (dir / "b.exe").string() + "' --base '" + dir.path().string() +
                             "' '" + (dir / "a.txt").string() + "'";
    // With a part size the Linux stub is refused and no output file is left; without one, the same
    // command succeeds.
    EXPECT_NE(std::system((pack + " --part-size 100 2>/dev/null").c_str()), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "b.exe"));
    EXPECT_EQ(std::system((pack + " >/dev/null").c_str()), 0);
}

} // namespace
} // namespace corvalen::sfx::testing
