#pragma once

#include "platform/folders.h"
#include "platform/result.h"

#include <array>

namespace corvalen::reminders {

inline constexpr auto kBirthdayTune = "HappyBirthday.wav";
inline constexpr auto kIdentificationSound = "IDTime.wav";

// The reminder sounds the program makes at build time and plays from the per-user data folder.
inline constexpr std::array<const char*, 4> kReminderSounds = {kBirthdayTune, kIdentificationSound,
                                                               "home.wav", "merryxmas.wav"};

// Puts the program's own copy of each reminder sound into the data folder where none is there
// yet; a sound the user placed there is kept. Returns the first failure and goes on after it.
platform::Result installReminderSounds(const platform::Folders& folders);

} // namespace corvalen::reminders
