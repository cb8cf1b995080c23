/*
 * Keeps the printer's font in the settings store and reads it back. The family decides everything:
 * with none stored, the system's fixed-pitch font is used, and a font without a family stores
 * nothing.
 */
#include "print_font.h"

#include "settings/catalogue.h"

#include <QFontDatabase>

namespace corvalen::app {

QFont storedPrintFont(const platform::SettingsStore& settings) {
    const QString family = settings::read(settings, settings::kPrintFont);
    if (family.isEmpty())
        return QFontDatabase::systemFont(QFontDatabase::FixedFont);
    QFont f(family);
    if (const int size = settings::read(settings, settings::kPrintSize); size > 0)
        f.setPointSize(size);
    f.setBold(settings::read(settings, settings::kPrintBold));
    f.setItalic(settings::read(settings, settings::kPrintItalic));
    return f;
}

platform::Result storePrintFont(platform::SettingsStore& settings, const QFont& font) {
    if (font.family().isEmpty())
        return platform::Result::success(); // no font to keep
    platform::Result stored = settings::write(settings, settings::kPrintFont, font.family());
    // Each write runs even after an earlier one fails, and the result keeps the first failure.
    stored.keepFirstFailure(settings::write(settings, settings::kPrintBold, font.bold()));
    stored.keepFirstFailure(settings::write(settings, settings::kPrintItalic, font.italic()));
    // A font sized in pixels reports -1 here, so no size is stored, and the read then leaves the
    // family's default size.
    if (font.pointSize() > 0)
        stored.keepFirstFailure(settings::write(settings, settings::kPrintSize, font.pointSize()));
    return stored;
}

} // namespace corvalen::app
