// A plain driver for fuzz targets when libFuzzer is not used: it feeds every file of the corpus
// folders given on the command line, then a fixed number of random and mutated inputs made from
// them with a fixed seed, to LLVMFuzzerTestOneInput. Run under AddressSanitizer by the tests.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

// Arguments starting with "--" are options and are skipped. A folder is read recursively and a
// file is read as it is; a path that is neither adds nothing. Each file becomes one corpus input.
std::vector<std::vector<uint8_t>> readCorpus(int argc, char** argv) {
    std::vector<std::vector<uint8_t>> corpus;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0)
            continue;
        std::filesystem::path p(arg);
        std::vector<std::filesystem::path> files;
        if (std::filesystem::is_directory(p)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(p))
                if (e.is_regular_file())
                    files.push_back(e.path());
        } else if (std::filesystem::is_regular_file(p)) {
            files.push_back(p);
        }
        for (const auto& f : files) {
            std::ifstream in(f, std::ios::binary);
            corpus.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
    }
    return corpus;
}

// Only the first --runs= counts. strtol turns non-numeric text into 0, which means no generated
// inputs. Without the option, 2000 inputs are generated.
long runsFrom(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("--runs=", 0) == 0)
            return std::strtol(arg.c_str() + 7, nullptr, 10);
    }
    return 2000;
}

} // namespace

int main(int argc, char** argv) {
    const auto corpus = readCorpus(argc, argv);
    for (const auto& input : corpus)
        LLVMFuzzerTestOneInput(input.data(), input.size());

    // A fixed seed makes the generated inputs the same on every run, so rerunning reproduces a
    // failing input.
    std::mt19937_64 rng(20261212);
    const long runs = runsFrom(argc, argv);
    for (long r = 0; r < runs; ++r) {
        std::vector<uint8_t> input;
        // With a corpus, runs where r % 4 is 1, 2 or 3 mutate a copy of a corpus input, and every
        // fourth run is pure random. Without a corpus, every run is random.
        if (!corpus.empty() && r % 4 != 0) {
            input = corpus[rng() % corpus.size()];
            // Makes 1 to 16 edits. The loop stops once erasing has emptied the input, since a
            // position cannot be drawn from zero bytes.
            const int edits = 1 + static_cast<int>(rng() % 16);
            for (int e = 0; e < edits && !input.empty(); ++e) {
                const size_t at = rng() % input.size();
                switch (rng() % 4) {
                case 0:
                    input[at] = static_cast<uint8_t>(rng());
                    break;
                case 1:
                    input[at] ^= static_cast<uint8_t>(1u << (rng() % 8));
                    break;
                case 2:
                    input.erase(input.begin() + static_cast<std::ptrdiff_t>(at));
                    break;
                default:
                    input.insert(input.begin() + static_cast<std::ptrdiff_t>(at),
                                 static_cast<uint8_t>(rng()));
                    break;
                }
            }
            // One time in eight, the input is cut to a random length from 0 to its full size; the
            // +1 allows keeping all of it.
            if (rng() % 8 == 0)
                input.resize(rng() % (input.size() + 1));
        } else {
            // Random inputs are 0 to 4095 bytes long.
            input.resize(rng() % 4096);
            for (auto& b : input)
                b = static_cast<uint8_t>(rng());
        }
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    // Reaching this line means every call returned.
    std::printf("fuzz driver: %zu corpus inputs, %ld generated inputs, no fault\n", corpus.size(), runs);
    return 0;
}
