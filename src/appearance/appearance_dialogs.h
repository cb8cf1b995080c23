#pragma once

#include <deque>
#include <optional>
#include <QColor>
#include <QFont>
#include <vector>

namespace corvalen::appearance {

// The common font and colour dialogs behind one interface, so tests can script the operator's
// choices. Nothing comes back when the dialog was cancelled.
class AppearanceDialogs {
public:
    virtual ~AppearanceDialogs() = default;
    virtual std::optional<QFont> chooseFont(const QFont& preset) = 0;
    // An invalid `preset` means the dialog starts from its own choice.
    virtual std::optional<QColor> chooseColour(const QColor& preset) = 0;
};

// Choices from a script; with the script used up a dialog is cancelled. Keeps the presets shown.
class ScriptedAppearanceDialogs final : public AppearanceDialogs {
public:
    std::optional<QFont> chooseFont(const QFont& preset) override {
        fontPresets.push_back(preset);
        return next(fonts);
    }
    std::optional<QColor> chooseColour(const QColor& preset) override {
        colourPresets.push_back(preset);
        return next(colours);
    }

    std::deque<std::optional<QFont>> fonts; // nullopt cancels one
    std::deque<std::optional<QColor>> colours;
    std::vector<QFont> fontPresets;
    std::vector<QColor> colourPresets;

private:
    template <typename T> static std::optional<T> next(std::deque<std::optional<T>>& script) {
        if (script.empty())
            return std::nullopt;
        std::optional<T> chosen = script.front();
        script.pop_front();
        return chosen;
    }
};

} // namespace corvalen::appearance
