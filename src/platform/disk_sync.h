#pragma once

#include "result.h"

#include <QByteArray>
#include <QString>
#include <vector>

class QFile;

namespace corvalen::platform {

// Makes what was written to an open file reach the disk, so a power cut after a successful
// return loses nothing. The writers call it once their writes are flushed to the file.
class DiskSync {
public:
    virtual ~DiskSync() = default;
    virtual Result syncData(QFile& file) = 0;
    // Makes the folder's entries reach the disk: a file just created or renamed into `folder`
    // is then found after a power cut too.
    virtual Result syncFolder(const QString& folder) = 0;
};

// Asks the operating system (fdatasync, or _commit on Windows).
class SystemDiskSync final : public DiskSync {
public:
    Result syncData(QFile& file) override;
    Result syncFolder(const QString& folder) override;
};

// The system backend; it holds no state, so one serves the whole program.
DiskSync& systemDiskSync();

// Records each call with the file as it stood at that moment, for tests; fails when told to.
class RecordingDiskSync final : public DiskSync {
public:
    struct Call {
        QString path;
        QByteArray contents;
    };

    Result syncData(QFile& file) override;
    Result syncFolder(const QString& folder) override;

    std::vector<Call> calls;
    std::vector<QString> folderSyncs;
    QString failWith; // when not empty, every sync fails with this reason
};

} // namespace corvalen::platform
