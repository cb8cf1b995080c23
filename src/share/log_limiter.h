#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <QString>

namespace corvalen::share {

// Keeps a flood of one kind of log line from rotating the earlier evidence out of the log: the
// first line of a kind is written, then at most one a minute, saying how many of that kind were
// passed over since.
class LogLimiter {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    explicit LogLimiter(
        Clock clock = [] { return std::chrono::steady_clock::now(); },
        std::chrono::seconds period = std::chrono::minutes(1))
        : m_clock(std::move(clock)), m_period(period) {}

    // The line to write for this event of `kind`, or "" when it is to be passed over; a line
    // written after some were passed over says how many.
    QString line(const QString& kind, const QString& text);
    // One line per kind with events passed over since its last line (for the end of a run).
    QStringList pending();

private:
    struct Kind {
        std::chrono::steady_clock::time_point lastWritten{};
        int passedOver = 0;
        bool written = false;
    };
    Clock m_clock;
    std::chrono::seconds m_period;
    std::map<QString, Kind> m_kinds;
};

} // namespace corvalen::share
