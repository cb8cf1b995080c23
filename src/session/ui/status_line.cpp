#include "status_line.h"

#include <QAccessibleWidget>
#include <QPainter>
#include <QTextLayout>
#include <vector>

namespace corvalen::session {

namespace {

constexpr int kLines = 2;
constexpr int kSmallestPointSize = 9;

// One laid-out line: where it starts in its paragraph and how long it is.
struct Piece {
    QString paragraph;
    int start;
    int length;
};

// The text in lines of the given width. Texts stand on the second line (they start with a line
// break); one too long for it may use the empty first line too.
std::vector<Piece> layOut(const QString& text, const QFont& font, int width, int room) {
    std::vector<Piece> pieces;
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    for (const QString& paragraph : plain.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width);
            pieces.push_back({paragraph, line.textStart(), line.textLength()});
        }
        layout.endLayout();
    }
    while (static_cast<int>(pieces.size()) > room && !pieces.empty() && pieces.front().length == 0)
        pieces.erase(pieces.begin());
    return pieces;
}

// The status line as a screen reader sees it: static text named by its spoken text. The label's
// own change of text already tells the reader that the name changed.
class SpokenStatusLine : public QAccessibleWidget {
public:
    explicit SpokenStatusLine(StatusLine* line) : QAccessibleWidget(line, QAccessible::StaticText) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return static_cast<const StatusLine*>(widget())->spokenText();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* spokenStatusLine(const QString&, QObject* object) {
    auto* line = qobject_cast<StatusLine*>(object);
    return line ? new SpokenStatusLine(line) : nullptr;
}

} // namespace

StatusLine::StatusLine(QWidget* parent) : QLabel(parent) {
    [[maybe_unused]] static const bool spoken = [] {
        QAccessible::installFactory(spokenStatusLine);
        return true;
    }();
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

QString StatusLine::spokenText() const {
    QString spoken = text();
    spoken.remove(QLatin1Char('\r'));
    while (spoken.startsWith(QLatin1Char('\n')))
        spoken.remove(0, 1);
    while (spoken.endsWith(QLatin1Char('\n')))
        spoken.chop(1);
    return spoken;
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
    // A text too long for its two lines at the label's size is drawn smaller, down to a size
    // still easy to read; whatever still does not fit ends in an ellipsis.
    QFont drawn = font();
    std::vector<Piece> pieces;
    int room = 1;
    for (int size = font().pointSize(); size >= std::min(kSmallestPointSize, font().pointSize()); --size) {
        drawn.setPointSize(size);
        room = std::max(1, area.height() / QFontMetrics(drawn).lineSpacing());
        pieces = layOut(text(), drawn, area.width(), room);
        if (static_cast<int>(pieces.size()) <= room)
            break;
    }

    const QFontMetrics metrics(drawn);
    QPainter painter(this);
    painter.setFont(drawn);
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

#include "moc_status_line.cpp"
