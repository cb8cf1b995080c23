/*
 * Limits log lines per kind. line() writes at most one per period and counts the events it passes
 * over, and pending() reports those counts and clears them.
 */
#include "log_limiter.h"

#include <QStringList>

namespace corvalen::share {

QString LogLimiter::line(const QString& kind, const QString& text) {
    Kind& k = m_kinds[kind];
    const auto now = m_clock();
    // The first event of a kind is written, since written starts false.
    if (k.written && now - k.lastWritten < m_period) {
        ++k.passedOver;
        return {};
    }
    QString out = text;
    if (k.passedOver > 0)
        out += QStringLiteral(" (and %1 more %2 since the last such line)").arg(k.passedOver).arg(kind);
    // Writing clears the count and starts the period again from now.
    k = {now, 0, true};
    return out;
}

QStringList LogLimiter::pending() {
    QStringList out;
    for (auto& [kind, k] : m_kinds) {
        if (k.passedOver > 0)
            out << QStringLiteral("%1 more %2 since the last such line").arg(k.passedOver).arg(kind);
        k.passedOver = 0;
    }
    return out;
}

} // namespace corvalen::share
