#pragma once

#include <array>
#include <QDateTime>
#include <QTime>

namespace corvalen::reminders {

// The net control identifies the station at six times of the morning net; each reminder lasts
// fifteen seconds.
inline constexpr std::array<int, 6> kIdentificationMinutes = {6 * 60 + 9, 6 * 60 + 19, 6 * 60 + 29,
                                                              7 * 60 + 9, 7 * 60 + 19, 7 * 60 + 29};
inline constexpr int kIdentificationSeconds = 15;

// Decides, once a second, when a reminder starts and ends. A reminder starts at any tick inside
// the first fifteen seconds of a slot that has not had one today, so a late or skipped tick does
// not lose it; it ends at the first tick outside that slot's fifteen seconds.
class IdentificationSchedule {
public:
    enum class Step { Nothing, Start, End };

    Step tick(const QDateTime& now, bool reminding);

private:
    QDate m_day;
    std::array<bool, kIdentificationMinutes.size()> m_done{};
};

} // namespace corvalen::reminders
