#pragma once

#include "platform/result.h"
#include "platform/settings_store.h"

#include <QString>

namespace corvalen::report {

// The number offered for the report's next radiogram: one more than the last number used, "1"
// when none was.
QString nextMessageNumber(const platform::SettingsStore& store);

// A radiogram went out (printed, or written to a PDF) under `number`, as typed: a whole number is
// kept as the last one used. Anything else (an empty box, "12A") is no number to count on from and
// leaves the last one as it was.
platform::Result rememberMessageNumber(platform::SettingsStore& store, const QString& number);

} // namespace corvalen::report
