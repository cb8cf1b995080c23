#pragma once

#include "appearance/appearance_dialogs.h"

class QWidget;

namespace corvalen::appearance {

// The common font and colour dialogs of Qt, over `owner`, which takes the keyboard back after.
class QtAppearanceDialogs final : public AppearanceDialogs {
public:
    explicit QtAppearanceDialogs(QWidget* owner) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }
    std::optional<QFont> chooseFont(const QFont& preset) override;
    std::optional<QColor> chooseColour(const QColor& preset) override;

private:
    void giveTheKeyboardBack();
    QWidget* m_owner;
};

} // namespace corvalen::appearance
