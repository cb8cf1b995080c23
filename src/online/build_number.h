#pragma once

#include <QString>

namespace corvalen::online {

// Whether the build number the server announces comes after this program's own. Blanks and line
// ends around either are ignored. Two dotted numbers ("7.10.0", "7.8.4") compare part by part as
// numbers, a missing part counting as 0; anything else compares as text by character code.
bool isNewerBuild(const QString& server, const QString& own);

} // namespace corvalen::online
