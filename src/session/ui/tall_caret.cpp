#include "tall_caret.h"

#include <algorithm>
#include <QEvent>
#include <QLineEdit>
#include <QPainter>

namespace corvalen::session {

TallCaret::TallCaret(QLineEdit* box, int width, int height)
    : QWidget(box), m_box(box), m_width(width), m_height(height) {
    // No name of its own: it marks a place in the box and is no control of the window.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
    box->installEventFilter(this);
    connect(box, &QLineEdit::cursorPositionChanged, this, &TallCaret::follow);
    connect(box, &QLineEdit::textChanged, this, &TallCaret::follow);
}

QRect TallCaret::blockRect() const {
    const QRect line = m_box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Centred on the line, and kept whole inside the box when the box is tall enough for it.
    int top = line.center().y() - m_height / 2;
    if (m_box->height() >= m_height)
        top = std::clamp(top, 0, m_box->height() - m_height);
    return {line.left(), top, m_width, m_height};
}

void TallCaret::follow() {
    setGeometry(blockRect());
    setVisible(m_box->hasFocus() && m_box->isEnabled());
    raise();
}

bool TallCaret::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_box) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Resize:
        case QEvent::FontChange:
        case QEvent::EnabledChange:
            follow();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TallCaret::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), m_box->palette().color(QPalette::Text));
}

} // namespace corvalen::session

#include "moc_tall_caret.cpp"
