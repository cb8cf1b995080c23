#pragma once

#include <optional>
#include <QColor>
#include <QString>

namespace corvalen::appearance {

// Colours as the classic program stored them: the colour dialog's 24-bit value with red in the
// low byte (red + 256 green + 65536 blue), so pure red is 255 and pure blue 16711680. Settings
// files carried over from it keep their colours.
int toClassicColour(const QColor& colour);
QColor fromClassicColour(int value); // value in 0 .. 0xFFFFFF

// A stored colour: a decimal number in 0 .. 16777215, blanks around it allowed; nothing else.
std::optional<QColor> parseClassicColour(const QString& text);

} // namespace corvalen::appearance
