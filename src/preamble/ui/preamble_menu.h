#pragma once

class QMenu;

namespace corvalen::preamble {

class InfoPanel;

// Format > Preamble: "Font", "Font Color", "Save Changes" and "Edit Text" for the panel's text.
QMenu* addPreambleMenu(QMenu* format, InfoPanel* panel);

} // namespace corvalen::preamble
