#pragma once

#include "disk_sync.h"

#include <functional>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <thread>

namespace corvalen::platform {

// Passes every sync on to `target`, except while holding them: then each is remembered and returns
// at once, and syncHeldAway() makes them later, in the order they were asked, on a thread of its
// own. For writes whose loss a power cut may risk for a moment because the program makes them
// again at its next start (today's net control's check-in at the load), so the window does not
// wait for the disk. A file's sync is held by the file's path: only files written in place (the
// station file) are held. A file written beside its place and renamed into it (the session journal)
// holds its folder's sync only: its data must reach the disk before the rename.
class DeferredDiskSync final : public DiskSync {
public:
    explicit DeferredDiskSync(DiskSync& target = systemDiskSync());
    // Waits for the held syncs still being made: the data reaches the disk before the program ends.
    ~DeferredDiskSync() override;
    DeferredDiskSync(const DeferredDiskSync&) = delete;
    DeferredDiskSync& operator=(const DeferredDiskSync&) = delete;

    Result syncData(QFile& file) override;
    Result syncFolder(const QString& folder) override;

    enum class Hold { FilesAndFolders, FoldersOnly };
    // From now on, these syncs are remembered instead of made.
    void hold(Hold what = Hold::FilesAndFolders);
    // Makes the remembered syncs on another thread and ends the holding. `done` gets the first
    // failure, or success, on `context`'s thread, unless `context` is gone by then. A sync cannot
    // be cancelled once asked of the system; nothing waits for it but the end of the program.
    void syncHeldAway(QObject* context, std::function<void(const Result&)> done);

private:
    struct Held {
        QString path;
        bool folder = false;
    };

    DiskSync& m_target;
    bool m_holding = false;
    Hold m_what = Hold::FilesAndFolders;
    std::vector<Held> m_held;
    std::thread m_worker;
};

} // namespace corvalen::platform
