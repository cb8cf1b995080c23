#pragma once

#include "platform/disk_sync.h"
#include "platform/result.h"
#include "station_record.h"

#include <QString>
#include <vector>

namespace corvalen::stations {

// A record to write and the record number (1..1000) it goes to.
struct NumberedRecord {
    int number = 0;
    StationRecord record;
};

// A record of a batch that did not reach the disk, and why.
struct RecordWriteFailure {
    int number = 0;
    QString reason;
};

// The station file on disk: fixed 72-byte records, record n at byte (n-1)*72. Opened and closed
// around every operation; never held open. Writes change an existing file and never create one:
// a file that vanished is a failed write, not a new sparse file.
class StationFile {
public:
    explicit StationFile(QString path, platform::DiskSync& sync = platform::systemDiskSync())
        : m_path(std::move(path)), m_sync(&sync) {}
    const QString& path() const { return m_path; }

    // Writes record n (1..1000) and returns once it is on the disk. Touches only its 72 bytes.
    platform::Result writeRecord(int n, const StationRecord& record) const;

    // Writes each record at its number with the file opened once (records with consecutive
    // numbers in one write), then syncs once before returning. Lists the records that may not be
    // on the disk, by record number; empty when all are.
    std::vector<RecordWriteFailure> writeRecords(const std::vector<NumberedRecord>& records) const;

private:
    QString m_path;
    platform::DiskSync* m_sync;
};

} // namespace corvalen::stations
