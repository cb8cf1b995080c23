#pragma once

#include <QImage>

namespace corvalen::app {

// The splash's two pictures, drawn by the program so nothing has to be installed for them.

// A lattice radio tower sending out its signal (WinLogo).
QImage radioTowerPicture(int side);

// A globe with its meridians and a ring of radio waves around it (QtxLogo).
QImage globePicture(int side);

} // namespace corvalen::app
