#pragma once

#include "stations/station_table.h"

#include <QString>
#include <QStringList>

namespace corvalen::session {

// How many known calls the type-ahead list offers at once.
inline constexpr int kCallMatchLimit = 8;

// The known calls that contain `typed` (compared without regard to case, spaces around it
// ignored), best first: calls that start with it, then calls whose suffix (the part after the area
// digit) starts with it (operators often hear the suffix first: "MHL" finds K7MHL), then any other
// call holding it; calls of one rank in alphabetical order; each call once; at most `limit`.
// Free slots are passed over and the search ends at the end marker. Nothing for an empty text.
QStringList callMatches(const QString& typed, const stations::StationTable& table,
                        int limit = kCallMatchLimit);

} // namespace corvalen::session
