// ISA-L's raw inflater, for builds that have it.
#include "raw_inflate.h"

#include <isa-l/crc.h>
#include <isa-l/igzip_lib.h>

namespace corvalen::sfx {

std::unique_ptr<RawInflate> makeIsalInflate();
std::uint32_t isalCrc32(std::uint32_t crc, std::span<const std::uint8_t> bytes);

namespace {

// The state holds the decoding tables and a copy of the last 32 KiB of output, so every step may
// write to a different buffer. It is large (tens of KiB): it lives on the heap with this object.
class IsalInflate final : public RawInflate {
public:
    IsalInflate() {
        isal_inflate_init(&m_state);
        m_state.crc_flag = ISAL_DEFLATE;
    }

    Step inflate(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) override {
        Step step;
        if (m_state.block_state == ISAL_BLOCK_FINISH) {
            step.finished = true;
            return step;
        }
        m_state.next_in = const_cast<std::uint8_t*>(in.data());
        m_state.avail_in = static_cast<std::uint32_t>(in.size());
        m_state.next_out = out.data();
        m_state.avail_out = static_cast<std::uint32_t>(out.size());
        const int rc = isal_inflate(&m_state);
        step.consumed = in.size() - m_state.avail_in;
        step.produced = out.size() - m_state.avail_out;
        step.failed = rc < 0 || rc == ISAL_NEED_DICT;
        step.finished = !step.failed && m_state.block_state == ISAL_BLOCK_FINISH;
        if (step.finished) {
            // Whole bytes still held in the bit buffer lie past the stream's end.
            const auto held =
                static_cast<std::size_t>(m_state.read_in_length > 0 ? m_state.read_in_length / 8 : 0);
            step.consumed -= held < step.consumed ? held : step.consumed;
        }
        return step;
    }

private:
    inflate_state m_state; // set up by isal_inflate_init: no need to clear its ~90 KiB first
};

} // namespace

std::unique_ptr<RawInflate> makeIsalInflate() {
    return std::make_unique<IsalInflate>();
}

std::uint32_t isalCrc32(std::uint32_t crc, std::span<const std::uint8_t> bytes) {
    return crc32_gzip_refl(crc, bytes.data(), bytes.size());
}

} // namespace corvalen::sfx
