#pragma once

#include "station_record.h"

#include <QString>

namespace corvalen::stations {

// The station file on disk: fixed 72-byte records, record n at byte (n-1)*72. Opened and closed
// around every operation; never held open.
class StationFile {
public:
    explicit StationFile(QString path) : m_path(std::move(path)) {}
    const QString& path() const { return m_path; }

    // Writes record n (1..1000) and returns once it is on the disk. Touches only its 72 bytes.
    bool writeRecord(int n, const StationRecord& record, QString* error = nullptr) const;

private:
    QString m_path;
};

} // namespace corvalen::stations
