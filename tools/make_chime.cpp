// Writes the sounds the program plays ("ding" for rejected input, "tada" for an unknown call, and
// the reminder tunes) as 16-bit mono PCM WAV files, so the project ships sounds of its own making.
#include "chime_tunes.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace {

// Samples per second for every sound; note lengths in samples and the WAV header's rates derive
// from it.
constexpr int kRate = 22050;

struct Note {
    double hz;
    double seconds;
};

void appendNote(std::vector<int16_t>& out, const Note& n) {
    // The sample count truncates: 0.35 s gives 7717 samples.
    const auto count = static_cast<int>(n.seconds * kRate);
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // A 5 ms linear rise avoids a click at the start; the decay falls to e^-4, under 2 % of
        // full, by the end of any note.
        const double attack = std::min(1.0, t / 0.005);
        const double decay = std::exp(-4.0 * t / n.seconds);
        // The fundamental plus a second harmonic at 0.35 stays under 1.35 in size, so 9000 times
        // it keeps well inside int16.
        const double v = std::sin(2.0 * std::numbers::pi * n.hz * t) +
                         0.35 * std::sin(2.0 * std::numbers::pi * 2.0 * n.hz * t);
        out.push_back(static_cast<int16_t>(9000.0 * attack * decay * v));
    }
}

// "A4" is 440 Hz; a sharp raises the note a semitone; "-" is silence.
double frequencyOf(const char* pitch) {
    static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G from C
    if (pitch[0] == '-')
        return 0.0;
    // Only a letter A to G, an optional '#' and one octave digit are read; the table is indexed
    // from 'A'.
    int semitone = kSemitones[pitch[0] - 'A'];
    const char* octave = pitch + 1;
    if (*octave == '#') {
        ++semitone;
        ++octave;
    }
    // "F#4" gives 6 - 9 + 0 = -3, about 369.99 Hz; "C5" gives 0 - 9 + 12 = 3, about 523.25 Hz.
    const int fromA4 = semitone - 9 + 12 * (*octave - '4');
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

void appendTune(std::vector<int16_t>& out, const chime::Tune& tune) {
    for (const chime::TuneNote& n : tune.notes) {
        const double seconds = n.beats * tune.secondsPerBeat;
        const double hz = frequencyOf(n.pitch);
        // A rest becomes zero samples of the same length, with no attack or decay.
        if (hz == 0.0)
            out.insert(out.end(), static_cast<std::size_t>(seconds * kRate), int16_t{0});
        else
            appendNote(out, {hz, seconds});
    }
}

// Little-endian, as WAV requires, whatever the machine's byte order.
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
    // The RIFF size counts everything after its own 8 bytes: 36 header bytes plus the data.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    // Format 1 is PCM, then one channel; the byte rate is two bytes per sample, block align 2, 16
    // bits.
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
    // A failed final flush shows up as fclose's failure, which makes the exit code 1.
    return std::fclose(f) == 0;
}

} // namespace

int main(int argc, char** argv) {
    // Any argument count but two leaves name empty, which ends in the usage message and exit code
    // 2.
    const std::string name = argc == 3 ? argv[1] : "";
    std::vector<int16_t> samples;
    if (name == "ding") {
        appendNote(samples, {1318.5, 0.35});
    } else if (name == "tada") {
        appendNote(samples, {523.25, 0.12});
        appendNote(samples, {659.25, 0.12});
        appendNote(samples, {783.99, 0.12});
        appendNote(samples, {1046.5, 0.45});
    } else if (name == "HappyBirthday") {
        appendTune(samples, {chime::kBirthday, 0.42});
    } else if (name == "IDTime") {
        // At 0.06 s a beat a dit lasts 60 ms, the dit of 20 words a minute.
        appendTune(samples, {chime::kIdentification, 0.06});
    } else if (name == "home") {
        appendTune(samples, {chime::kJingleBells, 0.36});
    } else if (name == "merryxmas") {
        appendTune(samples, {chime::kMerryChristmas, 0.55});
    } else {
        std::fprintf(stderr,
                     "usage: make_chime ding|tada|HappyBirthday|IDTime|home|merryxmas <output.wav>\n");
        return 2;
    }
    return writeWav(argv[2], samples) ? 0 : 1;
}
