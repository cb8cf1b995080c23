#pragma once

// A disk sync that records each call, the thread that asked it, and what it answers; safe to call
// from any thread. Read its record once the syncs are done (their thread joined or answered).
#include "platform/disk_sync.h"

#include <mutex>
#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <vector>

namespace corvalen::testing {

class ThreadRecordingDiskSync final : public platform::DiskSync {
public:
    struct Sync {
        QString path;
        bool folder = false;
        bool onMainThread = false;
    };

    platform::Result syncData(QFile& file) override { return record({file.fileName(), false, onMain()}); }
    platform::Result syncFolder(const QString& folder) override { return record({folder, true, onMain()}); }

    std::vector<Sync> syncs() const {
        const std::lock_guard lock(m_mutex);
        return m_syncs;
    }
    void failWith(const QString& reason) {
        const std::lock_guard lock(m_mutex);
        m_failWith = reason;
    }

private:
    static bool onMain() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }
    platform::Result record(Sync sync) {
        const std::lock_guard lock(m_mutex);
        m_syncs.push_back(std::move(sync));
        return m_failWith.isEmpty() ? platform::Result::success() : platform::Result::failure(m_failWith);
    }

    mutable std::mutex m_mutex;
    std::vector<Sync> m_syncs;
    QString m_failWith;
};

} // namespace corvalen::testing
