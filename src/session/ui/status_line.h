#pragma once

#include <QLabel>

namespace corvalen::session {

// The two-line status label. A long text wraps at word boundaries and what does not fit is cut
// with an ellipsis: the label never asks for more width, so no text can widen the window.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvalen::session
