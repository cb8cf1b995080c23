#pragma once

#include <QFont>

namespace corvalen::platform {

// The font a common font dialog is to start on for `font`, so that OK without a change gives the
// font back as it was: its real family (a generic name such as "Sans Serif" selects none of the
// family's styles) and the name of the style it is drawn in. Without a style name the dialog
// looks for one called "Normal" or "Regular" and otherwise starts on the first it lists: for a
// family whose regular style is "Book" (DejaVu Sans) that is an oblique or a bold one.
QFont fontDialogStart(const QFont& font);

} // namespace corvalen::platform
