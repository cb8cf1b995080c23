/*
 * Decides the Christmas window's song for this start and keeps the two songs taking turns.
 * planChristmas works from the date and the two stored markers. startChristmas reads those markers
 * and stores the number of the next song.
 */
#include "christmas.h"

#include "settings/catalogue.h"

namespace corvalen::reminders {

namespace {

// Each song's window time in milliseconds, so the home song keeps the window open 24.5 seconds.
constexpr int kHomeSongMs = 24500;
constexpr int kMerryChristmasSongMs = 15500;

} // namespace

ChristmasPlan planChristmas(const QDate& today, const QString& firstTime, const QString& storedSong) {
    ChristmasPlan plan;
    // The window is 19 to 25 December inclusive; any other day gives a plan with due false and no
    // song.
    if (today.month() != 12 || today.day() < 19 || today.day() > 25)
        return plan;
    plan.due = true;
    // Any marker other than "False" in some letter case counts as a first run, and that includes
    // an empty one.
    const bool firstRun = firstTime.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
    if (!firstRun && storedSong.trimmed() == QLatin1String("2")) {
        plan.song = QLatin1String(kMerryChristmasSong);
        plan.openMs = kMerryChristmasSongMs;
        plan.nextSong = QStringLiteral("1");
        return plan;
    }
    plan.song = QLatin1String(kHomeSong);
    plan.openMs = kHomeSongMs;
    // Trace: a first run plays home.wav and stores nothing. The next start, with no "2" stored,
    // plays home.wav and stores 2. The start after that plays merryxmas.wav and stores 1.
    if (!firstRun)
        plan.nextSong = QStringLiteral("2");
    return plan;
}

ChristmasStart startChristmas(platform::SettingsStore& store, const QDate& today) {
    ChristmasStart start;
    start.plan = planChristmas(today, settings::storedText(store, settings::kFirstTime),
                               settings::storedText(store, settings::kChristmasSong));
    // Nothing is written on a first run or outside the window, because nextSong is then empty.
    if (!start.plan.nextSong.isEmpty())
        start.stored = settings::write(store, settings::kChristmasSong, start.plan.nextSong.toInt());
    return start;
}

} // namespace corvalen::reminders
