#pragma once

class QWidget;

namespace corvalen::app {

// Shows `window` in one paint. show() asks each child for a repaint through a posted event; on X
// those came after the window's first expose had painted it whole, and painted it whole again.
// Handed over at once, before the expose, they are part of the first paint.
void showInOnePaint(QWidget& window);

} // namespace corvalen::app
