#pragma once

#include "history_database.h"
#include "history_values.h"

#include <QDate>
#include <QString>

namespace corvalen::history {

// Whether `path` may take an export: an existing regular file (or a link to one) or a new name in
// a folder. A device, a folder, a pipe, and the history's own files are refused, left as they are.
platform::Result checkExportTarget(const QString& path, const QString& historyPath);

// Writes the check-ins of the nets of [from, to] to `path` as they are read, by date (CSV or ADIF,
// see export_rows.h); the old file stays whole until the new one is complete. The number of
// check-ins written, or why nothing was written.
platform::Expected<int> exportHistory(const HistoryDatabase& history, ExportFormat format, const QDate& from,
                                      const QDate& to, const QString& path, const AdifNet& about);

} // namespace corvalen::history
