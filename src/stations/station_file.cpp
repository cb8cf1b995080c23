#include "station_file.h"

#include "platform/durable_file.h"

namespace corvalen::stations {

bool StationFile::writeRecord(int n, const StationRecord& record, QString* error) const {
    if (n < 1 || n > kMaxRecords) {
        if (error)
            *error = QStringLiteral("record number %1 is outside the station file").arg(n);
        return false;
    }
    return platform::writeDurablyAt(m_path, qint64(n - 1) * kRecordSize, encodeRecord(record), error);
}

} // namespace corvalen::stations
