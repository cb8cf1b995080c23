#pragma once

#include <QFontDatabase>
#include <QString>
#include <QStringList>

namespace corvalen::testing {

// A font that a window test measures, read from the file a named Debian package installs, so the
// test measures the same letters on every machine. A name such as "Courier" is not one font:
// fontconfig gives Liberation Mono for it on one machine and Nimbus Mono PS (fonts-urw-base35,
// which comes with Ghostscript) on another, and their widths differ.
struct PackagedFont {
    const char* package;
    const char* file;
};

inline constexpr PackagedFont kLiberationMono{
    "fonts-liberation", "/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf"};
inline constexpr PackagedFont kLiberationMonoBold{
    "fonts-liberation", "/usr/share/fonts/truetype/liberation/LiberationMono-Bold.ttf"};

// Adds `font` to the application's fonts and returns its family name; empty when the file cannot
// be read (the package is missing). Loading a file twice gives the same family.
inline QString loadPackagedFont(const PackagedFont& font) {
    const QStringList families =
        QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(QLatin1String(font.file)));
    return families.isEmpty() ? QString() : families.first();
}

} // namespace corvalen::testing
