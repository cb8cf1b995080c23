#pragma once

class QWidget;

namespace corvalen::app {

// Qt's item views repaint their whole viewport whenever their window is activated or deactivated,
// for a selection that may be drawn differently in the two states. Where a list's palette draws
// both alike, that repaint changes nothing: right after the main window first shows (it is
// activated after its first paint) it was a second paint of every list and of the window beneath
// them, and it came again at every switch between windows. This leaves it out for the lists inside
// `window` now; a list whose palette tells the states apart still repaints.
void skipAlikeActivationRepaints(QWidget& window);

// Shows `window` in one paint. show() asks each child for a repaint through a posted event; on X
// those came after the window's first expose had painted it whole, and painted it whole again.
// Handed over at once, before the expose, they are part of the first paint.
void showInOnePaint(QWidget& window);

} // namespace corvalen::app
