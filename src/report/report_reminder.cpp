/*
 * Decides whether to warn that last month's report was not reset. A warning needs the reset flag
 * off, a day from 1 to 7, and some stored check-ins.
 */
#include "report_reminder.h"

#include "settings/catalogue.h"

namespace corvalen::report {

ReportReminder runReportReminder(platform::SettingsStore& store, const QDate& today) {
    ReportReminder r;
    // A blank stored flag is written as reset, so a first run never warns.
    if (settings::storedText(store, settings::kReportResetThisMonth).trimmed().isEmpty())
        r.stored = settings::write(store, settings::kReportResetThisMonth, true);
    const bool reset = settings::read(store, settings::kReportResetThisMonth);
    r.warn = !reset && today.day() <= 7 && settings::read(store, settings::kReportCheckIns) > 0;
    // From day 8 a set flag is cleared, so next month's first week can warn again.
    if (reset && today.day() >= 8)
        r.stored.keepFirstFailure(settings::write(store, settings::kReportResetThisMonth, false));
    return r;
}

QString reportReminderText() {
    return QStringLiteral("Your Net Report for last month has not been reset.\r\n"
                          "Please reset your report before you save todays report!");
}

} // namespace corvalen::report
