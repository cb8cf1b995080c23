#pragma once

#include "support/wait.h"

#include <QProcess>
#include <QString>

namespace corvalen::testing {

// Another program writing to the history: python3's sqlite3 in a process of its own holds the
// database's write lock (BEGIN IMMEDIATE) from locked() on, until release() or, when `seconds`
// is given, for that long.
class HistoryLockHolder {
public:
    explicit HistoryLockHolder(const QString& database, double seconds = -1) {
        static const char* const script = R"(
import sqlite3, sys, time
connection = sqlite3.connect(sys.argv[1], isolation_level=None)
connection.execute("BEGIN IMMEDIATE")
print("locked", flush=True)
seconds = float(sys.argv[2])
if seconds < 0:
    sys.stdin.readline()
else:
    time.sleep(seconds)
connection.execute("COMMIT")
print("released", flush=True)
)";
        m_python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script),
                                                   database, QString::number(seconds)});
    }
    ~HistoryLockHolder() {
        release();
        if (!m_python.waitForFinished(10'000))
            m_python.kill();
    }
    HistoryLockHolder(const HistoryLockHolder&) = delete;
    HistoryLockHolder& operator=(const HistoryLockHolder&) = delete;

    // Waits until the lock is held; false when the holder could not take it.
    bool locked() {
        waitUntil([this] { return m_python.canReadLine() || m_python.state() == QProcess::NotRunning; });
        return m_python.canReadLine() && m_python.readLine().trimmed() == "locked";
    }
    void release() {
        if (m_python.state() == QProcess::Running)
            m_python.write("\n");
    }
    // Waits until the holder has let go of the lock.
    bool released() {
        return waitUntil([this] { return m_python.state() == QProcess::NotRunning; }) &&
               m_python.exitCode() == 0;
    }

private:
    QProcess m_python;
};

} // namespace corvalen::testing
