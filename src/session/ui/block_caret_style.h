#pragma once

#include <QProxyStyle>

namespace corvalen::session {

// Entry boxes show a block caret 5 pixels wide, easy to find on a busy screen. One style object
// may serve several boxes; give it a parent that outlives them.
class BlockCaretStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_TextCursorWidth)
            return kCaretWidthPx;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    static constexpr int kCaretWidthPx = 5;
};

} // namespace corvalen::session
