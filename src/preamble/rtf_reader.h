#pragma once

#include "platform/expected.h"

#include <memory>
#include <QByteArrayView>
#include <QTextDocument>

namespace corvalen::preamble {

// Reads rich text as this program writes it and as common word processors do: the font and colour
// tables, bold, italic, underline, size, colour and font per character, paragraphs, line breaks,
// tabs, Windows-1252 bytes and Unicode characters with their fallbacks skipped. Destinations it does
// not show (pictures, style sheets, document information, anything marked \*) are passed over.
// Groups nest at most kMaxRtfDepth deep; deeper ones are passed over whole. A damaged or cut-off
// file gives what could be read; only bytes that are not RTF at all (no "{\rtf" at the start) fail.
platform::Expected<std::unique_ptr<QTextDocument>> readRtf(QByteArrayView bytes);

inline constexpr int kMaxRtfDepth = 256;

} // namespace corvalen::preamble
