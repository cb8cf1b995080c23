/*
 * Turns once-a-second ticks into the start and end of each identification reminder. slotAt maps
 * the time of day to a slot. tick marks each slot as done once per calendar day, so no slot starts
 * twice.
 */
#include "identification.h"

namespace corvalen::reminders {

namespace {

// The slot whose first fifteen seconds hold `t`; -1 when none.
int slotAt(const QTime& t) {
    // Whole seconds since midnight: 06:09:07 is second 22147, and slot 0 spans 22140 to 22154.
    const int second = t.msecsSinceStartOfDay() / 1000;
    for (std::size_t i = 0; i < kIdentificationMinutes.size(); ++i) {
        const int start = kIdentificationMinutes[i] * 60;
        if (second >= start && second < start + kIdentificationSeconds)
            return static_cast<int>(i);
    }
    return -1;
}

} // namespace

IdentificationSchedule::Step IdentificationSchedule::tick(const QDateTime& now, bool reminding) {
    if (now.date() != m_day) {
        m_day = now.date();
        m_done.fill(false);
    }
    const int slot = slotAt(now.time());
    // Outside every slot, End is returned only while a reminder is showing, so it ends once.
    if (slot < 0)
        return reminding ? Step::End : Step::Nothing;
    auto& done = m_done[static_cast<std::size_t>(slot)];
    if (done)
        return Step::Nothing;
    done = true;
    return Step::Start;
}

} // namespace corvalen::reminders
