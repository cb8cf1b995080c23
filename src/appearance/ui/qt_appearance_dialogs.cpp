#include "qt_appearance_dialogs.h"

#include <QColorDialog>
#include <QFontDialog>

namespace corvalen::appearance {

void QtAppearanceDialogs::giveTheKeyboardBack() {
    // Also where no window manager hands the focus back, so the menus' access keys work again.
    if (m_owner && m_owner->isVisible())
        m_owner->activateWindow();
}

std::optional<QFont> QtAppearanceDialogs::chooseFont(const QFont& preset) {
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, preset, m_owner);
    giveTheKeyboardBack();
    if (!ok)
        return std::nullopt;
    return chosen;
}

std::optional<QColor> QtAppearanceDialogs::chooseColour(const QColor& preset) {
    const QColor chosen = QColorDialog::getColor(preset.isValid() ? preset : QColor(Qt::black), m_owner);
    giveTheKeyboardBack();
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

} // namespace corvalen::appearance
