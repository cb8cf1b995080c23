/*
 * Draws one loaded picture scaled to fit the widget with its proportions kept and centred; a click
 * hides the box while it keeps its place in the layout.
 */
#include "picture_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace corvalen::session {

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    policy.setRetainSizeWhenHidden(true); // the box keeps its place while no picture is shown
    setSizePolicy(policy);
}

bool PictureBox::load(const QString& path) {
    QPixmap picture;
    // A failed load returns before m_picture is touched, so the last picture stays.
    if (!picture.load(path))
        return false;
    m_picture = picture;
    update();
    return true;
}

QRect PictureBox::pictureRect() const {
    if (m_picture.isNull())
        return {};
    // A 400x200 picture in a 300x300 box becomes 300x150, centred with 75 px above and below.
    const QSize size = m_picture.size().scaled(contentsRect().size(), Qt::KeepAspectRatio);
    QRect r(QPoint(0, 0), size);
    r.moveCenter(contentsRect().center());
    return r;
}

void PictureBox::paintEvent(QPaintEvent*) {
    if (m_picture.isNull())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(pictureRect(), m_picture);
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    // The click is accepted so it stops here and does not reach the parent.
    event->accept();
    hide();
}

} // namespace corvalen::session

#include "moc_picture_box.cpp"
