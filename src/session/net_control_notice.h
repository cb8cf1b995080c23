#pragma once

#include <QString>

namespace corvalen::session {

// The weekday a station's status marks it as net control of.
enum class NetControlDay { None, Sunday, Monday, Tuesday, Wednesday, Thursday, Friday, Saturday };

// "SUN", "MON", "TUE", "WED", "FRI", "SAT" compare the whole status; any status beginning "THU"
// is Thursday's.
NetControlDay netControlDayOf(const QString& status);

// "SATURDAY NET CONTROL" and so on; "" for None.
QString netControlNotice(NetControlDay day);

// The long notices do not fit the status line at design size on some screens: Wednesday's and
// Thursday's on a screen exactly 1024 pixels wide, Saturday's on one narrower than 1024.
bool noticeNeedsSmallFont(NetControlDay day, int screenWidthPx);

inline constexpr int kSmallNoticeFontSize = 14;

} // namespace corvalen::session
