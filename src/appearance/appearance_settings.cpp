/*
 * Maps the appearance choices (three font groups and seven colours) onto their stored settings
 * keys, reads them back as the classic program read them, and writes them. Reading differs by
 * group: the entry font substitutes a size for zero, the caption font first stores defaults for
 * empty keys and then reads them back, and the figures font stops at the first value that does not
 * parse. Each store function tries every write and reports the first failure through
 * `keepFirstFailure`, so one failed key does not stop the keys after it.
 */
#include "appearance_settings.h"

#include "classic_colour.h"
#include "platform/text_codec.h"
#include "settings/catalogue.h"

#include <algorithm>

namespace corvalen::appearance {

namespace {

namespace catalogue = settings;

struct FontKeys {
    catalogue::TextSetting family;
    catalogue::BooleanSetting bold;
    catalogue::BooleanSetting italic;
    catalogue::IntegerSetting size;
};

// Figures, and any value the switch does not name, falls through to the figures keys, so every
// path returns a key set.
FontKeys keysOf(FontGroup group) {
    switch (group) {
    case FontGroup::Entry:
        return {catalogue::kScreenFont, catalogue::kScreenBold, catalogue::kScreenItalic,
                catalogue::kScreenSize};
    case FontGroup::Captions:
        return {catalogue::kFormFont, catalogue::kFormBold, catalogue::kFormItalic, catalogue::kFormSize};
    case FontGroup::Figures:
        break;
    }
    return {catalogue::kFiguresFont, catalogue::kFiguresBold, catalogue::kFiguresItalic,
            catalogue::kFiguresSize};
}

// Member, and any value not named above, falls through to the member count key.
catalogue::IntegerSetting colourKey(ColourSetting setting) {
    switch (setting) {
    case ColourSetting::EntryText:
        return catalogue::kScreenTextColour;
    case ColourSetting::EntryBackground:
        return catalogue::kScreenBackgroundColour;
    case ColourSetting::CaptionText:
        return catalogue::kFormTextColour;
    case ColourSetting::CaptionBackground:
        return catalogue::kFormBackgroundColour;
    case ColourSetting::Line:
        return catalogue::kFormLineColour;
    case ColourSetting::FiguresText:
        return catalogue::kFiguresTextColour;
    case ColourSetting::Member:
        break;
    }
    return catalogue::kMemberCountColour;
}

// A stored size read as the classic program read numbers: what is not a number reads as 0.
double sizeOf(const QString& text) {
    bool ok = false;
    const double size = text.trimmed().toDouble(&ok);
    return ok ? size : 0;
}

// Raises a size to at least kSmallestPointSize: a 0 read from a non-number becomes that smallest
// size.
double readable(double size) {
    return std::max(size, kSmallestPointSize);
}

std::optional<bool> booleanOf(const QString& text) {
    return catalogue::parseBoolean(text.trimmed());
}

template <typename Setting> QString textOf(const platform::SettingsStore& store, const Setting& s) {
    return catalogue::storedText(store, s);
}

} // namespace

// Only the family is always applied; bold, italic and size change `base` only when stored.
// `sizeLimit` caps the size: a stored 24 with a limit of 18 gives 18.
QFont StoredFont::appliedTo(QFont base, std::optional<double> sizeLimit) const {
    base.setFamilies({family});
    if (bold)
        base.setBold(*bold);
    if (italic)
        base.setItalic(*italic);
    if (pointSize)
        base.setPointSizeF(sizeLimit ? std::min(*pointSize, *sizeLimit) : *pointSize);
    return base;
}

std::optional<StoredFont> readEntryFont(const platform::SettingsStore& store) {
    const FontKeys k = keysOf(FontGroup::Entry);
    StoredFont font{textOf(store, k.family), booleanOf(textOf(store, k.bold)),
                    booleanOf(textOf(store, k.italic)), std::nullopt};
    // No family means no stored entry font at all, whatever the other keys hold.
    if (font.family.isEmpty())
        return std::nullopt;
    const double size = sizeOf(textOf(store, k.size));
    // A stored 0 and text that is not a number both read as 0 here, and both take
    // kEntrySizeForZero before the minimum is applied.
    font.pointSize = readable(size == 0 ? kEntrySizeForZero : size);
    return font;
}

CaptionFontReading readCaptionFont(platform::SettingsStore& store) {
    const FontKeys k = keysOf(FontGroup::Captions);
    CaptionFontReading reading;
    const QString family = textOf(store, k.family);
    // With no family nothing is filled in and `reading` keeps its default-constructed values.
    if (family.isEmpty())
        return reading;
    // Writes the key's default text only where nothing is stored. A failed save lands in
    // `reading.written`, but reading goes on.
    const auto fillEmpty = [&](const auto& setting) {
        if (textOf(store, setting).isEmpty())
            reading.written.keepFirstFailure(store.save(QLatin1String(setting.section),
                                                        QLatin1String(setting.key),
                                                        QLatin1String(setting.defaultText)));
    };
    fillEmpty(k.bold);
    fillEmpty(k.italic);
    fillEmpty(k.size);
    // Read back, so what is shown is what is stored; a default that could not be stored is shown.
    const auto textOrDefault = [&](const auto& setting) {
        const QString stored = textOf(store, setting);
        return stored.isEmpty() ? QLatin1String(setting.defaultText) : stored;
    };
    reading.font = StoredFont{family, booleanOf(textOrDefault(k.bold)), booleanOf(textOrDefault(k.italic)),
                              readable(sizeOf(textOrDefault(k.size)))};
    return reading;
}

std::optional<StoredFont> readFiguresFont(const platform::SettingsStore& store) {
    const FontKeys k = keysOf(FontGroup::Figures);
    StoredFont font{textOf(store, k.family), std::nullopt, std::nullopt, std::nullopt};
    if (font.family.isEmpty())
        return std::nullopt;
    // Figures values are read in order and reading stops at the first boolean that does not parse.
    // An unreadable bold leaves italic and size unset as well.
    if (!(font.bold = booleanOf(textOf(store, k.bold))))
        return font;
    if (!(font.italic = booleanOf(textOf(store, k.italic))))
        return font;
    // An empty size stays unset. Non-numeric text reads as 0, which `readable` raises to the
    // smallest size.
    if (const QString size = textOf(store, k.size); !size.isEmpty())
        font.pointSize = readable(sizeOf(size));
    return font;
}

platform::Result storeFont(platform::SettingsStore& store, FontGroup group, const QFont& font) {
    const FontKeys k = keysOf(group);
    platform::Result stored = catalogue::write(store, k.family, font.family());
    stored.keepFirstFailure(catalogue::write(store, k.bold, font.bold()));
    stored.keepFirstFailure(catalogue::write(store, k.italic, font.italic()));
    // The size is saved as number text directly, so a fractional point size such as 10.5 is stored
    // as it is rather than through the integer setting's writer.
    stored.keepFirstFailure(store.save(QLatin1String(k.size.section), QLatin1String(k.size.key),
                                       QString::number(font.pointSizeF())));
    return stored;
}

ColourReading readColour(const platform::SettingsStore& store, ColourSetting setting) {
    const catalogue::IntegerSetting key = colourKey(setting);
    const QString text = textOf(store, key);
    // Nothing stored is neither a colour nor an error: both fields stay empty.
    if (text.isEmpty())
        return {};
    if (const std::optional<QColor> colour = parseClassicColour(text))
        return {colour, QString()};
    // An unparseable value returns no colour, plus the section and key separated by a space, which
    // `unreadableColoursNotice` lists.
    return {std::nullopt, QLatin1String(key.section) + QLatin1Char(' ') + QLatin1String(key.key)};
}

platform::Result storeColour(platform::SettingsStore& store, ColourSetting setting, const QColor& colour) {
    return catalogue::write(store, colourKey(setting), toClassicColour(colour));
}

QString unreadableColoursNotice(const QStringList& keys) {
    // No unreadable keys gives an empty notice, so nothing is shown.
    if (keys.isEmpty())
        return {};
    return platform::kCrLf + QStringLiteral("COLOUR SETTING NOT A COLOUR: ") +
           keys.join(QStringLiteral(", "));
}

// Entry font first, then the four colours, then the caption font. Every write is attempted and the
// first failure is the result.
platform::Result storeShownAppearance(platform::SettingsStore& store, const ShownAppearance& shown) {
    platform::Result stored = storeFont(store, FontGroup::Entry, shown.entryFont);
    stored.keepFirstFailure(storeColour(store, ColourSetting::EntryText, shown.entryText));
    stored.keepFirstFailure(storeColour(store, ColourSetting::EntryBackground, shown.entryBackground));
    stored.keepFirstFailure(storeColour(store, ColourSetting::CaptionText, shown.captionText));
    stored.keepFirstFailure(storeColour(store, ColourSetting::CaptionBackground, shown.formBackground));
    stored.keepFirstFailure(storeFont(store, FontGroup::Captions, shown.captionFont));
    return stored;
}

} // namespace corvalen::appearance
