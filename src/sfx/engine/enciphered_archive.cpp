/*
 * Opens an archive enciphered with DES as a whole. Each password is first tested on a single
 * block, and only a key that turns that block into a local header is used to copy and decipher all
 * the data into a temporary file, which is then opened for reading. The caller's password string
 * carries state between calls: when empty, the operator is asked; a stored password is tried
 * first; after success the string holds a sentinel.
 */
#include "enciphered_archive.h"

#include "marker.h"
#include "zip_format.h"

#include <array>
#include <string_view>
#include <vector>

namespace corvalen::sfx {

namespace {

// What the DES password buffer holds once the archive has been deciphered: the password is not
// kept as text, and a filled buffer means later parts are not asked for again.
constexpr std::string_view kDesSentinel = "tarn73";

// Whether `key` turns the first block after the cipher header into the start of a local header:
// the right password does, a wrong one almost never.
bool keyOpensArchive(BinaryFile& archive, std::uint64_t dataStart, const Des& key) {
    std::array<std::uint8_t, kDesBlock> block{};
    // A file too short for this block reads as a wrong key.
    if (archive.readAt(dataStart + kCipherHeaderSize, block) != block.size())
        return false;
    key.decipher(block);
    return le32(block.data()) == kLocalHeaderSignature;
}

} // namespace

DecipherResult decipherArchiveCopy(BinaryFile& source, std::uint64_t dataStart,
                                   const std::filesystem::path& copy, const Des& key) {
    {
        BinaryFile out = BinaryFile::open(copy, BinaryFile::Mode::Write);
        if (!out.isOpen())
            return DecipherResult::FileFailed;
        std::vector<std::uint8_t> block(kMarkerBlock);
        for (std::uint64_t at = dataStart;;) {
            const std::size_t got = source.readAt(at, block);
            if (got == 0)
                break;
            at += got;
            if (!out.write(std::span(block).first(got)))
                return DecipherResult::FileFailed;
        }
        // Closing explicitly reports a failed final write and releases the copy before
        // decipherFileInPlace works on it.
        if (!out.close())
            return DecipherResult::FileFailed;
    }
    return decipherFileInPlace(copy, key);
}

OpenedCipher openEncipheredArchive(BinaryFile& archive, std::uint64_t dataStart,
                                   const std::filesystem::path& copy, ExtractorPrompts& prompts,
                                   std::string& desPassword) {
    OpenedCipher opened;
    const auto damaged = [&opened](std::string error) {
        opened.result = OpenResult::Damaged;
        opened.error = std::move(error);
        return std::move(opened);
    };
    // A dataStart beyond the end would make the subtraction wrap, so it is rejected first.
    if (dataStart > archive.size() || !isWholeCipherLength(archive.size() - dataStart))
        return damaged("The enciphered archive is cut short or padded: its length is not whole blocks.");
    for (;;) {
        if (desPassword.empty()) {
            const auto answer = prompts.password("");
            if (!answer) {
                opened.result = OpenResult::Cancelled;
                return opened;
            }
            desPassword = *answer;
        }
        const Des key(desKeyFromPassword(desPassword));
        if (!keyOpensArchive(archive, dataStart, key)) {
            // A wrong password, including one carried in from an earlier call, is cleared so that
            // the next round asks the operator.
            desPassword.clear();
            continue;
        }
        switch (decipherArchiveCopy(archive, dataStart, copy, key)) {
        case DecipherResult::Damaged:
            return damaged("The enciphered archive is damaged: its last block's length is out of range.");
        case DecipherResult::FileFailed:
            return damaged("The archive could not be deciphered into " + copy.string() + ".");
        case DecipherResult::Deciphered:
            break;
        }
        opened.plain = BinaryFile::open(copy, BinaryFile::Mode::Read);
        if (!opened.plain.isOpen())
            return damaged("The deciphered archive " + copy.string() + " cannot be opened.");
        opened.key = key;
        // From here on the password text is not kept; the working key travels in `opened.key`.
        desPassword = kDesSentinel;
        return opened;
    }
}

} // namespace corvalen::sfx
