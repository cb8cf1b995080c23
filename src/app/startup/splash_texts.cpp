/*
 * Supplies the splash screen's texts: the numbered sayings, the title block, the Easter test and
 * the font sizes for the screen.
 */
#include "splash_texts.h"

#include "reminders/date_rules.h"

#include <array>

namespace corvalen::app {

namespace {

// Spelled as the net has always shown them.
constexpr std::array<const char*, kSayingCount> kSayings = {
    "God is like General Electric - He lights your path!",
    "God is like Bayer asprin - He works wonders!",
    "God is like Hallmark cards - He cares enough to send the very best!",
    "God is like Allstate - You're in good hands!",
    "God is like Tide detergent - He gets out the stains others leave behind!",
    "God is like Alka-Seltzer - Oh, what a relief He is!",
    "God is like Scotch tape - You can't see him, but you know He is there!",
    "God is like Duracell batteries - Nothing outlasts Him!",
    "God is like American Express - Never leave home without Him!",
    "God is like Delta Airlines - He is ready when you are!",
};

} // namespace

QString saying(int number) {
    // Sayings are numbered from 1, so number n reads entry n - 1. Zero, negatives and numbers past
    // kSayingCount give "".
    if (number < 1 || number > kSayingCount)
        return {};
    return QString::fromUtf8(kSayings[static_cast<std::size_t>(number - 1)]);
}

QString programTitleBlock() {
    return QStringLiteral("THE CORVALEN NET CONTROL PROGRAM\r\n"
                          "WRITTEN FOR THE NET BY BRENLOW SOFTWARE\r\n"
                          "RELEASED DECEMBER 2026");
}

bool isEasterSunday(const QDate& day) {
    // An invalid date is never Easter; a valid one must equal that year's Easter Sunday exactly.
    return day.isValid() && day == reminders::easterSunday(day.year());
}

SplashFontSizes splashFontSizes(QSize screenPx) {
    // Only an exact 1024 x 768 match shrinks the texts, to 18 and 48 points. Every other size,
    // larger or smaller, keeps 20 and 55.
    if (screenPx == QSize(1024, 768))
        return {18, 48};
    return {};
}

} // namespace corvalen::app
