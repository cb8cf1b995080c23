#pragma once

// The data of a spanned archive read as one stream across its part files. When a part runs out and
// its another-part-follows byte is set, the next part is fetched through a callback (which may ask
// the operator where it is).

#include "entry_decoder.h"
#include "file_io.h"
#include "zip_format.h"

#include <functional>
#include <optional>
#include <vector>

namespace corvalen::sfx {

class SpannedStream final : public ByteSource {
public:
    struct Part {
        BinaryFile file;
        std::uint64_t dataStart = 0;
        bool anotherPart = false;
    };
    using NextPart = std::function<std::optional<Part>()>;

    explicit SpannedStream(NextPart nextPart) : m_nextPart(std::move(nextPart)) {}

    void start(Part first);
    std::size_t read(std::span<std::uint8_t> out) override;
    void unread(std::span<const std::uint8_t> bytes) override;
    bool skip(std::uint64_t count);

    // Scans forward for the next local header signature (windows of 1000 bytes overlapping by the
    // signature's length) and reads the header. false at the end of the last part.
    bool nextLocalHeader(LocalHeader& header);

    // Bytes handed out so far, over all parts.
    std::uint64_t offset() const { return m_offset; }
    // How far into the current part the stream is, 0 to 1000.
    int permille() const;
    // A following part was needed but could not be had.
    bool failed() const { return m_failed; }

private:
    bool advancePart();

    NextPart m_nextPart;
    Part m_part;
    std::uint64_t m_position = 0; // in the current part's file
    std::vector<std::uint8_t> m_pushedBack;
    std::uint64_t m_offset = 0;
    bool m_failed = false;
};

} // namespace corvalen::sfx
