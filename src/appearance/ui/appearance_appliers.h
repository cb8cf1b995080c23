#pragma once

#include "appearance/appearance_settings.h"
#include "platform/settings_store.h"
#include "window_controls.h"

#include <initializer_list>
#include <QColor>
#include <QList>
#include <QStringList>
#include <span>
#include <vector>

namespace corvalen::appearance {

// Sets the stored fonts and colours of the three groups on the main window's controls, taken
// from its table of controls (the member panel's are passed over until it is made). A group
// whose first key is empty, or whose colour cannot be read, keeps its designed look.
class AppearanceAppliers {
public:
    AppearanceAppliers(const WindowControls& controls, platform::SettingsStore& store);

    void applyEntryFont();
    void applyEntryTextColour();
    void applyEntryBackground();
    void applyCaptionFont();
    void applyCaptionTextColour();
    void applyCaptionBackground();
    void applyLineColour();
    void applyFiguresFont();
    void applyFiguresTextColour();
    void applyMemberColour();

    // All ten, in that order, as the window loads. What the operator should hear about, for the
    // status line: at most one notice for the colours that could not be read, and a default the
    // captions' font could not store.
    QStringList applyAll();
    // Runs again every group this run has applied (at the load, or chosen from the Format menu) on
    // `newcomer` and its controls, made since: they then look as the others do. The controls that
    // were there keep what they have; the notices were given before.
    void applyAgainTo(QWidget& newcomer);

    // The colour of the lines the window paints: black until a line colour is stored.
    QColor lineColour() const { return m_lineColour; }
    // Whether the appliers ran in this run, so there is an applied appearance to keep.
    bool applied() const { return m_applied; }
    // The window's control; null before it is made.
    QWidget* control(WindowControl control) const { return m_controls[control]; }
    // What the window shows now, as the error routine keeps it.
    ShownAppearance shown() const;

private:
    using Group = std::span<const WindowControl>;
    QList<QWidget*> controls(std::initializer_list<Group> groups) const;
    std::optional<QColor> colourOf(ColourSetting setting);

    const WindowControls& m_controls;
    platform::SettingsStore& m_store;
    QColor m_lineColour = Qt::black;
    QStringList m_unreadable; // colour keys whose text is not a colour
    QStringList m_notices;
    bool m_applied = false;
    std::vector<void (AppearanceAppliers::*)()> m_ran; // the groups applied in this run, once each
    QWidget* m_onlyWithin = nullptr;                   // while applying again: the newcomer
    void ran(void (AppearanceAppliers::*group)());
};

} // namespace corvalen::appearance
