#pragma once

class QColorDialog;
class QFontDialog;

namespace corvalen::platform {

// Qt's common dialogs leave some of their controls without a name a screen reader can say: the
// font dialog's family, style and size boxes and lists, the colour dialog's colour field and shade
// strip. These give each a name that says what it is.
void nameFontDialogParts(QFontDialog& dialog);
void nameColourDialogParts(QColorDialog& dialog);

} // namespace corvalen::platform
