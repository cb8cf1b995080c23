/*
 * Makes written data and folder entries reach the disk through the operating system, and records
 * syncs for tests. Each failure returns a Result naming the path and the system's error text.
 */
#include "disk_sync.h"

#include <cerrno>
#include <QFile>

#if defined(Q_OS_UNIX)
#include <fcntl.h>
#include <unistd.h>
#elif defined(Q_OS_WIN)
#include <io.h>
#endif

namespace corvalen::platform {

Result SystemDiskSync::syncData(QFile& file) {
#if defined(Q_OS_UNIX)
    const bool synced = ::fdatasync(file.handle()) == 0;
#elif defined(Q_OS_WIN)
    const bool synced = ::_commit(file.handle()) == 0;
#else
    // Elsewhere nothing is asked of the system and the sync counts as done.
    const bool synced = true;
#endif
    if (!synced)
        return Result::failure(
            QStringLiteral("cannot make %1 reach the disk: %2").arg(file.fileName(), qt_error_string(errno)));
    return Result::success();
}

Result SystemDiskSync::syncFolder(const QString& folder) {
#if defined(Q_OS_UNIX)
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool synced = fd >= 0 && ::fsync(fd) == 0;
    // Saved before close(), which may change errno itself.
    const int error = errno;
    if (fd >= 0)
        ::close(fd);
    if (!synced)
        return Result::failure(QStringLiteral("cannot make the folder %1 reach the disk: %2")
                                   .arg(folder, qt_error_string(error)));
#else
    Q_UNUSED(folder); // NTFS keeps its folder entries in its journal
#endif
    return Result::success();
}

DiskSync& systemDiskSync() {
    // Built on first use; C++ makes this one-time initialisation thread-safe.
    static SystemDiskSync sync;
    return sync;
}

Result RecordingDiskSync::syncData(QFile& file) {
    QFile again(file.fileName());
    // Reopened to read the file as it stands at the call; a file that cannot be opened is recorded
    // with empty contents.
    calls.push_back({file.fileName(), again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray()});
    // The call is recorded even when told to fail.
    if (!failWith.isEmpty())
        return Result::failure(failWith);
    return Result::success();
}

Result RecordingDiskSync::syncFolder(const QString& folder) {
    folderSyncs.push_back(folder);
    if (!failWith.isEmpty())
        return Result::failure(failWith);
    return Result::success();
}

} // namespace corvalen::platform
