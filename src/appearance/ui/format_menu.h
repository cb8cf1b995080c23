#pragma once

#include "appearance/appearance_dialogs.h"
#include "appearance/appearance_settings.h"
#include "platform/settings_store.h"
#include "window_controls.h"

#include <optional>
#include <QObject>

class QMenu;
class QWidget;

namespace corvalen::appearance {

class AppearanceAppliers;

struct FormatMenuServices {
    platform::SettingsStore& store;
    AppearanceDialogs& dialogs;
    AppearanceAppliers& appliers;
};

// The Format menu: each entry shows a font or colour dialog preset from the control that shows
// the group now, stores the choice, applies its group at once and gives the keyboard back to the
// call box. Cancel (or a font without a name) changes nothing.
class FormatMenu : public QObject {
    Q_OBJECT
public:
    // Fills `format` with the CONTROLS, FORM and FormData submenus.
    FormatMenu(QMenu* format, FormatMenuServices services, QObject* parent = nullptr);

signals:
    // A choice that could not be stored, for the status line.
    void notice(const QString& text);
    // The painted lines take the new colour.
    void lineColourChanged(const QColor& colour);
    // A group took its new font or colour: the panels are placed again, since a larger font may
    // need smaller type to fit a panel's place.
    void applied();

private:
    enum class Preset { TextColour, Background, None };

    void chooseFont(FontGroup group, WindowControl presetFrom, void (AppearanceAppliers::*apply)());
    // True when a colour was chosen (and stored, unless the notice said otherwise).
    bool chooseColour(ColourSetting setting, std::optional<WindowControl> presetFrom, Preset preset,
                      void (AppearanceAppliers::*apply)());
    void stored(const platform::Result& result, void (AppearanceAppliers::*apply)());

    FormatMenuServices m_s;
};

} // namespace corvalen::appearance
