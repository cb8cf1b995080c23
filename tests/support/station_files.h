#pragma once

#include "stations/station_record.h"
#include "support/qt_printers.h"

#include <QFile>
#include <QList>

namespace corvalen::testing {

// Writes a station file holding these records in order, then the end marker when asked.
inline void writeStationFile(const QString& path, const QList<stations::StationRecord>& records,
                             bool withEndMarker = true) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        qFatal("cannot write %s", qPrintable(path));
    for (const auto& r : records)
        f.write(stations::encodeRecord(r));
    if (withEndMarker)
        f.write(stations::encodeRecord({stations::endMarkerCall(), {}, {}, {}, {}, {}}));
}

inline stations::StationRecord station(const char* call, const char* name = "", const char* status = "",
                                       const char* city = "", const char* lastCheckIn = "") {
    return {QLatin1String(call),   QLatin1String(name), {},
            QLatin1String(status), QLatin1String(city), QLatin1String(lastCheckIn)};
}

// The record n (1-based) as it is on the disk now.
inline QByteArray recordOnDisk(const QString& path, int n) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    f.seek(qint64(n - 1) * stations::kRecordSize);
    return f.read(stations::kRecordSize);
}

} // namespace corvalen::testing
