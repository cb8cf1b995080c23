#pragma once

#include "history_database.h"
#include "history_values.h"

#include <QByteArray>
#include <QDateTime>
#include <vector>

namespace corvalen::history {

// One row per check-in with a header row: RFC 4180 (fields holding a comma, a quote or a line end
// quoted, quotes doubled, CR LF after every row), UTF-8. The net's date is its local date, the
// check-in's time is UTC.
QByteArray encodeCsv(const std::vector<NetRecord>& nets);

// ADIF 3.1 (.adi): a header, then one record per check-in. QSO_DATE and TIME_ON are the check-in's
// UTC date and time; a check-in without a time has the net's date and no TIME_ON. An .adi file
// is ASCII: accented letters lose their accents and other characters become "?".
QByteArray encodeAdif(const std::vector<NetRecord>& nets, const AdifNet& about);

// Writes the nets of [from, to] to `path` in one go (the old file stays whole until the new one
// is complete); the number of check-ins written, or why nothing was written.
platform::Expected<int> exportHistory(const HistoryDatabase& history, ExportFormat format, const QDate& from,
                                      const QDate& to, const QString& path, const AdifNet& about);

} // namespace corvalen::history
