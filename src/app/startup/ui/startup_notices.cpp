/*
 * Shows each start-up notice as a modal window; every call returns only once the operator has
 * closed it.
 */
#include "startup_notices.h"

#include "lookup/ui/qrz_login_window.h"
#include "reminders/ui/holiday_notice.h"
#include "report/report_reminder.h"

namespace corvalen::app {

void DialogStartupNotices::showClockChange(reminders::ClockChange change) {
    reminders::HolidayNotice notice(QLatin1String(reminders::kClockChangeCaption),
                                    reminders::clockChangeText(change), m_screenPx);
    notice.exec();
}

void DialogStartupNotices::offerLookupLogin() {
    lookup::QrzLoginWindow window(m_settings, m_passwords, m_prompts);
    // A password is typed as it is, whatever Caps Lock was.
    const platform::CapsLockReleased released(&m_keyboard);
    window.exec();
}

void DialogStartupNotices::showReportReminder() {
    // Only an OK button, which is also the default answer.
    m_prompts.ask({QStringLiteral("RESET NET REPORT"), report::reportReminderText(), platform::Buttons::Ok,
                   platform::Answer::Ok, platform::Icon::Exclamation});
}

} // namespace corvalen::app
