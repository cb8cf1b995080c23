/*
 * Converts between QColor and the classic stored colour number, and reads that number from
 * settings text.
 */
#include "classic_colour.h"

namespace corvalen::appearance {

namespace {
constexpr int kLargestColour = 0xFFFFFF;
}

int toClassicColour(const QColor& colour) {
    const QColor rgb = colour.toRgb();
    return rgb.red() + 256 * rgb.green() + 65536 * rgb.blue();
}

QColor fromClassicColour(int value) {
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

std::optional<QColor> parseClassicColour(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok, 10);
    // Non-numeric text, negatives and anything above 0xFFFFFF give nothing, so huge stored numbers
    // never wrap into a colour.
    if (!ok || value < 0 || value > kLargestColour)
        return std::nullopt;
    return fromClassicColour(static_cast<int>(value));
}

} // namespace corvalen::appearance
