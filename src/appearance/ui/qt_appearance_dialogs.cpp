#include "qt_appearance_dialogs.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>

namespace corvalen::appearance {

void QtAppearanceDialogs::giveTheKeyboardBack() {
    // Also where no window manager hands the focus back, so the menus' access keys work again.
    if (m_owner && m_owner->isVisible())
        m_owner->activateWindow();
}

std::optional<QFont> QtAppearanceDialogs::chooseFont(const QFont& preset) {
    bool ok = false;
    // The dialog lists real families: a generic one ("Sans Serif") would show with none of its
    // styles selected, and the first family picked after it takes an arbitrary style.
    QFont shown = preset;
    shown.setFamily(QFontInfo(preset).family());
    const QFont chosen = QFontDialog::getFont(&ok, shown, m_owner);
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
