#include "station_file.h"

#include "platform/durable_file.h"

#include <algorithm>
#include <map>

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

// Records with consecutive numbers, encoded one after the other: one write for them all.
struct RecordRun {
    int first = 0;
    QByteArray bytes;
};

// The records in runs by number; a number given twice keeps its last record, as writing them one
// by one would. Numbers outside the file go to `refused` instead.
std::vector<RecordRun> runsOf(const std::vector<NumberedRecord>& records,
                              std::vector<RecordWriteFailure>& refused) {
    std::map<int, const StationRecord*> byNumber;
    for (const NumberedRecord& r : records) {
        if (isRecordNumber(r.number))
            byNumber[r.number] = &r.record;
        else
            refused.push_back({r.number, outsideTheFile(r.number)});
    }
    std::vector<RecordRun> runs;
    int next = 0;
    for (const auto& [number, record] : byNumber) {
        if (runs.empty() || number != next)
            runs.push_back({number, {}});
        runs.back().bytes += encodeRecord(*record);
        next = number + 1;
    }
    return runs;
}

std::vector<RecordWriteFailure> sortedByNumber(std::vector<RecordWriteFailure> failures) {
    std::stable_sort(
        failures.begin(), failures.end(),
        [](const RecordWriteFailure& a, const RecordWriteFailure& b) { return a.number < b.number; });
    return failures;
}

} // namespace

platform::Result StationFile::writeRecord(int n, const StationRecord& record) const {
    if (!isRecordNumber(n))
        return platform::Result::failure(outsideTheFile(n));
    return platform::writeDurablyAt(m_path, offsetOf(n), encodeRecord(record), *m_sync);
}

std::vector<RecordWriteFailure> StationFile::writeRecords(const std::vector<NumberedRecord>& records) const {
    std::vector<RecordWriteFailure> failures;
    if (records.empty())
        return failures;
    auto failAll = [&](const QString& reason) {
        failures.clear();
        for (const NumberedRecord& r : records)
            failures.push_back({r.number, reason});
        return sortedByNumber(std::move(failures));
    };

    platform::InPlaceFile file(m_path, *m_sync);
    if (const platform::Result opened = file.open(); !opened)
        return failAll(opened.error());
    for (const RecordRun& run : runsOf(records, failures)) {
        if (const platform::Result written = file.writeAt(offsetOf(run.first), run.bytes); !written) {
            for (int n = run.first; n < run.first + run.bytes.size() / kRecordSize; ++n)
                failures.push_back({n, written.error()});
        }
    }
    // Without the sync none of the writes is known to be on the disk.
    if (const platform::Result synced = file.sync(); !synced)
        return failAll(synced.error());
    return sortedByNumber(std::move(failures));
}

} // namespace corvalen::stations
