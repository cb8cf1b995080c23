/*
 * Runs Qt's modal font and colour dialogs over the owner window and returns nothing on Cancel.
 * After either dialog closes, the owner is made the active window again, so its menus' access keys
 * work.
 */
#include "qt_appearance_dialogs.h"

#include "platform/common_dialog_names.h"
#include "platform/font_dialog_start.h"

#include <QColorDialog>
#include <QFontDialog>

namespace corvalen::appearance {

void QtAppearanceDialogs::giveTheKeyboardBack() {
    // Also where no window manager hands the focus back, so the menus' access keys work again.
    if (m_owner && m_owner->isVisible())
        m_owner->activateWindow();
}

std::optional<QFont> QtAppearanceDialogs::chooseFont(const QFont& preset) {
    QFontDialog dialog(platform::fontDialogStart(preset), m_owner);
    platform::nameFontDialogParts(dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    giveTheKeyboardBack();
    if (!ok)
        return std::nullopt;
    return dialog.selectedFont();
}

std::optional<QColor> QtAppearanceDialogs::chooseColour(const QColor& preset) {
    // An invalid preset, as the Line entry passes, starts the dialog at black.
    QColorDialog dialog(preset.isValid() ? preset : QColor(Qt::black), m_owner);
    platform::nameColourDialogParts(dialog);
    const bool ok = dialog.exec() == QDialog::Accepted;
    giveTheKeyboardBack();
    // An accepted but invalid colour is treated like Cancel.
    if (!ok || !dialog.selectedColor().isValid())
        return std::nullopt;
    return dialog.selectedColor();
}

} // namespace corvalen::appearance
