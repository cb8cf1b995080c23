#pragma once

#include <QLabel>

namespace corvalen::session {

// The two-line status label. A long text wraps at word boundaries and what does not fit is cut
// with an ellipsis: the label never asks for more width, so no text can widen the window.
// A screen reader is given the text as it is seen: without the blank line it stands under and
// without the carriage returns of its line ends.
class StatusLine : public QLabel {
    Q_OBJECT
public:
    explicit StatusLine(QWidget* parent = nullptr);

    // The text as the line shows it, for whoever reads it rather than sees it.
    QString spokenText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace corvalen::session
