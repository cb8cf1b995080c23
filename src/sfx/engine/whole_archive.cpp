#include "whole_archive.h"

#include "file_io.h"

#include <vector>

namespace corvalen::sfx {

std::filesystem::path decipheredName(const std::filesystem::path& enciphered) {
    std::filesystem::path out = enciphered;
    const auto ext = enciphered.extension().string();
    if (ext == ".zme")
        out.replace_extension(".~~~");
    else if (!ext.empty())
        out.replace_extension(".zme");
    else
        out += ".zme";
    return out;
}

namespace {

bool decipherFile(BinaryFile& in, BinaryFile& out, const Des& des) {
    const std::uint64_t size = in.size();
    if (size < kCipherHeaderSize + kDesBlock || (size - kCipherHeaderSize) % kDesBlock != 0)
        return false;
    if (!in.seek(kCipherHeaderSize))
        return false;
    std::uint64_t left = size - kCipherHeaderSize;
    std::vector<std::uint8_t> chunk(64 * 1024);
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), left));
        if (in.read(std::span(chunk).first(want)) != want)
            return false;
        left -= want;
        des.decipher(std::span(chunk).first(want));
        std::size_t keep = want;
        if (left == 0) {
            const std::uint8_t tail = chunk[want - 1];
            if (tail >= kDesBlock)
                return false;
            keep = want - kDesBlock + tail;
        }
        if (!out.write(std::span(chunk).first(keep)))
            return false;
    }
    return true;
}

} // namespace

bool decipherFileInPlace(const std::filesystem::path& input, const Des& des) {
    const auto output = decipheredName(input);
    bool ok = false;
    {
        BinaryFile in = BinaryFile::open(input, BinaryFile::Mode::Read);
        BinaryFile out = BinaryFile::open(output, BinaryFile::Mode::Write);
        ok = in.isOpen() && out.isOpen() && decipherFile(in, out, des);
        ok = out.close() && ok;
    }
    std::error_code ec;
    if (!ok) {
        std::filesystem::remove(output, ec);
        return false;
    }
    std::filesystem::remove(input, ec);
    std::filesystem::rename(output, input, ec);
    return !ec;
}

} // namespace corvalen::sfx
