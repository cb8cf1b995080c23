#pragma once

#include <QString>

namespace corvalen::stations {

// No call is longer than this.
inline constexpr int kMaxCallLength = 6;

// The one callsign test: at most six characters, first letter A, K, N or W, exactly one distinct
// digit first standing at position 2 or 3 with at least one character after it. The text is
// tested as given (no case folding, no trimming).
bool validateCall(const QString& text);

// The call a station is given when it is added or renamed: the callsign test, and no blank inside.
// The test itself lets a blank through after the digit, but a check-in line is read back as words
// separated by blanks, where "K7 AB" cannot be told from the call K7 of a station named AB.
bool validateNewCall(const QString& text);

} // namespace corvalen::stations
