#pragma once

#include "platform/settings_store.h"

#include <QFont>
#include <QTextCharFormat>

namespace corvalen::preamble {

// Which of the "Preamble" keys hold a value. A key that holds one makes the font dialog start from
// the selection's own value for that attribute.
struct HeldFontKeys {
    bool name = false;
    bool bold = false;
    bool italic = false;
    bool size = false;
};

HeldFontKeys heldFontKeys(const platform::SettingsStore& store);

// Where the panel's font dialog starts: Times New Roman, bold, not italic, 8 points on a 1024 by
// 768 screen and 10 on any other, except for each attribute whose key holds a value, which is
// the selection's.
QFont fontDialogStart(const QFont& selection, HeldFontKeys held, bool screenIs1024x768);

// The dialog's choice as it is laid on the selected text: name, bold, italic and the size in whole
// points (a fraction dropped; a font sized in pixels leaves the size alone).
QTextCharFormat chosenFontFormat(const QFont& chosen);

} // namespace corvalen::preamble
