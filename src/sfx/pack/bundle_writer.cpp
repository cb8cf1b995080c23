/*
 * Builds the files of a self-extracting bundle from a stub executable. buildZip lays out the
 * entries as a ZIP archive whose offsets count from where it will sit in the first file.
 * buildBundle splits it into parts when a part size is given, enciphers each part as a whole when
 * a DES password is given, and puts stub, marker and header or part length in front. writeBundle
 * writes the files under names from partPath.
 */
#include "bundle_writer.h"

#include "sfx/engine/archive_header.h"
#include "sfx/engine/codepage.h"
#include "sfx/engine/des.h"
#include "sfx/engine/marker.h"
#include "sfx/engine/whole_archive.h"
#include "sfx/engine/zip_crypto.h"
#include "stub_check.h"

#include <algorithm>
#include <fstream>
#include <random>
#include <stdexcept>
#include <zlib.h>

namespace corvalen::sfx::pack {

namespace {

void put16(Bytes& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put32(Bytes& out, std::uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}
void append(Bytes& out, const Bytes& more) {
    out.insert(out.end(), more.begin(), more.end());
}
void append(Bytes& out, const std::string& more) {
    out.insert(out.end(), more.begin(), more.end());
}

// A negative window size makes zlib write raw deflate data without its own header, as ZIP entries
// need; deflateBound sizes the output so one Z_FINISH call can finish the stream.
Bytes deflateRaw(const Bytes& data, int level) {
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib deflate cannot start");
    Bytes out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    if (rc != Z_STREAM_END)
        throw std::runtime_error("zlib deflate failed");
    return out;
}

std::uint32_t crcOf(const Bytes& data) {
    return static_cast<std::uint32_t>(crc32(0, data.data(), static_cast<uInt>(data.size())));
}

struct Written {
    std::uint32_t offset;
    std::uint16_t flags;
    std::uint16_t method;
    std::uint32_t crc;
    std::uint32_t compressedSize;
    std::uint32_t uncompressedSize;
    std::string name;
    std::uint8_t attributes;
    const PackEntry* entry;
};

} // namespace

Bytes encodeHeader(const ArchiveHeader& h) {
    // The four flag bytes come first, then the four texts, each converted by utf8ToWindows1252 and
    // ended by a zero byte; only the texts count against kHeaderStringsLimit, hence the 4
    // subtracted.
    Bytes out{h.overwritePrompt, h.unattended, h.spanned, h.enciphered};
    for (const std::string* text : {&h.destination, &h.command, &h.title, &h.welcome}) {
        append(out, utf8ToWindows1252(*text));
        out.push_back(0);
    }
    if (out.size() - 4 > kHeaderStringsLimit)
        throw std::invalid_argument("the header texts do not fit in 1700 bytes");
    return out;
}

Bytes buildZip(const std::vector<PackEntry>& entries, const PackOptions& options, std::uint64_t base) {
    // A nonzero seed makes the random encryption header bytes repeatable between runs.
    std::mt19937 random(options.seed != 0 ? options.seed : std::random_device{}());
    Bytes zip;
    std::vector<Written> written;
    for (const PackEntry& e : entries) {
        Written w{};
        w.entry = &e;
        // Offsets are taken from base so they count from the start of the file the archive is
        // placed in, not from the start of the archive.
        w.offset = static_cast<std::uint32_t>(base + zip.size());
        w.name = utf8ToCp437(e.name);
        // Directory names get a trailing slash and the DOS directory bit; directories carry no
        // data, so their crc, sizes and method stay 0.
        if (e.directory && (w.name.empty() || w.name.back() != '/'))
            w.name += '/';
        w.attributes = static_cast<std::uint8_t>(e.attributes | (e.directory ? 0x10 : 0));
        Bytes payload;
        if (!e.directory) {
            w.crc = crcOf(e.data);
            w.uncompressedSize = static_cast<std::uint32_t>(e.data.size());
            w.method = static_cast<std::uint16_t>(options.method);
            payload = options.method == Method::Deflate ? deflateRaw(e.data, options.level) : e.data;
            if (!options.zipPassword.empty()) {
                ZipCryptoKeys keys(options.zipPassword);
                Bytes header(kEncryptionHeaderSize);
                for (auto& b : header)
                    b = static_cast<std::uint8_t>(random());
                // The last header byte is the CRC's high byte, the check byte passwordCheckByte
                // expects when flag bit 3 is clear, and this writer never sets that bit.
                header.back() = static_cast<std::uint8_t>(w.crc >> 24);
                keys.encrypt(header);
                keys.encrypt(payload);
                // The header is enciphered before the payload with the same keys, so the payload's
                // keystream continues where the header's ended, as decryption expects.
                payload.insert(payload.begin(), header.begin(), header.end());
                w.flags |= 1;
            }
        }
        w.compressedSize = static_cast<std::uint32_t>(payload.size());
        // The high byte of the flags carries the DOS attributes (the engine reads them there in
        // spanned archives).
        const auto flags = static_cast<std::uint16_t>(w.flags | (w.attributes << 8));
        put32(zip, 0x04034B50);
        // Version needed: 1.0 for stored entries, 2.0 for deflated ones.
        put16(zip, w.method == 0 ? 10 : 20);
        put16(zip, flags);
        put16(zip, w.method);
        put16(zip, e.dosTime);
        put16(zip, e.dosDate);
        put32(zip, w.crc);
        put32(zip, w.compressedSize);
        put32(zip, w.uncompressedSize);
        put16(zip, static_cast<std::uint32_t>(w.name.size()));
        put16(zip, 0);
        append(zip, w.name);
        append(zip, payload);
        // The central directory entry repeats the flags with the attributes in the high byte.
        w.flags = flags;
        written.push_back(std::move(w));
    }
    const auto directoryOffset = static_cast<std::uint32_t>(base + zip.size());
    for (const Written& w : written) {
        put32(zip, 0x02014B50);
        put16(zip, 20); // made by: DOS, version 2.0
        put16(zip, w.method == 0 ? 10 : 20);
        put16(zip, w.flags);
        put16(zip, w.method);
        put16(zip, w.entry->dosTime);
        put16(zip, w.entry->dosDate);
        put32(zip, w.crc);
        put32(zip, w.compressedSize);
        put32(zip, w.uncompressedSize);
        put16(zip, static_cast<std::uint32_t>(w.name.size()));
        put16(zip, 0); // extra
        put16(zip, 0); // comment
        put16(zip, 0); // disk
        put16(zip, 0); // internal attributes
        put32(zip, w.attributes);
        put32(zip, w.offset);
        append(zip, w.name);
    }
    // The directory size is the length of the central records alone; base cancels out, since
    // directoryOffset includes it.
    const auto directorySize = static_cast<std::uint32_t>(base + zip.size() - directoryOffset);
    put32(zip, 0x06054B50);
    put16(zip, 0);
    put16(zip, 0);
    put16(zip, static_cast<std::uint32_t>(written.size()));
    put16(zip, static_cast<std::uint32_t>(written.size()));
    put32(zip, directorySize);
    put32(zip, directoryOffset);
    put16(zip, 0);
    return zip;
}

Bytes encipherWhole(const Bytes& plain, const std::string& password) {
    const Des des(desKeyFromPassword(password));
    Bytes out(kCipherHeaderSize, 0);
    std::copy(kCipherHeaderText.begin(), kCipherHeaderText.end(), out.begin());
    Bytes blocks = plain;
    const std::size_t tail = plain.size() % kDesBlock;
    // The length byte always takes a block of its own: 13 bytes have a tail of 5 and become 16
    // with 5 in the last byte, while 16 bytes become 24 with a last byte of 0.
    blocks.resize(plain.size() - tail + kDesBlock, 0);
    blocks.back() = static_cast<std::uint8_t>(tail);
    des.encipher(blocks);
    append(out, blocks);
    return out;
}

std::vector<Bytes> buildBundle(const Bytes& stub, const std::vector<PackEntry>& entries,
                               PackOptions options) {
    options.header.spanned = options.partSize > 0;
    options.header.enciphered = !options.desPassword.empty();
    const Bytes header = encodeHeader(options.header);
    const auto marker = archiveMarker();
    if (const auto problem = stubProblem(stub, options.header.spanned))
        throw std::invalid_argument("unusable stub: " + *problem);
    Bytes stubCopy = stub;
    // A spanned stub must reach the another-part byte, so a shorter one is padded with zeros
    // before the part number and flag are patched in.
    if (options.header.spanned && stubCopy.size() < kAnotherPartPosition + 1)
        stubCopy.resize(kAnotherPartPosition + 1, 0);
    // The first file's archive starts after stub, marker and header, which is the base buildZip
    // adds to every offset.
    const std::uint64_t archiveStart = stubCopy.size() + marker.size() + header.size();
    const Bytes zip = buildZip(entries, options, archiveStart);

    std::vector<Bytes> chunks;
    if (!options.header.spanned) {
        chunks.push_back(zip);
    } else {
        // Each part takes partSize bytes of the ZIP and the last one the rest; e.g. 2500 bytes
        // with a part size of 1000 give parts of 1000, 1000 and 500.
        for (std::size_t at = 0; at < zip.size(); at += options.partSize)
            chunks.emplace_back(zip.begin() + static_cast<std::ptrdiff_t>(at),
                                zip.begin() + static_cast<std::ptrdiff_t>(
                                                  std::min<std::size_t>(at + options.partSize, zip.size())));
    }
    std::vector<Bytes> files;
    for (std::size_t i = 0; i < chunks.size(); ++i) {
        const Bytes data =
            options.header.enciphered ? encipherWhole(chunks[i], options.desPassword) : chunks[i];
        Bytes file = stubCopy;
        if (options.header.spanned) {
            // The part number goes into the stub copy as a 16-bit little-endian value counted from
            // 1, and the another-part byte is 1 on every part but the last.
            file[kPartNumberPosition] = static_cast<std::uint8_t>(i + 1);
            file[kPartNumberPosition + 1] = static_cast<std::uint8_t>((i + 1) >> 8);
            file[kAnotherPartPosition] = i + 1 < chunks.size() ? 1 : 0;
        }
        file.insert(file.end(), marker.begin(), marker.end());
        // Only the first file carries the header; later parts instead give the length of their
        // data, enciphered or not.
        if (i == 0)
            append(file, header);
        else
            put32(file, static_cast<std::uint32_t>(data.size())); // the count after a later part's marker
        append(file, data);
        files.push_back(std::move(file));
    }
    return files;
}

std::filesystem::path partPath(const std::filesystem::path& first, int part) {
    if (part <= 1)
        return first;
    std::string name = first.filename().string();
    // The part number goes before the last four characters of the name, e.g. setup.exe part 3
    // becomes setup3.exe; a name of four or fewer characters gets it appended.
    const std::size_t at = name.size() > 4 ? name.size() - 4 : name.size();
    name.insert(at, std::to_string(part));
    return first.parent_path() / name;
}

std::vector<std::filesystem::path> writeBundle(const std::filesystem::path& out, const Bytes& stub,
                                               const std::vector<PackEntry>& entries,
                                               const PackOptions& options) {
    const auto files = buildBundle(stub, entries, options);
    std::vector<std::filesystem::path> paths;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const auto path = partPath(out, static_cast<int>(i + 1));
        // Each part file is truncated before writing; a failed write throws, and part files
        // written before it stay on disk.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(files[i].data()),
                   static_cast<std::streamsize>(files[i].size()));
        if (!file)
            throw std::runtime_error("cannot write " + path.string());
        paths.push_back(path);
    }
    return paths;
}

} // namespace corvalen::sfx::pack
