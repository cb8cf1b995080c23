// The reminder tunes, written out note by note: the birthday song, a Morse "ID" for station
// identification time, and two carols for Christmas week (all old tunes in the public domain).
#pragma once

#include <span>

namespace chime {

struct TuneNote {
    const char* pitch; // "G4", "F#4", "C5"; "-" for a rest
    double beats;
};

struct Tune {
    std::span<const TuneNote> notes;
    double secondsPerBeat;
};

inline constexpr TuneNote kBirthday[] = {{"G4", 0.75}, {"G4", 0.25}, {"A4", 1},    {"G4", 1},    {"C5", 1},
                                         {"B4", 2},    {"G4", 0.75}, {"G4", 0.25}, {"A4", 1},    {"G4", 1},
                                         {"D5", 1},    {"C5", 2},    {"G4", 0.75}, {"G4", 0.25}, {"G5", 1},
                                         {"E5", 1},    {"C5", 1},    {"B4", 1},    {"A4", 2},    {"F5", 0.75},
                                         {"F5", 0.25}, {"E5", 1},    {"C5", 1},    {"D5", 1},    {"C5", 3}};

// "I" (dit dit) and "D" (dah dit dit) at 20 words a minute.
inline constexpr TuneNote kIdentification[] = {
    {"A5", 1}, {"-", 1}, {"A5", 1}, {"-", 3}, {"A5", 3}, {"-", 1}, {"A5", 1}, {"-", 1}, {"A5", 1}, {"-", 7},
    {"A5", 1}, {"-", 1}, {"A5", 1}, {"-", 3}, {"A5", 3}, {"-", 1}, {"A5", 1}, {"-", 1}, {"A5", 1}};

// Jingle Bells, the chorus twice: about 23 seconds.
inline constexpr TuneNote kJingleBells[] = {
    {"B4", 1},   {"B4", 1},   {"B4", 2},   {"B4", 1},   {"B4", 1},   {"B4", 2},   {"B4", 1},   {"D5", 1},
    {"G4", 1.5}, {"A4", 0.5}, {"B4", 4},   {"C5", 1},   {"C5", 1},   {"C5", 1.5}, {"C5", 0.5}, {"C5", 1},
    {"B4", 1},   {"B4", 1},   {"B4", 0.5}, {"B4", 0.5}, {"B4", 1},   {"A4", 1},   {"A4", 1},   {"B4", 1},
    {"A4", 2},   {"D5", 2},   {"B4", 1},   {"B4", 1},   {"B4", 2},   {"B4", 1},   {"B4", 1},   {"B4", 2},
    {"B4", 1},   {"D5", 1},   {"G4", 1.5}, {"A4", 0.5}, {"B4", 4},   {"C5", 1},   {"C5", 1},   {"C5", 1.5},
    {"C5", 0.5}, {"C5", 1},   {"B4", 1},   {"B4", 1},   {"B4", 0.5}, {"B4", 0.5}, {"D5", 1},   {"D5", 1},
    {"C5", 1},   {"A4", 1},   {"G4", 4}};

// We Wish You a Merry Christmas: about 14 seconds.
inline constexpr TuneNote kMerryChristmas[] = {
    {"D4", 1},   {"G4", 1},   {"G4", 0.5}, {"A4", 0.5}, {"G4", 0.5}, {"F#4", 0.5}, {"E4", 1},  {"E4", 1},
    {"E4", 1},   {"A4", 1},   {"A4", 0.5}, {"B4", 0.5}, {"A4", 0.5}, {"G4", 0.5},  {"F#4", 1}, {"D4", 1},
    {"D4", 1},   {"B4", 1},   {"B4", 0.5}, {"C5", 0.5}, {"B4", 0.5}, {"A4", 0.5},  {"G4", 1},  {"E4", 1},
    {"D4", 0.5}, {"D4", 0.5}, {"E4", 1},   {"A4", 1},   {"F#4", 1},  {"G4", 3}};

} // namespace chime
