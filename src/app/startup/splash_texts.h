#pragma once

#include <QDate>
#include <QSize>
#include <QString>

namespace corvalen::app {

inline constexpr int kSayingCount = 10;
// The saying the splash's frame shows, 1 to kSayingCount; "" for any other number.
QString saying(int number);

// The program's title block: its name, who wrote it, when this build was released.
QString programTitleBlock();

// Easter Sunday, the one day the splash greets with the rising "RISEN".
bool isEasterSunday(const QDate& day);

// Point sizes of the splash's texts. On a 1024 x 768 screen the saying and the Easter greeting are
// made smaller so they fit; every other screen keeps the window's own sizes.
struct SplashFontSizes {
    int saying = 20;
    int easter = 55;
};
SplashFontSizes splashFontSizes(QSize screenPx);

// Twips, the classic unit of window positions: 15 to a pixel.
inline constexpr int kTwipsPerPixel = 15;
constexpr int pixelsFromTwips(int twips) {
    return twips / kTwipsPerPixel;
}

} // namespace corvalen::app
