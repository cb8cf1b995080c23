// DES deciphering (ECB, the mode of archives enciphered as a whole) side by side with OpenSSL:
//   16 MB in memory, in 64 KiB pieces and as one buffer, ours against libcrypto's EVP des-ecb (when
//   the library was found);
//   a 32 MB file, ours through the engine's file reading against "openssl enc -d -des-ecb".
// Every round times both, one after the other, in alternating order, so that the load of the
// machine falls on both alike. The medians of the rounds and their ratio are printed at the end.
// Run by hand: ./build/bin/des_bench
#include "bench_folders.h"
#include "sfx/engine/des.h"
#include "sfx/engine/file_io.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <vector>

#ifdef CORVALEN_BENCH_LIBCRYPTO
#include <openssl/evp.h>
#include <openssl/provider.h>
#endif

namespace fs = std::filesystem;
using namespace corvalen::sfx;

namespace {

constexpr std::array<std::uint8_t, 8> kKey = {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
const char* const kKeyHex = "0123456789ABCDEF";

bench::Workspace& workspace() {
    static bench::Workspace w{"des-bench"};
    return w;
}

std::map<std::string, std::vector<double>> roundSeconds;

double median(std::vector<double> v) {
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

template <typename Run> double seconds(Run run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return elapsed.count();
}

std::vector<std::uint8_t> randomBytes(std::size_t size) {
    std::mt19937_64 random(1);
    std::vector<std::uint8_t> bytes(size);
    for (std::size_t at = 0; at < size; at += 8) {
        const std::uint64_t v = random();
        std::memcpy(&bytes[at], &v, std::min<std::size_t>(8, size - at));
    }
    return bytes;
}

// Runs `ours` and `theirs` once each per round, in alternating order, and keeps both times.
template <typename Ours, typename Theirs>
void paired(benchmark::State& state, const std::string& name, std::size_t bytes, Ours ours, Theirs theirs) {
    bool oursFirst = true;
    for (auto _ : state) {
        double a = 0;
        double b = 0;
        if (oursFirst) {
            a = seconds(ours);
            b = seconds(theirs);
        } else {
            b = seconds(theirs);
            a = seconds(ours);
        }
        oursFirst = !oursFirst;
        roundSeconds[name + "/ours"].push_back(a);
        roundSeconds[name + "/openssl"].push_back(b);
        state.SetIterationTime(a);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["openssl_MBps"] =
        static_cast<double>(bytes) / 1e6 / median(roundSeconds[name + "/openssl"]);
}

#ifdef CORVALEN_BENCH_LIBCRYPTO
// DES-ECB deciphering through libcrypto, without padding, set up once per round as ours is.
class OpensslDes {
public:
    OpensslDes() {
        m_cipher = EVP_CIPHER_fetch(nullptr, "DES-ECB", nullptr);
        m_ctx = EVP_CIPHER_CTX_new();
        m_ok = m_ctx != nullptr && m_cipher != nullptr &&
               EVP_DecryptInit_ex2(m_ctx, m_cipher, kKey.data(), nullptr, nullptr) == 1 &&
               EVP_CIPHER_CTX_set_padding(m_ctx, 0) == 1;
    }
    ~OpensslDes() {
        EVP_CIPHER_CTX_free(m_ctx);
        EVP_CIPHER_free(m_cipher);
    }
    OpensslDes(const OpensslDes&) = delete;
    OpensslDes& operator=(const OpensslDes&) = delete;

    bool decipher(const std::uint8_t* in, std::uint8_t* out, std::size_t size) {
        int n = 0;
        m_ok = m_ok && EVP_DecryptUpdate(m_ctx, out, &n, in, static_cast<int>(size)) == 1 &&
               static_cast<std::size_t>(n) == size;
        return m_ok;
    }

private:
    EVP_CIPHER* m_cipher = nullptr;
    EVP_CIPHER_CTX* m_ctx = nullptr;
    bool m_ok = false;
};

constexpr std::size_t kBufferTotal = 16u << 20;

// 16 MB per round, as one buffer or as 64 KiB pieces (the size the engine deciphers a file in, which
// stays in the cache).
void BM_DesDecipherBuffer(benchmark::State& state) {
    if (OSSL_PROVIDER_load(nullptr, "legacy") == nullptr ||
        OSSL_PROVIDER_load(nullptr, "default") == nullptr) {
        state.SkipWithError("libcrypto has no legacy provider with DES");
        return;
    }
    const auto piece = static_cast<std::size_t>(state.range(0)) << 10;
    const std::vector<std::uint8_t> cipher = randomBytes(piece);
    std::vector<std::uint8_t> ours = cipher;
    std::vector<std::uint8_t> theirs(piece);
    Des(kKey).decipher(ours);
    if (!OpensslDes().decipher(cipher.data(), theirs.data(), piece) || ours != theirs) {
        state.SkipWithError("the two results differ");
        return;
    }
    // Ours works in place (as the archive copy is deciphered), libcrypto from one buffer into another.
    paired(
        state, "buffer " + std::to_string(state.range(0)) + " KiB", kBufferTotal,
        [&] {
            const Des des(kKey);
            for (std::size_t done = 0; done < kBufferTotal; done += piece)
                des.decipher(ours);
            benchmark::DoNotOptimize(ours.data());
        },
        [&] {
            OpensslDes des;
            for (std::size_t done = 0; done < kBufferTotal; done += piece)
                if (!des.decipher(cipher.data(), theirs.data(), piece))
                    state.SkipWithError("libcrypto failed to decipher");
            benchmark::DoNotOptimize(theirs.data());
        });
}
BENCHMARK(BM_DesDecipherBuffer)
    ->Arg(64)
    ->Arg(16 << 10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(9);
#endif

constexpr std::size_t kFileSize = 32u << 20;

void BM_DesDecipherFile(benchmark::State& state) {
    const fs::path in = workspace().root / "cipher.bin";
    {
        const std::vector<std::uint8_t> bytes = randomBytes(kFileSize);
        std::ofstream(in, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    const fs::path ours = workspace().root / "plain-ours.bin";
    const fs::path theirs = workspace().root / "plain-openssl.bin";
    const std::string command =
        std::string("openssl enc -d -des-ecb -provider legacy -provider default -nopad -K ") + kKeyHex +
        " -in '" + in.string() + "' -out '" + theirs.string() + "'";
    paired(
        state, "file", kFileSize,
        [&] {
            const Des des(kKey);
            BinaryFile src = BinaryFile::open(in, BinaryFile::Mode::Read);
            BinaryFile dst = BinaryFile::open(ours, BinaryFile::Mode::Write);
            std::vector<std::uint8_t> chunk(64 * 1024);
            for (std::size_t got; (got = src.read(chunk)) > 0;) {
                des.decipher(std::span(chunk).first(got));
                dst.write(std::span(chunk).first(got));
            }
            dst.close();
        },
        [&] {
            if (std::system(command.c_str()) != 0)
                state.SkipWithError("openssl failed (no legacy provider?)");
        });
}
BENCHMARK(BM_DesDecipherFile)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(7);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::map<std::string, std::pair<double, double>> medians;
    for (const auto& [key, times] : roundSeconds) {
        const auto slash = key.rfind('/');
        auto& m = medians[key.substr(0, slash)];
        (key.substr(slash + 1) == "ours" ? m.first : m.second) = median(times);
    }
    for (const auto& [name, m] : medians) {
        const auto [ours, theirs] = m;
        if (ours > 0 && theirs > 0)
            std::printf(
                "DES decipher speed (%s), ours / openssl: %.2f (medians %.1f ms / %.1f ms; target: at "
                "least 1.0)\n",
                name.c_str(), theirs / ours, ours * 1e3, theirs * 1e3);
    }
    return 0;
}
