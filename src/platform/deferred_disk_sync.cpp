#include "deferred_disk_sync.h"

#include <QCoreApplication>
#include <QFile>

namespace corvalen::platform {

DeferredDiskSync::DeferredDiskSync(DiskSync& target) : m_target(target) {}

DeferredDiskSync::~DeferredDiskSync() {
    if (m_worker.joinable())
        m_worker.join();
}

Result DeferredDiskSync::syncData(QFile& file) {
    if (!m_holding || m_what == Hold::FoldersOnly)
        return m_target.syncData(file);
    m_held.push_back({file.fileName(), false});
    return Result::success();
}

Result DeferredDiskSync::syncFolder(const QString& folder) {
    if (!m_holding)
        return m_target.syncFolder(folder);
    m_held.push_back({folder, true});
    return Result::success();
}

void DeferredDiskSync::hold(Hold what) {
    m_holding = true;
    m_what = what;
}

void DeferredDiskSync::syncHeldAway(QObject* context, std::function<void(const Result&)> done) {
    m_holding = false;
    if (m_worker.joinable())
        m_worker.join(); // an earlier hold's syncs, long made by now
    QPointer<QObject> answerTo(context);
    m_worker = std::thread(
        [held = std::exchange(m_held, {}), &target = m_target, answerTo, done = std::move(done)]() mutable {
            Result first = Result::success();
            for (const Held& h : held) {
                Result synced = Result::success();
                if (h.folder) {
                    synced = target.syncFolder(h.path);
                } else {
                    // Opened again for reading: a sync on any handle of the file makes its data reach
                    // the disk.
                    QFile file(h.path);
                    synced = file.open(QIODevice::ReadOnly)
                                 ? target.syncData(file)
                                 : Result::failure(h.path + QStringLiteral(": ") + file.errorString());
                }
                first.keepFirstFailure(synced);
            }
            // Answered through the application, which outlives every window; the context is asked
            // for on its own thread.
            if (QCoreApplication* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [answerTo, done = std::move(done), first] {
                    if (answerTo)
                        done(first);
                });
        });
}

} // namespace corvalen::platform
