// Snapcrate's engine against the programs people would use instead, on the same bundles in one run:
// bsdtar -xf, unzip -o -q and 7z x -y. Bundles: 30 files of 2 MB (each half random bytes, half
// patterned text) and 2,000 small pictures (random bytes behind a JPEG start), each stored, Deflate
// and ZipCrypto (Deflate behind the traditional PKWARE cipher). Every program's output is compared with
// the originals once; then the median of several rounds is printed, with Snapcrate / bsdtar.
// Run by hand: ./build/bin/sfx_extract_race [rounds [program...]]  (tools missing from PATH are left
// out; naming programs races only those).
#include "bench_folders.h"
#include "sfx/engine/extractor.h"
#include "sfx/pack/bundle_writer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace corvalen::sfx;

namespace {

// The one password used for packing the ZipCrypto bundles and given to every program that extracts
// them: to the engine through QuietPrompts, and to bsdtar, unzip and 7z through their own password
// options.
const std::string kPassword = "net73";

// Each 64-bit draw gives eight bytes, lowest first; the last draw is cut short when size is not a
// multiple of eight, so a size of 10 takes eight bytes from one draw and two from the next.
pack::Bytes randomBytes(std::mt19937_64& random, std::size_t size) {
    pack::Bytes data(size);
    for (std::size_t i = 0; i < size; i += 8) {
        const std::uint64_t v = random();
        for (std::size_t k = 0; k < 8 && i + k < size; ++k)
            data[i + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    return data;
}

// Appends exactly size bytes of words picked at random, cutting the last word at the limit, so the
// data grows by size however long the words are.
void appendPatterned(pack::Bytes& data, std::mt19937_64& random, std::size_t size) {
    static const char* words[] = {"CQ ", "net ", "W1AW ", "check-in ", "73 ", "traffic ", "QSL ", "relay\n"};
    const std::size_t end = data.size() + size;
    while (data.size() < end) {
        const char* w = words[random() % 8];
        while (*w != '\0' && data.size() < end)
            data.push_back(static_cast<std::uint8_t>(*w++));
    }
}

// A fixed seed gives the same files on every run; each file is 1,000,000 random bytes followed by
// 1,000,000 patterned ones.
std::vector<pack::PackEntry> largeFiles() {
    std::mt19937_64 random(1);
    std::vector<pack::PackEntry> entries;
    for (int i = 0; i < 30; ++i) {
        pack::PackEntry e;
        e.name = "large/file" + std::to_string(i) + ".bin";
        e.data = randomBytes(random, 1'000'000);
        appendPatterned(e.data, random, 1'000'000);
        entries.push_back(std::move(e));
    }
    return entries;
}

// Each picture is the four JPEG start bytes followed by 4,000 to 31,999 random bytes, since the
// added remainder is below 28,000.
std::vector<pack::PackEntry> smallPictures() {
    std::mt19937_64 random(2);
    std::vector<pack::PackEntry> entries;
    for (int i = 0; i < 2000; ++i) {
        pack::PackEntry e;
        e.name = "pictures/K" + std::to_string(1000 + i) + "XY.jpg";
        e.data = {0xFF, 0xD8, 0xFF, 0xE0};
        const pack::Bytes body = randomBytes(random, 4000 + random() % 28'000);
        e.data.insert(e.data.end(), body.begin(), body.end());
        entries.push_back(std::move(e));
    }
    return entries;
}

// entries points at the set the bundle was packed from, for checking the output; enciphered
// decides whether a password option is passed.
struct Bundle {
    std::string name;
    fs::path path;
    const std::vector<pack::PackEntry>* entries;
    bool enciphered;
};

// Reads each expected file whole and compares it byte for byte; a missing file leaves the stream
// unopened, which is_open catches. Extra files in dest are not looked for.
bool sameAsOriginals(const fs::path& dest, const std::vector<pack::PackEntry>& entries) {
    for (const auto& e : entries) {
        std::ifstream in(dest / e.name, std::ios::binary);
        const pack::Bytes got{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.is_open() || got != e.data)
            return false;
    }
    return true;
}

// command -v exits with zero only when the shell finds the tool.
bool have(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Contender {
    std::string name;
    // Extracts the bundle into `dest`; false on failure.
    std::function<bool(const Bundle&, const fs::path&)> run;
};

bool shell(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

std::string quoted(const fs::path& p) {
    return "'" + p.string() + "'";
}

// Callers pass at least one time: only contenders still good are asked for a median, and they have
// one time per round.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    // A non-numeric argument reads as 0 and becomes one round.
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    bench::Workspace ws{"sfx-race"};
    const auto large = largeFiles();
    const auto pictures = smallPictures();
    std::vector<Bundle> bundles;
    // Two sets times three kinds makes six bundles, all packed at level 6 with seed 7; ZipCrypto
    // is Deflate with a password set.
    for (const auto* set : {&large, &pictures}) {
        const std::string setName = set == &large ? "30 x 2 MB" : "2000 pictures";
        for (const char* kind : {"stored", "Deflate", "ZipCrypto"}) {
            pack::PackOptions options;
            options.method = std::string(kind) == "stored" ? pack::Method::Stored : pack::Method::Deflate;
            options.level = 6;
            if (std::string(kind) == "ZipCrypto")
                options.zipPassword = kPassword;
            options.seed = 7;
            // Bundles are named by their position, bundle0.exe to bundle5.exe.
            Bundle b{setName + ", " + kind, ws.root / ("bundle" + std::to_string(bundles.size()) + ".exe"),
                     set, !options.zipPassword.empty()};
            // A 4,096-byte stub is written ahead of the archive, so every program must find the
            // archive behind it.
            pack::writeBundle(b.path, pack::Bytes(4096, 's'), *set, options);
            bundles.push_back(std::move(b));
        }
    }

    std::vector<Contender> contenders;
    // The engine goes first, so medians[0] is its time in the ratio below.
    contenders.push_back({"Snapcrate", [&](const Bundle& b, const fs::path& dest) {
                              bench::QuietPrompts prompts{kPassword};
                              Extractor extractor(prompts, {ws.root, ws.root});
                              return extractor.open(b.path) == OpenResult::Opened &&
                                     extractor.extractAll(dest) == ExtractResult::Completed;
                          }});
    if (have("bsdtar"))
        contenders.push_back({"bsdtar", [](const Bundle& b, const fs::path& dest) {
                                  // The output folder is made before bsdtar runs, as -C changes
                                  // into it.
                                  fs::create_directories(dest);
                                  return shell("bsdtar " +
                                               (b.enciphered ? "--passphrase " + kPassword + " " : "") +
                                               "-xf " + quoted(b.path) + " -C " + quoted(dest));
                              }});
    if (have("unzip"))
        contenders.push_back({"unzip", [](const Bundle& b, const fs::path& dest) {
                                  return shell("unzip -o -q " +
                                               (b.enciphered ? "-P " + kPassword + " " : "") +
                                               quoted(b.path) + " -d " + quoted(dest) + " 2>/dev/null");
                              }});
    if (have("7z"))
        contenders.push_back({"7z", [](const Bundle& b, const fs::path& dest) {
                                  return shell("7z x -y " + (b.enciphered ? "-p" + kPassword + " " : "") +
                                               quoted(b.path) + " -o" + quoted(dest) + " >/dev/null 2>&1");
                              }});

    // Naming programs keeps only those named, in their order above.
    if (argc > 2) {
        const std::vector<std::string> named(argv + 2, argv + argc);
        std::erase_if(contenders, [&](const Contender& c) {
            return std::find(named.begin(), named.end(), c.name) == named.end();
        });
    }
    std::printf("%d rounds, median seconds; ratio = Snapcrate / bsdtar\n", rounds);
    std::printf("%-26s", "bundle");
    for (const auto& c : contenders)
        std::printf("%11s", c.name.c_str());
    std::printf("%9s\n", "ratio");
    bool allGood = true;
    for (const auto& b : bundles) {
        std::printf("%-26s", b.name.c_str());
        // Rounds interleave the programs, so a busy moment of the machine falls on all of them alike.
        const fs::path dest = ws.root / "out";
        std::vector<std::vector<double>> times(contenders.size());
        std::vector<bool> good(contenders.size(), true);
        // Once a contender fails it is skipped for the rest of this bundle, and its median is
        // printed as FAILED.
        for (int r = 0; r < rounds; ++r) {
            for (std::size_t i = 0; i < contenders.size(); ++i) {
                if (!good[i])
                    continue;
                // The folder is emptied before every run so that one program's output cannot pass
                // for another's.
                fs::remove_all(dest);
                const auto start = std::chrono::steady_clock::now();
                good[i] = contenders[i].run(b, dest);
                times[i].push_back(
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
                // The output is compared with the originals only in the first round, so later
                // rounds time extraction alone.
                if (r == 0)
                    good[i] = good[i] && sameAsOriginals(dest, *b.entries);
            }
        }
        fs::remove_all(dest);
        std::vector<double> medians;
        for (std::size_t i = 0; i < contenders.size(); ++i) {
            // One failure on any bundle makes the exit status 1.
            allGood = allGood && good[i];
            medians.push_back(good[i] ? median(times[i]) : 0);
            if (good[i])
                std::printf("%11.3f", medians.back());
            else
                std::printf("%11s", "FAILED");
        }
        // The ratio needs bsdtar second; if bsdtar is missing or left out by name, no ratio is
        // printed.
        if (contenders.size() > 1 && contenders[1].name == "bsdtar" && medians[0] > 0 && medians[1] > 0)
            std::printf("%9.2f", medians[0] / medians[1]);
        std::printf("\n");
    }
    // The targets are printed for reading only; the exit status depends on failures alone.
    std::printf("targets: at most 0.80 on the Deflate bundles, at most 1.00 on the others\n");
    return allGood ? 0 : 1;
}
