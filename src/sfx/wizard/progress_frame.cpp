/*
 * Paints a framed progress bar from a permille value: a shadow-coloured outline, blue for the part
 * done and white for the rest. setValue clamps the value and repaints only on change.
 */
#include "progress_frame.h"

#include <algorithm>
#include <QPainter>

namespace corvalen::sfx::wizard {

ProgressFrame::ProgressFrame(QWidget* parent) : QWidget(parent) {
    // Every pixel is painted in paintEvent, so Qt may skip clearing the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ProgressFrame::setValue(int permille) {
    permille = std::clamp(permille, 0, 1000);
    if (permille == m_value)
        return;
    m_value = permille;
    update();
}

void ProgressFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Shadow));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));

    const QRect inner = rect().adjusted(1, 1, -1, -1);
    // For example, a 300-wide frame has an inner width of 298, so 500 permille fills
    // 298*500/1000=149 pixels.
    const int done = inner.width() * m_value / 1000;
    painter.fillRect(QRect(inner.left(), inner.top(), done, inner.height()), QColor(0, 0, 255));
    painter.fillRect(QRect(inner.left() + done, inner.top(), inner.width() - done, inner.height()),
                     Qt::white);
}

} // namespace corvalen::sfx::wizard

#include "moc_progress_frame.cpp"
