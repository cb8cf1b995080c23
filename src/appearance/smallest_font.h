#pragma once

namespace corvalen::appearance {

// No font is made smaller than this, by a stored size or by a small window: below it the captions
// and figures cannot be read from across the desk.
inline constexpr double kSmallestPointSize = 7.0;

} // namespace corvalen::appearance
