#pragma once

#include "platform/result.h"
#include "platform/settings_store.h"

#include <optional>
#include <QString>

namespace corvalen::report {

// The month's totals of the net, kept in the settings store.
struct ReportTotals {
    int sessions = 0;
    int checkIns = 0;
    int traffic = 0;

    bool operator==(const ReportTotals&) const = default;
};

// The totals as stored now; a value that is not a whole number reads as 0.
ReportTotals storedTotals(const platform::SettingsStore& store);

// The totals with one more session of `checkIns` and `traffic`. A sum stops at the largest total
// instead of wrapping. (A session is added to the store with what records it: addToReport.)
ReportTotals withSession(const ReportTotals& totals, int checkIns, int traffic);

// A new month: the three totals become 0 and the report counts as reset.
platform::Result resetTotals(platform::SettingsStore& store);

// The totals as the editor stores them.
platform::Result storeTotals(platform::SettingsStore& store, const ReportTotals& totals);

// The largest total the editor takes.
inline constexpr int kMostEditedTotal = 999'999;

// A total typed into the editor: a whole number from 0 to kMostEditedTotal (blanks around it
// allowed); anything else is no total.
std::optional<int> editedTotal(const QString& text);

} // namespace corvalen::report
