// snapcrate-pack: makes a self-extracting bundle from a stub program and a list of files.
#include "bundle_writer.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using namespace corvalen::sfx;
using namespace corvalen::sfx::pack;

namespace {

constexpr const char* kHelp = R"(Usage: snapcrate-pack --stub FILE --out FILE [options] PATH...

Makes a self-extracting bundle: a copy of the stub program (Snapcrate.exe for Windows, the bundles
the net serves, or Snapcrate for Linux), the archive marker, the archive header
and a ZIP archive of the given files. Folders given as PATH are added with everything in them,
including a directory entry for each folder but the --base folder itself (give it as PATH to bundle
all it holds). Entry names use "/" and are taken relative to --base (default: the current
folder); the files' modification times become the entries' DOS times (local
time), and a file without write permission gets the DOS read-only attribute.

Header:
  --title TEXT            title of the wizard's first page
  --welcome TEXT          text in the box of the wizard's first page
  --destination FOLDER    destination folder written in the header (e.g. "C:\Corvalen Net\System")
  --command FILE          file to open in the destination when extraction is complete
  --overwrite-prompt      ask before replacing an existing file
  --unattended            extract at once, without the wizard

Archive:
  --store                 store the files uncompressed (default: Deflate)
  --level N               Deflate level 1 to 9 (default 6)
  --password TEXT         encrypt every file with the traditional PKWARE (ZipCrypto) encryption
  --des-password TEXT     DES-encipher the whole archive (only the first 8 bytes count)
  --part-size BYTES       split the archive into parts of at most BYTES archive bytes each; part N
                          after the first is named with N before the last four characters of --out
                          (bundle.exe, bundle2.exe, ...). Parts carry their number at byte 992 of
                          the stub and an another-part-follows byte at 994. A Windows stub must
                          have those bytes in the zero padding of its headers (any bundle is
                          refused otherwise); the Linux ELF stub cannot carry spanned bundles.
  --base FOLDER           entry names are relative to this folder

The picture bundle that the logging program downloads is made with
  snapcrate-pack --stub bin/Snapcrate.exe --out Snapcrate.exe --store --unattended \
      --destination "C:\Corvalen Net\System" \
      --title "Quillbase Self-Extracting Archive" \
      --welcome "This program will extract the files to the destination folder." \
      --base pictures pictures/W1AW.jpg pictures/K2XY.jpg pictures/PixDate.txt
)";

// Reads the whole file in binary mode. An empty file gives empty bytes; a file that cannot be
// opened throws, and main reports the error with exit status 2.
Bytes readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void setDosTime(PackEntry& entry, const fs::path& path) {
    struct stat st {};
    // When stat fails, the entry keeps the default date and time from PackEntry.
    if (stat(path.c_str(), &st) != 0)
        return;
    std::tm local{};
    const std::time_t when = st.st_mtime;
    localtime_r(&when, &local);
    // DOS dates count years from 1980. Times before then keep the default instead of going
    // negative.
    if (local.tm_year < 80)
        return;
    // For example, 2 September 2024 gives tm_year 124, so the date is (44 << 9) | (9 << 5) | 2,
    // which is the PackEntry default.
    entry.dosDate =
        static_cast<std::uint16_t>(((local.tm_year - 80) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
    // DOS time has two-second resolution, so 12:30:45 is stored as (12 << 11) | (30 << 5) | 22.
    entry.dosTime =
        static_cast<std::uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    // Only the owner's write bit decides read-only; group and other permissions are ignored.
    if ((st.st_mode & S_IWUSR) == 0)
        entry.attributes |= 0x01;
}

void addPath(std::vector<PackEntry>& entries, const fs::path& path, const fs::path& base) {
    // Both sides are made absolute, so relative PATH and --base arguments compare correctly. An
    // empty result means no relative path exists, and a leading ".." means the path lies outside
    // the base. Both are rejected below.
    const fs::path relative = fs::relative(fs::absolute(path), fs::absolute(base));
    // The base folder itself is no entry ("." cannot be extracted), but what is in it is.
    const bool isBase = relative == ".";
    // A file given as the base itself would get the name ".", so only a directory may equal the
    // base.
    if (relative.empty() || *relative.begin() == ".." || (isBase && !fs::is_directory(path)))
        throw std::runtime_error(path.string() + " is not inside the base folder");
    PackEntry entry;
    entry.name = relative.generic_string();
    setDosTime(entry, path);
    if (fs::is_directory(path)) {
        entry.directory = true;
        // The directory entry comes before its contents, so each folder precedes the files in it.
        if (!isBase)
            entries.push_back(entry);
        std::vector<fs::path> children;
        for (const auto& child : fs::directory_iterator(path))
            children.push_back(child.path());
        // Sorting makes the entry order independent of the order in which the file system lists
        // the children.
        std::sort(children.begin(), children.end());
        for (const auto& child : children)
            addPath(entries, child, base);
        return;
    }
    entry.data = readFile(path);
    entries.push_back(std::move(entry));
}

} // namespace

int main(int argc, char** argv) {
    try {
        std::vector<std::string> args(argv + 1, argv + argc);
        fs::path stub;
        fs::path out;
        fs::path base = ".";
        PackOptions options;
        std::vector<fs::path> paths;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            // Consumes the next argument as the option's value and advances i past it, so the
            // value is never parsed as an option or a path. Throws when the option is last.
            const auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size())
                    throw std::invalid_argument(a + " needs a value");
                return args[++i];
            };
            // Help exits at once with status 0. Arguments before it have already been parsed and
            // could have thrown, but arguments after it are ignored.
            if (a == "--help" || a == "-h") {
                std::cout << kHelp;
                return 0;
            } else if (a == "--stub") {
                stub = value();
            } else if (a == "--out") {
                out = value();
            } else if (a == "--title") {
                options.header.title = value();
            } else if (a == "--welcome") {
                options.header.welcome = value();
            } else if (a == "--destination") {
                options.header.destination = value();
            } else if (a == "--command") {
                options.header.command = value();
            } else if (a == "--overwrite-prompt") {
                options.header.overwritePrompt = true;
            } else if (a == "--unattended") {
                options.header.unattended = true;
            } else if (a == "--store") {
                options.method = Method::Stored;
            } else if (a == "--level") {
                // stoi and stoull throw on text that is not a number. Those errors fall through to
                // the catch below and exit with status 2.
                options.level = std::stoi(value());
            } else if (a == "--password") {
                options.zipPassword = value();
            } else if (a == "--des-password") {
                options.desPassword = value();
            } else if (a == "--part-size") {
                options.partSize = std::stoull(value());
            } else if (a == "--base") {
                base = value();
            } else if (a.starts_with("--")) {
                throw std::invalid_argument("unknown option " + a + " (see --help)");
            } else {
                paths.emplace_back(a);
            }
        }
        if (stub.empty() || out.empty() || paths.empty())
            throw std::invalid_argument("--stub, --out and at least one file are needed (see --help)");
        // The level is checked even with --store, where it is not used.
        if (options.level < 1 || options.level > 9)
            throw std::invalid_argument("--level must be 1 to 9");
        std::vector<PackEntry> entries;
        // Every path is collected before the stub is read. A missing file or a path outside the
        // base therefore stops the run before anything is written.
        for (const auto& p : paths)
            addPath(entries, p, base);
        // Prints each written file, one per line: the single bundle, or every part in order when
        // --part-size is non-zero.
        for (const auto& written : writeBundle(out, readFile(stub), entries, options))
            std::cout << written.string() << '\n';
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "snapcrate-pack: " << e.what() << '\n';
        // Every failure shares status 2: bad arguments, unreadable files, and stubs that
        // writeBundle refuses.
        return 2;
    }
}
