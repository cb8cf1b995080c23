#include "station_file.h"

#include "platform/durable_file.h"

namespace corvalen::stations {

namespace {

bool isRecordNumber(int n) {
    return n >= 1 && n <= kMaxRecords;
}

QString outsideTheFile(int n) {
    return QStringLiteral("record number %1 is outside the station file").arg(n);
}

qint64 offsetOf(int n) {
    return qint64(n - 1) * kRecordSize;
}

} // namespace

platform::Result StationFile::writeRecord(int n, const StationRecord& record) const {
    if (!isRecordNumber(n))
        return platform::Result::failure(outsideTheFile(n));
    return platform::writeDurablyAt(m_path, offsetOf(n), encodeRecord(record), *m_sync);
}

bool StationFile::writeRecord(int n, const StationRecord& record, QString* error) const {
    const platform::Result written = writeRecord(n, record);
    if (!written && error)
        *error = written.error();
    return written.ok();
}

std::vector<RecordWriteFailure> StationFile::writeRecords(const std::vector<NumberedRecord>& records) const {
    std::vector<RecordWriteFailure> failures;
    if (records.empty())
        return failures;
    auto failAll = [&](const QString& reason) {
        failures.clear();
        for (const NumberedRecord& r : records)
            failures.push_back({r.number, reason});
        return failures;
    };

    platform::InPlaceFile file(m_path, *m_sync);
    if (const platform::Result opened = file.open(); !opened)
        return failAll(opened.error());
    for (const NumberedRecord& r : records) {
        const platform::Result written = isRecordNumber(r.number)
                                             ? file.writeAt(offsetOf(r.number), encodeRecord(r.record))
                                             : platform::Result::failure(outsideTheFile(r.number));
        if (!written)
            failures.push_back({r.number, written.error()});
    }
    // Without the sync none of the writes is known to be on the disk.
    if (const platform::Result synced = file.sync(); !synced)
        return failAll(synced.error());
    return failures;
}

} // namespace corvalen::stations
