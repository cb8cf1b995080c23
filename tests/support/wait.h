#pragma once

#include <chrono>
#include <functional>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>

namespace corvalen::testing {

// How long a wait may take before the test fails. Every wait here is for something that takes well
// under a second on an idle machine; this is thirty times more, for a 2-core machine shared with
// other builds and the sanitizers' slowdown, and still leaves room for the message before a test's
// own 120 s limit.
inline constexpr std::chrono::milliseconds kWaitLimit{30'000};

// The one way the tests wait: until `done` holds, or `limit` passed; true when it held. The thread's
// Qt events run meanwhile, so queued signals, timers, deferred deletes and a QProcess's output and
// end are handled; it wakes at least every 10 ms to ask again, for conditions another process
// changes (a file written, a window shown). No fixed sleeps: a test waits for what it means.
inline bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = kWaitLimit) {
    if (done())
        return true;
    const QDeadlineTimer deadline(limit);
    QTimer wake; // keeps the wait below from sleeping through a change no event announces
    wake.start(10);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (done())
            return true;
    }
    return done();
}

// The same, with the limit in milliseconds.
inline bool waitUntil(const std::function<bool()>& done, int limitMs) {
    return waitUntil(done, std::chrono::milliseconds(limitMs));
}

// Runs the thread's events until a round of them delivers none: the work a change set off (a layout
// that takes several rounds of posted events, the resize it asks for, queued signals) is done. For
// checking that a change moved nothing, where there is no event to wait for. True when it came to
// rest within `limit`.
inline bool waitUntilIdle(std::chrono::milliseconds limit = kWaitLimit) {
    struct Counter : QObject {
        int events = 0;
        bool eventFilter(QObject*, QEvent*) override {
            ++events;
            return false;
        }
    } counter;
    QCoreApplication::instance()->installEventFilter(&counter);
    const QDeadlineTimer deadline(limit);
    bool idle = false;
    while (!idle && !deadline.hasExpired()) {
        counter.events = 0;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        idle = counter.events == 0;
    }
    QCoreApplication::instance()->removeEventFilter(&counter);
    return idle;
}

// Waits until `process` ended; true when it did within `limit` (a program that never started did
// not end).
inline bool waitForExit(QProcess& process, std::chrono::milliseconds limit = kWaitLimit) {
    return waitUntil([&] { return process.state() == QProcess::NotRunning; }, limit) &&
           process.error() != QProcess::FailedToStart;
}

// Waits until `process` wrote a whole line to its standard output or ended; true for a line.
inline bool waitForLine(QProcess& process, std::chrono::milliseconds limit = kWaitLimit) {
    waitUntil([&] { return process.canReadLine() || process.state() == QProcess::NotRunning; }, limit);
    return process.canReadLine();
}

} // namespace corvalen::testing
