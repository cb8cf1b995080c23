#pragma once

#include "platform/expected.h"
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

// What a database's own tables say about its layout, read before anything is written.
struct Layout {
    enum class State {
        Empty,   // no tables at all: a new file
        Known,   // `version` of this build or an earlier one, its tables there
        Later,   // `version` of a later Qtx
        Damaged, // not a database, or tables without the layout they claim: `damage` says how
    };
    State state = State::Empty;
    int version = 0;
    QString damage;
};

// The layout of the database, or why it could not be read at all (locked, cannot be opened):
// that is not damage.
platform::Expected<Layout> layoutOf(QSqlDatabase& db);

// Brings a database of the first layout or later up to kSchemaVersion, each step one transaction.
platform::Result migrate(QSqlDatabase& db);

} // namespace corvalen::history
