#include "font_dialog_start.h"

#include <cstdlib>
#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

namespace corvalen::platform {

namespace {

// The family's style nearest the font's slant, then its weight, for a style name the font system
// did not give.
QString nearestStyle(const QString& family, const QFont& font) {
    QString best;
    int bestDistance = 0;
    for (const QString& style : QFontDatabase::styles(family)) {
        const int distance = (QFontDatabase::italic(family, style) != font.italic() ? 10'000 : 0) +
                             std::abs(QFontDatabase::weight(family, style) - font.weight());
        if (best.isEmpty() || distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

} // namespace

QFont fontDialogStart(const QFont& font) {
    const QFontInfo drawn(font);
    QFont start = font;
    start.setFamily(drawn.family());
    const QStringList styles = QFontDatabase::styles(drawn.family());
    start.setStyleName(styles.contains(drawn.styleName()) ? drawn.styleName()
                                                          : nearestStyle(drawn.family(), font));
    return start;
}

} // namespace corvalen::platform
