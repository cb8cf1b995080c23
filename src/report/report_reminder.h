#pragma once

#include "platform/result.h"
#include "platform/settings_store.h"

#include <QDate>

namespace corvalen::report {

struct ReportReminder {
    bool warn = false; // last month's report holds check-ins and was not reset
    platform::Result stored = platform::Result::success();
};

// The monthly report's reminder at start, for the operator who runs today's net: an empty flag
// counts as reset; in the first seven days of a month a report not reset since last month (and
// holding check-ins) is to be pointed out; from the 8th on a reset flag is re-armed for next month
// (any day from the 8th, so a month whose 8th passed without a start is re-armed too).
ReportReminder runReportReminder(platform::SettingsStore& store, const QDate& today);

// "RESET NET REPORT": the warning's two lines.
QString reportReminderText();

} // namespace corvalen::report
