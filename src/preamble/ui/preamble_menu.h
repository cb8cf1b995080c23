#pragma once

class QMenu;

namespace corvalen::preamble {

class InfoPanel;

// Format > Preamble: "Font", "Font Color" and "Save Changes" for the panel's text.
QMenu* addPreambleMenu(QMenu* format, InfoPanel* panel);

} // namespace corvalen::preamble
