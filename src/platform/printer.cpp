#include "platform/printer.h"

namespace corvalen::platform {

QPageLayout defaultPageLayout() {
    // About what a printer cannot reach anyway, on the net's paper.
    constexpr qreal kMarginInches = 0.25;
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                       QMarginsF(kMarginInches, kMarginInches, kMarginInches, kMarginInches),
                       QPageLayout::Inch);
}

} // namespace corvalen::platform
