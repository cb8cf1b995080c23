#pragma once

#include <QImage>

namespace corvalen::reminders {

// Pictures the program draws for itself, so every window has its picture with nothing installed.

// One of the three frames of the Christmas animation (0, 1, 2): a tree whose lights take turns
// and snow that falls a little further in each frame.
QImage christmasFrame(int frame);

// The About window's picture: a mast sending out the net's signal.
QImage aboutPicture();

// A memorial picture for a member whose portrait is not on this computer: a candle.
QImage candlePicture();

} // namespace corvalen::reminders
