#pragma once

#include "platform/result.h"

#include <QByteArray>
#include <QString>
#include <QTextDocument>

namespace corvalen::preamble {

// The document as RTF that word processors read: Windows-1252 text with a font and a colour table,
// bold, italic, underline, size, colour and font per character, paragraphs, line breaks and tabs.
// Characters outside Windows-1252 are written as Unicode with "?" for readers that do not know it.
QByteArray encodeRtf(const QTextDocument& document);

// Writes the document whole to `path`: afterwards the file holds the old text or the new, never a
// mix, whatever happens midway.
platform::Result saveRtf(const QString& path, const QTextDocument& document);

} // namespace corvalen::preamble
