#pragma once

#include <algorithm>
#include <cmath>
#include <QEvent>
#include <QFontMetricsF>
#include <QLabel>

namespace corvalen::history::ui {

// A caption of a few letters, drawn whole: "To" was drawn as "Tc", its "o" kerned under the "T" by
// a fraction of a pixel (its right stroke faint) and the "T" cut by the label's edge. Unkerned, the
// letters keep their font's spacing; the margins give room to ink that reaches past the letters'
// advance (the bar of a "T" begins left of it).
class Caption final : public QLabel {
public:
    Caption(const QString& text, QWidget* buddy, QWidget* parent) : QLabel(text, parent) {
        setBuddy(buddy);
        QFont unkerned = font();
        unkerned.setKerning(false);
        setFont(unkerned);
        fitInk();
    }

protected:
    void changeEvent(QEvent* event) override {
        if (event->type() == QEvent::FontChange)
            fitInk();
        QLabel::changeEvent(event);
    }

private:
    void fitInk() {
        const QFontMetricsF metrics(font());
        const QString shown = QString(text()).remove(QLatin1Char('&'));
        const QRectF ink = metrics.boundingRect(shown);
        const auto pixels = [](qreal overhang) {
            return static_cast<int>(std::ceil(std::max<qreal>(0, overhang)));
        };
        setContentsMargins(pixels(-ink.left()), 0, pixels(ink.right() - metrics.horizontalAdvance(shown)), 0);
    }
};

} // namespace corvalen::history::ui
