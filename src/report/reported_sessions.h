#pragma once

#include "platform/result.h"
#include "platform/settings_store.h"

#include <QString>

namespace corvalen::report {

// The sessions added to this month's totals, so that one net is not counted twice when its file
// is opened again (to print or export it) and the program ends once more. A session is known by
// its name (the file it was saved as, or its date) and by a fingerprint of its content; the list
// is emptied with the totals at the start of a month.
struct ReportedSession {
    QString name;
    QString fingerprint;
};

enum class EarlierReport {
    None,        // not added this month
    SameContent, // this very list was added (under any name)
    SameName,    // a session of this name was added, with other check-ins
};

EarlierReport earlierReportOf(const platform::SettingsStore& store, const ReportedSession& session);

// Adds the session to the month's list (after its totals were added).
platform::Result rememberReported(platform::SettingsStore& store, const ReportedSession& session);

// A new month: nothing is reported yet.
platform::Result forgetReported(platform::SettingsStore& store);

} // namespace corvalen::report
