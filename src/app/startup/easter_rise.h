#pragma once

#include <QString>

namespace corvalen::app {

// The Easter greeting on the splash: "HALLELUAH! - HE IS..." is typed out letter by letter, then
// "RISEN" rises from below the window into the line, and after a pause the splash hands over.
// The splash's timers call the step that belongs to the phase; nothing here knows about timers,
// so the whole greeting can be run through directly.
class EasterRise {
public:
    enum class Phase { Typing, Rising, Holding, Done };

    // The greeting typed out; the blanks that follow it keep the right-aligned text clear of the
    // place where "RISEN" stops.
    static QString greeting();
    static constexpr int kTypedLength = 38;
    static constexpr int kRisenStartTopTwips = 8500;
    static constexpr int kRisenStopTopTwips = 3720;
    static constexpr int kRiseStepTwips = 10;

    Phase phase() const { return m_phase; }
    int typedCount() const { return m_typed; }
    // The greeting's first typedCount() characters.
    QString caption() const;
    // The top of "RISEN" in twips.
    int risenTopTwips() const { return m_risenTop; }

    // One letter more (while Typing); Rising begins when kTypedLength letters are shown.
    void typeNextLetter();
    // One step up (while Rising); Holding begins once the top reaches the stop or passes it, so a
    // step that does not divide the distance cannot leave the word rising for ever.
    void riseOneStep();
    // The pause is over (while Holding): the labels go and the hand-over comes next.
    void endPause();

private:
    Phase m_phase = Phase::Typing;
    int m_typed = 0;
    int m_risenTop = kRisenStartTopTwips;
};

} // namespace corvalen::app
