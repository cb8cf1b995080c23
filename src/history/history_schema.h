#pragma once

#include "platform/result.h"

#include <QSqlDatabase>

namespace corvalen::history {

// The layout this build writes. A database of an older layout is brought up to it step by step
// when it is opened; one of a newer layout (a later Qtx) is refused, never written.
inline constexpr int kSchemaVersion = 2;

// The first layout, as the first Qtx with a history wrote it. A new database is made in it and
// then migrated like any other, so the migrations run on every new database too.
platform::Result createFirstLayout(QSqlDatabase& db);

// The layout's version as the database records it; 0 for a database without tables.
int schemaVersionOf(QSqlDatabase& db);

// Brings a database of the first layout or later up to kSchemaVersion, each step one transaction.
platform::Result migrate(QSqlDatabase& db);

} // namespace corvalen::history
