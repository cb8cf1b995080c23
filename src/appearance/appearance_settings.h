#pragma once

#include "platform/result.h"
#include "platform/settings_store.h"
#include "smallest_font.h"

#include <optional>
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

// The three appearance groups of the main window as the settings store keeps them: the entry
// controls ("Screen"), the captions and frames ("Form") and the net figures ("FormData").
namespace corvalen::appearance {

// The captions' size limit for the controls that have no room for more.
inline constexpr double kCaptionSizeLimit = 18;
// The entry controls' size when the stored one reads as 0.
inline constexpr double kEntrySizeForZero = 10;

// A font as a group stores it. A part left unset keeps the control's own.
struct StoredFont {
    QString family;
    std::optional<bool> bold;
    std::optional<bool> italic;
    std::optional<double> pointSize; // kSmallestPointSize or more

    // `base` with the stored parts set; the size no larger than `sizeLimit` when one is given.
    QFont appliedTo(QFont base, std::optional<double> sizeLimit = std::nullopt) const;
    bool operator==(const StoredFont&) const = default;
};

enum class FontGroup { Entry, Captions, Figures };

// The entry controls' font; nothing when no name is stored. A size that reads as 0 is 10.
std::optional<StoredFont> readEntryFont(const platform::SettingsStore& store);

// The captions' font. With a name stored, an empty "Bold", "Italic" or "Size" is first written
// with its default ("FALSE", "FALSE", "12"); `written` says whether that was stored.
struct CaptionFontReading {
    std::optional<StoredFont> font;
    platform::Result written = platform::Result::success();
};
CaptionFontReading readCaptionFont(platform::SettingsStore& store);

// The figures' font: the parts up to the first empty one, in the order name, bold, italic, size.
std::optional<StoredFont> readFiguresFont(const platform::SettingsStore& store);

// Stores a font chosen for a group: the name, "True"/"False" for bold and italic, the size as text.
platform::Result storeFont(platform::SettingsStore& store, FontGroup group, const QFont& font);

enum class ColourSetting {
    EntryText,
    EntryBackground,
    CaptionText,
    CaptionBackground,
    Line,
    FiguresText,
    Member
};

// A stored colour: none when the key is empty or its text is not a colour; `unreadable` then names
// the key ("Screen FGcolor") for the notice.
struct ColourReading {
    std::optional<QColor> colour;
    QString unreadable;
};
ColourReading readColour(const platform::SettingsStore& store, ColourSetting setting);
platform::Result storeColour(platform::SettingsStore& store, ColourSetting setting, const QColor& colour);

// The one status-line notice for colours that could not be read (the groups keep their designed
// look); "" when there are none.
QString unreadableColoursNotice(const QStringList& keys);

// The appearance the window shows, as the error routine keeps it before the program ends.
struct ShownAppearance {
    QFont entryFont;
    QColor entryText;
    QColor entryBackground;
    QFont captionFont;
    QColor captionText;
    QColor formBackground;
};
platform::Result storeShownAppearance(platform::SettingsStore& store, const ShownAppearance& shown);

} // namespace corvalen::appearance
