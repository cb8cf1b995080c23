// Writes the small alert sounds the program plays ("ding" for rejected input, "tada" for an
// unknown call) as 16-bit mono PCM WAV files, so the project ships sounds of its own making.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;

struct Note {
    double hz;
    double seconds;
};

void appendNote(std::vector<int16_t>& out, const Note& n) {
    const auto count = static_cast<int>(n.seconds * kRate);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double attack = std::min(1.0, t / 0.005);
        const double decay = std::exp(-4.0 * t / n.seconds);
        const double v = std::sin(2.0 * std::numbers::pi * n.hz * t) +
                         0.35 * std::sin(2.0 * std::numbers::pi * 2.0 * n.hz * t);
        out.push_back(static_cast<int16_t>(9000.0 * attack * decay * v));
    }
}

void put32(std::FILE* f, uint32_t v) {
    const unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                                static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    std::fwrite(b, 1, 4, f);
}

void put16(std::FILE* f, uint16_t v) {
    const unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
    std::fwrite(b, 1, 2, f);
}

bool writeWav(const std::string& path, const std::vector<int16_t>& samples) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const auto dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::fwrite("RIFF", 1, 4, f);
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);
    put16(f, 1);
    put32(f, kRate);
    put32(f, kRate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    for (int16_t s : samples)
        put16(f, static_cast<uint16_t>(s));
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "ding") != 0 && std::strcmp(argv[1], "tada") != 0)) {
        std::fprintf(stderr, "usage: make_chime ding|tada <output.wav>\n");
        return 2;
    }
    std::vector<int16_t> samples;
    if (std::strcmp(argv[1], "ding") == 0) {
        appendNote(samples, {1318.5, 0.35});
    } else {
        appendNote(samples, {523.25, 0.12});
        appendNote(samples, {659.25, 0.12});
        appendNote(samples, {783.99, 0.12});
        appendNote(samples, {1046.5, 0.45});
    }
    return writeWav(argv[2], samples) ? 0 : 1;
}
