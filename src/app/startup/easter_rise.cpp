/*
 * Steps the Easter greeting through its phases. Each step does nothing outside its own phase, so a
 * stray timer tick cannot skip ahead.
 */
#include "easter_rise.h"

namespace corvalen::app {

QString EasterRise::greeting() {
    return QStringLiteral("HALLELUAH! - HE IS...") + QString(33, QLatin1Char(' '));
}

QString EasterRise::caption() const {
    return greeting().left(m_typed);
}

void EasterRise::typeNextLetter() {
    if (m_phase != Phase::Typing)
        return;
    ++m_typed;
    if (caption().size() >= kTypedLength)
        m_phase = Phase::Rising;
}

void EasterRise::riseOneStep() {
    if (m_phase != Phase::Rising)
        return;
    // From 8500 to 3720 at 10 twips a step, RISEN reaches the stop after 478 steps.
    m_risenTop -= kRiseStepTwips;
    if (m_risenTop <= kRisenStopTopTwips)
        m_phase = Phase::Holding;
}

void EasterRise::endPause() {
    if (m_phase == Phase::Holding)
        m_phase = Phase::Done;
}

} // namespace corvalen::app
