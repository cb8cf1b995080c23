#include "stub_check.h"

#include "sfx/engine/archive_header.h"
#include "sfx/engine/file_io.h"

namespace corvalen::sfx::pack {

namespace {

constexpr std::size_t kSectionHeaderSize = 40;

// Where a Windows program's headers end as the loader reads them: the end of the section table and the
// size of the headers. nullopt when the PE header cannot be read.
struct PeHeaders {
    std::uint64_t sectionTableEnd = 0;
    std::uint64_t sizeOfHeaders = 0;
};

std::optional<PeHeaders> peHeaders(const std::vector<std::uint8_t>& stub) {
    if (stub.size() < 0x40)
        return std::nullopt;
    const std::uint64_t pe = le32(&stub[0x3C]);
    if (pe + 24 > stub.size() || stub[pe] != 'P' || stub[pe + 1] != 'E' || stub[pe + 2] != 0 ||
        stub[pe + 3] != 0)
        return std::nullopt;
    const std::uint64_t sections = le16(&stub[pe + 6]);
    const std::uint64_t optionalSize = le16(&stub[pe + 20]);
    const std::uint64_t optional = pe + 24;
    // SizeOfHeaders sits at the same place in the 32-bit and the 64-bit optional header.
    if (optionalSize < 64 || optional + 64 > stub.size())
        return std::nullopt;
    return PeHeaders{optional + optionalSize + sections * kSectionHeaderSize, le32(&stub[optional + 60])};
}

} // namespace

StubKind stubKind(const std::vector<std::uint8_t>& stub) {
    // "MZ" alone makes no Windows program: without a PE header no loader runs it, so nothing of it
    // can be broken either.
    if (stub.size() >= 2 && stub[0] == 'M' && stub[1] == 'Z' && peHeaders(stub))
        return StubKind::Windows;
    if (stub.size() >= 4 && stub[0] == 0x7F && stub[1] == 'E' && stub[2] == 'L' && stub[3] == 'F')
        return StubKind::Elf;
    return StubKind::Other;
}

std::optional<std::string> stubProblem(const std::vector<std::uint8_t>& stub, bool spanned) {
    switch (stubKind(stub)) {
    case StubKind::Windows: {
        const auto headers = peHeaders(stub);
        if (headers->sectionTableEnd > kPartNumberPosition ||
            headers->sizeOfHeaders <= kAnotherPartPosition || stub.size() <= kAnotherPartPosition)
            return "bytes 992 to 994 of the stub are not in the padding of its headers (section table ends "
                   "at " +
                   std::to_string(headers->sectionTableEnd) + ", headers at " +
                   std::to_string(headers->sizeOfHeaders) + ")";
        for (std::uint64_t at = kPartNumberPosition; at <= kAnotherPartPosition; ++at)
            if (stub[at] != 0)
                return "bytes 992 to 994 of the stub are not zero padding";
        return std::nullopt;
    }
    case StubKind::Elf:
        if (spanned)
            return "a spanned bundle writes its part number into bytes 992 to 994 of the stub, which an ELF "
                   "program uses for itself; make spanned bundles with the Windows stub (Snapcrate.exe)";
        return std::nullopt;
    case StubKind::Other:
        break;
    }
    return std::nullopt;
}

} // namespace corvalen::sfx::pack
