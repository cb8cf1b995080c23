#include "status_line.h"

#include <QPainter>
#include <QTextLayout>
#include <vector>

namespace corvalen::session {

namespace {

constexpr int kLines = 2;

} // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QSize StatusLine::sizeHint() const {
    const QMargins m = contentsMargins();
    return {0, kLines * fontMetrics().lineSpacing() + m.top() + m.bottom()};
}

QSize StatusLine::minimumSizeHint() const {
    return sizeHint();
}

void StatusLine::paintEvent(QPaintEvent*) {
    const QRect area = contentsRect();
    const QFontMetrics metrics(font());
    const int room = std::max(1, area.height() / metrics.lineSpacing());

    // Lay the text out in lines of the label's width; each entry is where a line starts in its
    // paragraph and how long it is.
    struct Piece {
        QString paragraph;
        int start;
        int length;
    };
    std::vector<Piece> pieces;
    QString text = this->text();
    text.remove(QLatin1Char('\r'));
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font());
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(area.width());
            pieces.push_back({paragraph, line.textStart(), line.textLength()});
        }
        layout.endLayout();
    }

    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    const int shown = std::min(room, static_cast<int>(pieces.size()));
    for (int i = 0; i < shown; ++i) {
        const Piece& p = pieces[std::size_t(i)];
        QString line = p.paragraph.mid(p.start, p.length);
        if (i == shown - 1 && shown < static_cast<int>(pieces.size())) // no room for the rest
            line = metrics.elidedText(p.paragraph.mid(p.start), Qt::ElideRight, area.width());
        painter.drawText(area.left(), area.top() + i * metrics.lineSpacing() + metrics.ascent(), line);
    }
}

} // namespace corvalen::session
