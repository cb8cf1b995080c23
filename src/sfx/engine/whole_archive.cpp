/*
 * Undoes whole-archive DES encipherment on disk: decipherFileInPlace writes the plain data under
 * decipheredName(input), then removes the input and renames the copy into its place. On any
 * failure it deletes the copy, so the input is left as it was.
 */
#include "whole_archive.h"

#include "disk.h"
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

bool isWholeCipherLength(std::uint64_t length) {
    return length >= kCipherHeaderSize + kDesBlock && (length - kCipherHeaderSize) % kDesBlock == 0;
}

namespace {

DecipherResult decipherFile(BinaryFile& in, BinaryFile& out, const Des& des) {
    const std::uint64_t size = in.size();
    if (!isWholeCipherLength(size))
        return DecipherResult::Damaged;
    if (!in.seek(kCipherHeaderSize))
        return DecipherResult::FileFailed;
    std::uint64_t left = size - kCipherHeaderSize;
    std::vector<std::uint8_t> chunk(64 * 1024);
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(chunk.size(), left));
        if (in.read(std::span(chunk).first(want)) != want)
            return DecipherResult::FileFailed;
        left -= want;
        des.decipher(std::span(chunk).first(want));
        std::size_t keep = want;
        // Only the final chunk holds the length block; since the chunk size and the checked data
        // length are both multiples of 8, that chunk ends on a block boundary.
        if (left == 0) {
            const std::uint8_t tail = chunk[want - 1];
            if (tail >= kDesBlock)
                return DecipherResult::Damaged;
            // Drops the last block except `tail` of its bytes; e.g. a final chunk of 16 bytes with
            // a tail of 5 keeps 16 - 8 + 5 = 13.
            keep = want - kDesBlock + tail;
        }
        if (!out.write(std::span(chunk).first(keep)))
            return DecipherResult::FileFailed;
    }
    return DecipherResult::Deciphered;
}

} // namespace

DecipherResult decipherFileInPlace(const std::filesystem::path& input, const Des& des) {
    const auto output = decipheredName(input);
    DecipherResult result = DecipherResult::FileFailed;
    {
        BinaryFile in = BinaryFile::open(input, BinaryFile::Mode::Read);
        BinaryFile out = BinaryFile::open(output, BinaryFile::Mode::Write);
        if (in.isOpen() && out.isOpen())
            result = decipherFile(in, out, des);
        if (!out.close() && result == DecipherResult::Deciphered)
            result = DecipherResult::FileFailed;
    }
    // Both files are closed at the end of the scope above, before the copy is removed or renamed;
    // a failed close counts as a file failure only when deciphering had succeeded.
    if (result != DecipherResult::Deciphered) {
        disk::remove(output);
        return result;
    }
    disk::remove(input);
    return disk::rename(output, input) ? DecipherResult::Deciphered : DecipherResult::FileFailed;
}

} // namespace corvalen::sfx
