/*
 * Shows a window, then at once delivers the repaint requests its show() posted.
 */
#include "one_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

namespace corvalen::app {

void showInOnePaint(QWidget& window) {
    window.show();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
}

} // namespace corvalen::app
