#pragma once

#include "platform/result.h"
#include "platform/settings_store.h"

#include <QDate>
#include <QString>

namespace corvalen::reminders {

inline constexpr auto kHomeSong = "home.wav";
inline constexpr auto kMerryChristmasSong = "merryxmas.wav";

// What the Christmas window does on this start: which song plays and how long the window stays
// open (each song has its own length), or nothing outside Christmas week.
struct ChristmasPlan {
    bool due = false;
    QString song;
    int openMs = 0;
    QString nextSong; // the song number to store for the next start; "" when nothing is stored
};

// 19 to 25 December. On the first run "home.wav" always plays; from then on the two songs take
// turns from one start to the next. `firstTime` is the first-run marker as stored ("False" in any
// letter case once a run has ended in order); `storedSong` is "2" or anything else, read as "1".
ChristmasPlan planChristmas(const QDate& today, const QString& firstTime, const QString& storedSong);

// Reads the markers, stores the next song and gives the plan.
struct ChristmasStart {
    ChristmasPlan plan;
    platform::Result stored =
        platform::Result::success(); // a failed store only means the same song plays next time
};
ChristmasStart startChristmas(platform::SettingsStore& store, const QDate& today);

} // namespace corvalen::reminders
