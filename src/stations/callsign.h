#pragma once

#include <QString>

namespace corvalen::stations {

// The one callsign test: at most six characters, first letter A, K, N or W, exactly one distinct
// digit first standing at position 2 or 3 with at least one character after it. The text is
// tested as given (no case folding, no trimming).
bool validateCall(const QString& text);

} // namespace corvalen::stations
