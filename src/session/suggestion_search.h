#pragma once

#include "stations/station_table.h"

#include <QString>
#include <QStringList>

namespace corvalen::session {

// Position (2 or 3) of a call's area digit: for each digit 0..9 in turn, the second character
// matching sets 2, then the third matching sets 3; the last assignment wins. 0 when neither the
// second nor the third character is a digit.
int digitPosition(const QString& call);

// Known calls that look like the unknown call `unknown` (already a valid call): compared by the
// part after the area digit only, in slot order, each call at most once. A table call with no digit
// in its second or third position is never suggested; the search ends at the end marker or slot 1000.
QStringList suggestionSearch(const QString& unknown, const stations::StationTable& table);

} // namespace corvalen::session
