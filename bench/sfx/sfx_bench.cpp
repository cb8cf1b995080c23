// Self-extractor throughput, side by side with the tools that do the same job: extraction of a
// bundle with about 64 MB of Deflate data against Info-ZIP "unzip -o -q". DES has its own
// benchmark, des_bench.
// Run by hand: ./build/bin/sfx_bench. The ratios are printed at the end.
#include "bench_folders.h"
#include "sfx/engine/extractor.h"
#include "sfx/engine/file_io.h"
#include "sfx/pack/bundle_writer.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>

namespace fs = std::filesystem;
using namespace corvalen::sfx;

namespace {

// Built on first call and shared by every benchmark. The bundle and both output folders live under
// its root.
bench::Workspace& workspace() {
    static bench::Workspace w;
    return w;
}

// Holds the best seconds per iteration for each timing name. main reads it once all benchmarks
// have run, to print the ratio.
std::map<std::string, double> secondsPerRun;

// A stored 0 means no time yet, so the first timing is always kept, and later ones replace it only
// when faster. For example, timings of 0.9, 0.7 and 0.8 leave 0.7.
void record(const std::string& name, double seconds) {
    auto& best = secondsPerRun[name];
    if (best == 0 || seconds < best)
        best = seconds;
}

// Text-like data: Deflate roughly halves it.
pack::Bytes textLike(std::size_t size, unsigned seed) {
    // Seeded with the entry index, so each entry's bytes are the same from run to run while the
    // entries differ from one another.
    std::mt19937 random(seed);
    static const char* words[] = {"CQ ",  "net ",   "W1AW ", "check-in ", "73 ",    "traffic ",
                                  "QSL ", "roger ", "K2XY ", "station ",  "relay ", "\n"};
    pack::Bytes data;
    data.reserve(size);
    while (data.size() < size) {
        // About one time in three, a letter-digit pair goes before the word.
        if (random() % 3 == 0) {
            data.push_back(static_cast<std::uint8_t>('A' + random() % 26));
            data.push_back(static_cast<std::uint8_t>('0' + random() % 10));
        }
        const char* w = words[random() % 12];
        // The size check inside the copy can stop a word partway, so the result is exactly size
        // bytes long.
        while (*w != '\0' && data.size() < size)
            data.push_back(static_cast<std::uint8_t>(*w++));
    }
    return data;
}

const fs::path& deflateBundle() {
    // The static initializer builds the bundle once per process. Both benchmarks reuse the file,
    // so writing it is never inside a timed iteration.
    static const fs::path path = [] {
        std::vector<pack::PackEntry> entries;
        constexpr unsigned kEntries = 14; // about 64 MB once deflated
        for (unsigned i = 0; i < kEntries; ++i) {
            pack::PackEntry e;
            e.name = "pictures/part" + std::to_string(i) + ".bin";
            // 14u << 20 is 14 MiB per entry. Fourteen entries give 14 × 14,680,064 = 205,520,896
            // bytes unpacked, printed as 205.5 MB.
            e.data = textLike(14u << 20, i);
            entries.push_back(std::move(e));
        }
        pack::PackOptions options;
        options.level = 1;
        pack::Bytes stub(4096, 's');
        const fs::path out = workspace().root / "bundle.exe";
        pack::writeBundle(out, stub, entries, options);
        std::printf("bundle: %.1f MB of Deflate data, %u entries unpacking to %.1f MB\n",
                    static_cast<double>(fs::file_size(out)) / 1e6, kEntries,
                    kEntries * static_cast<double>(14u << 20) / 1e6);
        return out;
    }();
    return path;
}

template <typename Run> void timed(benchmark::State& state, const std::string& name, Run run) {
    for (auto _ : state) {
        // Only run() is measured, with steady_clock. The same number goes to the library, which
        // uses it under UseManualTime, and to record.
        const auto start = std::chrono::steady_clock::now();
        run();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(elapsed.count());
        record(name, elapsed.count());
    }
}

void BM_SnapcrateExtract(benchmark::State& state) {
    const fs::path& bundle = deflateBundle();
    const fs::path dest = workspace().root / "out-snapcrate";
    // The prompts and extractor are built inside the timed lambda, so their set-up counts toward
    // each iteration's time.
    timed(state, "extract-snapcrate", [&] {
        bench::QuietPrompts prompts;
        Extractor extractor(prompts, {workspace().root, workspace().root});
        if (extractor.open(bundle) != OpenResult::Opened ||
            extractor.extractAll(dest) != ExtractResult::Completed)
            state.SkipWithError("extraction failed");
    });
    // Throughput counts the bundle's size on disk per iteration, not the unpacked size. Both
    // benchmarks use the same measure, so their figures compare.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(bundle)));
    // The output is removed only after all iterations, so each iteration after the first extracts
    // over the files the previous one left.
    fs::remove_all(dest);
}

void BM_UnzipExtract(benchmark::State& state) {
    const fs::path& bundle = deflateBundle();
    const fs::path dest = workspace().root / "out-unzip";
    // The paths are single-quoted for the shell. -o overwrites the previous iteration's files
    // without asking, and -q with 2>/dev/null keeps the console quiet. Any non-zero exit status
    // marks the run as failed.
    const std::string command =
        "unzip -o -q '" + bundle.string() + "' -d '" + dest.string() + "' 2>/dev/null";
    timed(state, "extract-unzip", [&] {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("unzip failed");
    });
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fs::file_size(bundle)));
    fs::remove_all(dest);
}

// Three iterations each, timed by SetIterationTime rather than by the library's own clock.
BENCHMARK(BM_SnapcrateExtract)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_UnzipExtract)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // operator[] inserts 0 for a name that was never recorded, for example a benchmark filtered
    // out on the command line. The ratio is then 0.0 instead of a division by zero.
    const auto ratio = [](const char* ours, const char* theirs) {
        const double a = secondsPerRun[ours];
        const double b = secondsPerRun[theirs];
        return (a > 0 && b > 0) ? a / b : 0.0;
    };
    std::printf("extraction time, Snapcrate / unzip: %.2f (target: at most 1.0)\n",
                ratio("extract-snapcrate", "extract-unzip"));
    return 0;
}
