#pragma once

#include <QSqlError>
#include <QString>

namespace corvalen::history {

// How a failed statement is told: what was being done, then SQLite's own words.
inline QString sqlFailure(const QString& what, const QSqlError& error) {
    return QStringLiteral("HISTORY DATABASE: %1: %2").arg(what, error.text());
}

// How often a write that found the history locked by another program tries again.
inline constexpr int kLockRetryMs = 20;

} // namespace corvalen::history
