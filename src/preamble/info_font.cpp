/*
 * Works out the font dialog's starting font from the stored Preamble keys and the selection's
 * font, and turns the dialog's choice into a character format for the selected text. A key counts
 * as held when its stored text is non-empty.
 */
#include "info_font.h"

#include "settings/catalogue.h"

#include <cmath>

namespace corvalen::preamble {

HeldFontKeys heldFontKeys(const platform::SettingsStore& store) {
    const auto held = [&store](const settings::TextSetting& key) {
        return !settings::read(store, key).isEmpty();
    };
    return {held(settings::kPreambleFontName), held(settings::kPreambleBold), held(settings::kPreambleItalic),
            held(settings::kPreambleFontSize)};
}

QFont fontDialogStart(const QFont& selection, HeldFontKeys held, bool screenIs1024x768) {
    QFont start(held.name ? selection.family() : QStringLiteral("Times New Roman"));
    start.setBold(held.bold ? selection.bold() : true);
    start.setItalic(held.italic ? selection.italic() : false);
    // A pixel-sized selection reports a point size of -1, so it falls back to the default size
    // like an unheld key.
    if (held.size && selection.pointSizeF() > 0)
        start.setPointSizeF(selection.pointSizeF());
    else
        start.setPointSize(screenIs1024x768 ? 8 : 10);
    return start;
}

QTextCharFormat chosenFontFormat(const QFont& chosen) {
    QTextCharFormat f;
    f.setFontFamilies(QStringList{chosen.family()});
    f.setFontWeight(chosen.bold() ? QFont::Bold : QFont::Normal);
    f.setFontItalic(chosen.italic());
    // The same -1 from a pixel-sized choice fails this test; 10.5 points is floored to 10.
    if (chosen.pointSizeF() >= 1)
        f.setFontPointSize(std::floor(chosen.pointSizeF()));
    return f;
}

} // namespace corvalen::preamble
