#pragma once

// One interface over the raw Deflate decoders (RFC 1951, no zlib or gzip wrapper): ISA-L's where the
// build has it (several times faster on x86), zlib's everywhere (the Windows stub, and the fallback).
// The CRC-32 of decoded data goes through the same library's fast path.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace corvalen::sfx {

enum class InflateBackend { Zlib, Isal };

class RawInflate {
public:
    struct Step {
        std::size_t consumed = 0; // input bytes that belong to the stream, from the front of `in`
        std::size_t produced = 0; // output bytes written to the front of `out`
        bool finished = false;    // the final block has been decoded and all of it handed out
        bool failed = false;      // the data is not valid Deflate
    };

    virtual ~RawInflate() = default;
    // Decodes as much of `in` as fits into `out`. Input left over at the end of the stream is not
    // counted as consumed. A step that consumes and produces nothing needs more input than `in`
    // holds: the caller keeps the unconsumed bytes and offers them again with more behind them.
    virtual Step inflate(std::span<const std::uint8_t> in, std::span<std::uint8_t> out) = 0;
};

// Whether this build carries ISA-L.
bool isalAvailable();

// The decoder new streams get: ISA-L when the build has it, unless zlib has been chosen.
InflateBackend inflateBackend();
// Chooses the decoder for later streams (a backend the build lacks falls back to zlib). Meant for
// running the same checks over both decoders.
void useInflateBackend(InflateBackend backend);

// A fresh decoder of the current backend; nullptr when it cannot be set up.
std::unique_ptr<RawInflate> makeRawInflate();
std::unique_ptr<RawInflate> makeRawInflate(InflateBackend backend);

// Continues a CRC-32 (ZIP, gzip: reflected polynomial 0xEDB88320) over `bytes`; start with 0.
std::uint32_t crc32Update(std::uint32_t crc, std::span<const std::uint8_t> bytes);

} // namespace corvalen::sfx
