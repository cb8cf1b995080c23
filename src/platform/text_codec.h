#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace corvalen::platform {

// The line end of the data files and of the two-line status texts.
inline const QString kCrLf = QStringLiteral("\r\n");

// Data files are single-byte Windows-1252 text; these are the only conversions to and from it.
QString fromWindows1252(QByteArrayView bytes);
// Characters with no Windows-1252 byte become "?".
QByteArray toWindows1252(const QString& text);

} // namespace corvalen::platform
