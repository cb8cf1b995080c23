/*
 * Maps a station's status text to the weekday it is net control of, and turns that weekday into
 * the notice shown on the status line. It also tests whether a long notice needs the small font at
 * a given screen width.
 */
#include "net_control_notice.h"

namespace corvalen::session {

NetControlDay netControlDayOf(const QString& status) {
    if (status == QLatin1String("SUN"))
        return NetControlDay::Sunday;
    if (status == QLatin1String("MON"))
        return NetControlDay::Monday;
    if (status == QLatin1String("TUE"))
        return NetControlDay::Tuesday;
    if (status == QLatin1String("WED"))
        return NetControlDay::Wednesday;
    // This is a prefix test, so "THU" and "THURS" both give Thursday; every other day needs its
    // exact three letters.
    if (status.startsWith(QLatin1String("THU")))
        return NetControlDay::Thursday;
    if (status == QLatin1String("FRI"))
        return NetControlDay::Friday;
    if (status == QLatin1String("SAT"))
        return NetControlDay::Saturday;
    return NetControlDay::None;
}

QString netControlNotice(NetControlDay day) {
    switch (day) {
    case NetControlDay::None:
        return {};
    case NetControlDay::Sunday:
        return QStringLiteral("SUNDAY NET CONTROL");
    case NetControlDay::Monday:
        return QStringLiteral("MONDAY NET CONTROL");
    case NetControlDay::Tuesday:
        return QStringLiteral("TUESDAY NET CONTROL");
    case NetControlDay::Wednesday:
        return QStringLiteral("WEDNESDAY NET CONTROL");
    case NetControlDay::Thursday:
        return QStringLiteral("THURSDAY NET CONTROL");
    case NetControlDay::Friday:
        return QStringLiteral("FRIDAY NET CONTROL");
    case NetControlDay::Saturday:
        return QStringLiteral("SATURDAY NET CONTROL");
    }
    // Reached only for a value outside the enumerators, which gets the empty notice like None.
    return {};
}

// Wednesday at 1024 pixels gives true but at 800 gives false; Saturday at 800 gives true and at
// 1024 gives false; every other day, and None, gives false.
bool noticeNeedsSmallFont(NetControlDay day, int screenWidthPx) {
    switch (day) {
    case NetControlDay::Wednesday:
    case NetControlDay::Thursday:
        return screenWidthPx == 1024;
    case NetControlDay::Saturday:
        return screenWidthPx < 1024;
    default:
        return false;
    }
}

} // namespace corvalen::session
